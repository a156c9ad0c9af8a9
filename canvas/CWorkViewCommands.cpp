// The canvas's key table, the element commands with their state answers,
// the alignment menu and the save road.
#include "canvas/CWorkView.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CClipImport.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionChangeDataValue.h"
#include "model/CActionStyleFont.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigColors.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/docking/CUIToolChild.h"

namespace {

// Compared with the virtual key code given to OnCommandKey, before Ctrl is looked at, so both
// function keys act with or without Ctrl.
constexpr int kEditKey = 0x71;     // F2
constexpr int kPreviewKey = 0x74;  // F5

// The change kind ToggleGrouped records with the history before it flips prioritySelect.
constexpr int kGroupedChange = 17;
const wchar_t kHrefAttribute[] = L"href";
const wchar_t kHyperlinkCaption[] = L"超链接";
const wchar_t kHrefLabel[] = L"Href";
constexpr int kSelectionChanged = 2;
const wchar_t kResetQuestion[] = L"确定要重置位置？";
// The one pane state in which TogglePane closes or reopens; a pane in another state is left as it
// is.
constexpr int kFloatingPane = 3;


// Null for a missing selection, an empty one and one of two or more elements, so callers test a
// single pointer instead of three cases.
CElemeBaseAttrModel* SingleOf(const CPageSelection* selection)
{
    return selection && selection->GetCount() == 1 ? selection->GetFirst() : nullptr;
}

}

// ---- Keys ----

bool CWorkView::OnCommandKey(int key, os::LPARAM lParam)
{
    // Must stay ahead of the key tests: the header bar's save is told by lParam alone, whatever
    // key comes with it and without Ctrl being down.
    if (lParam == kHeaderSaveKey) {
        SavePage();
        return true;
    }
    if (key == kEditKey) {
        BeginTextEdit();
        return true;
    }
    if (key == kPreviewKey) {
        CanvasServices().OpenPageInBrowser(GetPageView());
        return true;
    }
    // GetKeyState sets the high bit while a key is down, which makes the short negative, hence the
    // test against zero. Without Ctrl the table is not entered and the key is reported as not
    // taken.
    return os::GetKeyState(os::VK_CONTROL) < 0 && RunControlKey(key);
}

bool CWorkView::RunControlKey(int key)
{
    // Letter keys arrive as virtual key codes equal to the capital letters, so 'C' matches with
    // Shift up or down. A listed key returns true even when its command finds nothing to do, for
    // example Ctrl+D with no selection; the result tells that the key is taken, not that something
    // changed.
    switch (key) {
    case 'C': Copy(); return true;
    case 'D': ApplyDefaultBorder(); return true;
    case 'E': TogglePane(kPageComponentPane); return true;
    case 'F': TogglePane(kFilePane); return true;
    case 'K': ToggleGrouped(); return true;
    case 'L': TogglePane(kLayerPane); return true;
    case 'O': TogglePane(kObjectPropertyPane); return true;
    case 'P': OpenAttributes(); return true;
    case 'Q': TogglePane(kFontPropertyPane); return true;
    case 'R': TogglePane(kTagComponentPane); return true;
    case 'S': SavePage(); return true;
    case 'T': ToggleToolBox(); return true;
    case 'V': Paste(); return true;
    case 'W': TogglePane(kCommonPropertyPane); return true;
    case 'X': Cut(); return true;
    case 'Y': Redo(); return true;
    case 'Z': Undo(); return true;
    default: return false;
    }
}

// ---- State answers ----

CWorkView::CommandState CWorkView::StateOf(int id) const
{
    // The one place for menu rules: IsMenuCommandEnabled and IsMenuCommandChecked each read one
    // half of the answer. View, selection and project may all be null here, so each case tests its
    // pointer before using it. A result with one value leaves checked at false.
    CPageView* view = GetPageView();
    const CPageSelection* selection = GetSelection();
    const bool any = selection && selection->HasSelection();
    const CElemeBaseAttrModel* single = SingleOf(selection);
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    switch (id) {
    case kCmdCut:
    case kCmdCopy:
    case kCmdDelete: return {any};
    // Depends on what can be pasted, not on the selection, so it may be enabled with nothing
    // selected.
    case kCmdPaste: return {CClipImport::CanPaste()};
    case kCmdLock: return {single != nullptr, single && single->locked != 0};
    // Hidden is stored the other way round: visible == 0 gives the tick, while locked != 0 gives
    // it for the lock.
    case kCmdHide: return {single != nullptr, single && single->visible == 0};
    case kCmdPrioritySelect: return {single && !single->children.empty(), single && single->prioritySelect != 0};
    case kCmdViewElement:
        // Offered on template pages only; elsewhere the empty result both greys the command and
        // drops its tick, even if word7 is set.
        if (!single || !view || view->GetPageData().pageType != PageType::Template)
            return {};
        return {true, single->word7 != 0};
    case kCmdResetPosition: return {single != nullptr};
    case kCmdSplit: return {selection && selection->IsSingleEmptyContainer()};
    case kCmdDefaultBorder:
        // The tick does not depend on the setting: with defaultBorderShown at 0, an element whose
        // defaultBorder is 1 shows a greyed but ticked command.
        return {single && CanvasServices().GetConfig().colors.defaultBorderShown != 0, single && single->defaultBorder != 0};
    case kCmdServerCode: return {single && single->kind != ElemeKind::Template && project && project->kind != 0};
    // Only an element with a font of its own has one to clear.
    case kCmdClearFontStyle: return {single && single->font};
    case kCmdAssignData: return {single && single->kind == ElemeKind::Template};
    case kCmdEditText: return {single && single->CanHoldText()};
    case kCmdImageObject: return {single && single->kind == ElemeKind::Image};
    case kCmdHyperlink: return {single && single->kind == ElemeKind::Link};
    case kCmdInsertChild: return {single && single->CanHoldChildren(false)};
    case kCmdMasterContainer:
        // Needs a Div with neither children nor text. The tick is worked out apart from that, so a
        // marked Div that has since gained a child is greyed and still ticked.
        return {single && single->children.empty() && single->kind == ElemeKind::Div && single->GetText().empty(),
                single && single->masterContainer != 0};
    // An id without a rule is greyed and unticked.
    default: return {};
    }
}

bool CWorkView::IsMenuCommandEnabled(int id) const
{
    return StateOf(id).enabled;
}

bool CWorkView::IsMenuCommandChecked(int id) const
{
    return StateOf(id).checked;
}

// ---- Commands ----

void CWorkView::OnMenuCommand(int id)
{
    // The handlers below that take a view pointer use it without a null test of their own; this
    // check is what lets them.
    CPageView* view = GetPageView();
    if (!view)
        return;
    switch (id) {
    case kCmdCut: Cut(); break;
    case kCmdCopy: Copy(); break;
    case kCmdPaste: Paste(); break;
    case kCmdDelete: DeleteSelection(true); break;
    // The first argument picks the flag: false for the lock here, true for hiding in the next
    // case.
    case kCmdLock: view->ToggleHideLock(false, false); break;
    case kCmdHide: view->ToggleHideLock(true, false); break;
    case kCmdPrioritySelect: ToggleGrouped(); break;
    case kCmdViewElement: ToggleViewElement(); break;
    case kCmdResetPosition: ResetPosition(); break;
    case kCmdDefaultBorder: ToggleDefaultBorder(); break;
    case kCmdClearFontStyle: ClearFontStyle(); break;
    case kCmdMasterContainer: ToggleMasterContainer(); break;
    case kCmdSplit: CanvasServices().OpenElementDialog(ElementDialog::Split, *view); break;
    case kCmdInsertChild: CanvasServices().OpenElementDialog(ElementDialog::InsertChild, *view); break;
    case kCmdImageObject: OpenImageObject(view); break;
    case kCmdEditText: EditText(view); break;
    case kCmdHyperlink: EditHyperlink(view); break;
    case kCmdAssignData: OpenTemplateData(view); break;
    default: break;
    }
}

void CWorkView::OpenAttributes()
{
    CPageView* view = GetPageView();
    // The dialog concerns the last selected element, so an empty selection opens nothing.
    if (view && view->GetSelection().GetLast())
        CanvasServices().OpenElementDialog(ElementDialog::Attributes, *view);
}

void CWorkView::OpenImageObject(CPageView* view)
{
    CElemeBaseAttrModel* element = view->GetSelection().GetFirst();
    // The kind is tested again here, so the dialog stays closed for a first element that is no
    // image, whatever the menu state said.
    if (element && element->kind == ElemeKind::Image)
        CanvasServices().OpenElementDialog(ElementDialog::ImageObject, *view);
}

void CWorkView::OpenTemplateData(CPageView* view)
{
    const CElemeBaseAttrModel* element = view->GetSelection().GetFirst();
    if (element && element->kind == ElemeKind::Template)
        CanvasServices().OpenElementDialog(ElementDialog::TemplateData, *view);
}

void CWorkView::EditText(CPageView* view)
{
    CElemeBaseAttrModel* element = view->GetSelection().GetFirst();
    if (!element || !element->CanHoldText())
        return;
    const std::wstring old = element->GetText();
    std::wstring text = old;
    // A cancelled dialog and an unchanged text both leave here, before the page is marked modified
    // or a history entry is made.
    if (!CanvasServices().AskText(text) || text == old)
        return;
    view->SetModified(true);
    // Recorded while the element still holds the old text; after SetText that value would be left
    // only in the local copy.
    view->GetHistory().AddChangeDataValue(element, CActionChangeDataValue::Kind::Text);
    element->SetText(text);
    if (CElementDraw* draw = element->GetDrawObject())
        draw->InvalidateTextLayout();
    // When the relayout returns false, the window is invalidated here so that the new text still
    // gets painted.
    if (!CElementResizer(element, view).RelayoutAndRedraw(false, true))
        Invalidate(false);
}

void CWorkView::EditHyperlink(CPageView* view)
{
    CElemeBaseAttrModel* element = view->GetSelection().GetLast();
    if (!element || element->kind != ElemeKind::Link)
        return;
    const auto href = element->attributes.find(kHrefAttribute);
    // A link without the attribute opens the dialog with an empty value. The lookup uses find, so
    // merely opening the dialog adds no attribute to the element.
    std::wstring value = href != element->attributes.end() ? href->second : std::wstring();
    if (CanvasServices().AskValue(kHyperlinkCaption, kHrefLabel, value))
        CElementResizer(element, view).SetHref(value);
}

void CWorkView::Copy()
{
    CClipImport(GetPageView()).Copy();
}

void CWorkView::Paste()
{
    if (CPageView* view = GetPageView())
        CClipImport(view).Paste();
}

void CWorkView::Cut()
{
    // The copy has to come first, because the deletion takes away the selected elements it is made
    // from. Passing true has the deletion recorded.
    Copy();
    DeleteSelection(true);
}

void CWorkView::Undo()
{
    CActionHistory* history = GetHistory();
    // An index below 0 means there is no step to take back; the panes are then not refreshed
    // either.
    if (history && history->GetCurrentIndex() >= 0) {
        history->Undo();
        // The step may change what is selected (a drawn element gone, a
        // deleted one back): the panes follow.
        SchedulePanelRefresh();
    }
}

void CWorkView::Redo()
{
    if (CActionHistory* history = GetHistory()) {
        history->Redo();
        SchedulePanelRefresh();
    }
}

void CWorkView::TogglePane(int id)
{
    auto* pane = dynamic_cast<CUIDockPane*>(CanvasServices().GetPaneById(id));
    // The cast gives null for an unknown id or a window that is no dock pane, and the key then
    // only returns the focus.
    if (pane && pane->GetState() == kFloatingPane) {
        if (pane->IsClosed())
            pane->Reopen();
        else
            pane->Close();
    }
    // Runs whether or not the pane changed, so that the next keys reach the canvas again and not
    // the pane.
    if (m_hWnd)
        SetFocus();
}

void CWorkView::ToggleToolBox()
{
    // Through the tool box itself, as the menu does: its palette and its
    // berth follow it.
    if (auto* toolBox = dynamic_cast<CUIToolChild*>(CanvasServices().GetPaneById(kToolBox)); toolBox && toolBox->m_hWnd) {
        if (toolBox->IsShown())
            toolBox->HideTools();
        else
            toolBox->ShowTools();
    }
    if (m_hWnd)
        SetFocus();
}

void CWorkView::ToggleGrouped()
{
    CPageView* view = GetPageView();
    CElemeBaseAttrModel* element = SingleOf(GetSelection());
    if (!view || !element)
        return;
    // Recorded before the flip, while prioritySelect still has its old value.
    view->GetHistory().AddChangeDataValue(element, kGroupedChange);
    element->prioritySelect = element->prioritySelect != 0 ? 0 : 1;
    CanvasServices().Notify<kNotifyElementStateChanged>(element);
    // The flip moves nothing, so the selection's present bounds are enough for the repaint.
    view->SetModifiedRect(view->GetSelection().GetBounds(), true);
}

void CWorkView::ToggleViewElement()
{
    CPageView* view = GetPageView();
    CElemeBaseAttrModel* element = view ? view->GetSelection().GetLast() : nullptr;
    if (!element)
        return;
    element->word7 = element->word7 != 0 ? 0 : 1;
    view->SetModifiedRect(view->GetSelection().GetBounds(), true);
}

void CWorkView::ToggleDefaultBorder()
{
    CPageView* view = GetPageView();
    if (!view || !view->GetSelection().HasSelection())
        return;
    CPageSelection& selection = view->GetSelection();
    // One entry for the whole selection, made before the loop changes the first mark.
    view->GetHistory().AddDefaultBroder(selection.GetList(), 1);
    for (CElemeBaseAttrModel* element : selection.GetList()) {
        element->defaultBorder = element->defaultBorder != 0 ? 0 : 1;
        // The subtree follows its root's new mark.
        std::vector<CElemeBaseAttrModel*> pending(element->children.begin(), element->children.end());
        // Walks the subtree with its own stack instead of recursion, so deep nesting costs no call
        // depth. Descendants are set, not flipped: if the root goes from 0 to 1, a child already
        // at 1 stays at 1 and one at 0 becomes 1.
        while (!pending.empty()) {
            CElemeBaseAttrModel* child = pending.back();
            pending.pop_back();
            child->defaultBorder = element->defaultBorder;
            pending.insert(pending.end(), child->children.begin(), child->children.end());
        }
    }
    view->SetModifiedRect(selection.GetBounds(), true);
}

void CWorkView::ApplyDefaultBorder()
{
    const CPageSelection* selection = GetSelection();
    // Unlike the menu rule this accepts several selected elements, but it keeps the rule that
    // borders must be switched on in the configuration.
    if (selection && selection->HasSelection() && CanvasServices().GetConfig().colors.defaultBorderShown != 0)
        ToggleDefaultBorder();
}

void CWorkView::ToggleMasterContainer()
{
    CPageView* view = GetPageView();
    CElemeBaseAttrModel* element = view ? view->GetSelection().GetLast() : nullptr;
    // Passes the opposite of the present mark: masterContainer 0 asks for true, any other value
    // for false.
    if (element)
        view->SetContainer(*element, element->masterContainer == 0);
}

void CWorkView::ResetPosition()
{
    CPageView* view = GetPageView();
    CElemeBaseAttrModel* element = view ? view->GetSelection().GetFirst() : nullptr;
    if (!element || CanvasServices().ShowAlert(kResetQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    CPageSelection& selection = view->GetSelection();
    // Recorded before the element is touched, while parent, list and offset are still the old
    // ones.
    view->GetHistory().AddResetposition(element);
    // Kept aside because the parent pointer is cleared below, yet the old parent has to be
    // refitted at the end.
    CElemeBaseAttrModel* oldParent = element->parent;
    const CIntRect before = selection.GetBounds();
    // Row and list membership are undone while element->parent still names the old parent;
    // clearing it first would lose the place the element has to be taken from.
    view->GetDocument().GetRows().RemoveRowMember(*element);
    view->GetHoldingList(element).remove(element);
    std::vector<CElemeBaseAttrModel*> moved{element};
    CanvasServices().Notify<kNotifyElementsRemoved>(&moved);
    element->parent = nullptr;
    element->parentId.clear();
    // False means no container took the element; it then goes into the page's top-level list, with
    // its offset updated while the parent is null.
    if (!view->InsertIntoContainer(*element, false)) {
        element->UpdateOffsetInParent();
        element->InsertIntoList(&view->GetElements());
    }
    element->Relayout();
    // The selection is rebuilt around the element before the panes are notified, so they are told
    // once, about the finished state.
    selection.Clear(false);
    selection.Add(element, false);
    view->NotifySelection(kSelectionChanged);
    CanvasServices().Notify<kNotifyElementMoved>(&moved);
    if (oldParent)
        CElemeLayoutCalc(view).FitToChildren(*oldParent);
    // Covers the place left and the place taken. If the element goes from x 10..50 to x 200..240,
    // repainting only the new bounds would leave the old picture standing at 10..50.
    view->SetModifiedRect(UnionRects(before, selection.GetBounds()), true);
}

void CWorkView::ClearFontStyle()
{
    CPageView* view = GetPageView();
    CElemeBaseAttrModel* element = view ? view->GetSelection().GetLast() : nullptr;
    if (!element || !element->font)
        return;
    // Recorded while the element still has its font; the next line drops it.
    view->GetHistory().AddStyleFont(element, 1);
    element->SetFont(nullptr);
    view->RefreshElement(true, element, true);
}

// ---- Alignment menu ----

void CWorkView::OnAlignState(CUIDropOption* option)
{
    CPageView* view = GetPageView();
    if (!option || !view)
        return;
    const int enabled = CElemeAlign(view).QueryState(option->value);
    // A negative answer means the aligner has no say on this command, and the caller's enabled
    // flag stays as it came in.
    if (enabled >= 0)
        option->enabled = enabled;
}

void CWorkView::OnAlignCommand(const CUIDropOption* option)
{
    CPageView* view = GetPageView();
    if (!option || !view)
        return;
    if (!aligner_)
        aligner_.emplace(view);
    aligner_->Execute(option->value);
}
