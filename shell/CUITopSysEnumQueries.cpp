// The state answers of the top command strip's drop-downs.
#include "shell/CUITopSysEnum.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "model/helpers/Catalogues.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIMenuItemState.h"
#include "uikit/docking/CUIToolChild.h"

#include <algorithm>

namespace {

// The pane commands have to be consecutive, because the distance from the first one is the index
// into kPaneIds; the table needs one entry for each command in this range.
constexpr int kFirstPaneCommand = kCmdFilePane;
constexpr int kLastPaneCommand = kCmdToolColumn;
// The pane ids in the order of the pane commands.
constexpr int kPaneIds[] = {15610, 15611, 15613, 15612, 15614, 15616, 15615, 15617};

// No open project counts as having no server side, so the rows that ask here go grey.
bool HasServerSide()
{
    const CProjectModel* project = TheApp().GetCurrentProject();
    return project && project->kind != kProjectHtml;
}

// A null view answers false, which lets callers test the page first and use the view after &&.
bool IsTemplatePage(CPageView* view)
{
    return view && view->GetPageData().pageType == PageType::Template;
}

// True as well for a parent without children; the caller has already matched the child count
// against a selection of two or more.
int AllSelected(const CElemeBaseAttrModel& parent, const CPageSelection& selection)
{
    return std::all_of(parent.children.begin(), parent.children.end(),
                       [&](const CElemeBaseAttrModel* child) { return selection.Find(child); });
}

}

// Returns 0 for a command outside the pane range, and callers take 0 as "not a pane". The ids do
// not rise with the commands: the fourth command, kFirstPaneCommand + 3, gives 15612 while the
// third gives 15613.
int CUITopSysEnum::PaneIdOfCommand(int id)
{
    if (id < kFirstPaneCommand || id > kLastPaneCommand)
        return 0;
    return kPaneIds[id - kFirstPaneCommand];
}

// Answers for commands that act on the selected elements. It writes only state.enabled, and with
// no view, nothing selected or a single edit-blocked element it returns without writing, so the
// caller's initial state stands.
void CUITopSysEnum::QueryCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    const CPageSelection& selection = view->GetSelection();
    const int count = selection.GetCount();
    const CElemeBaseAttrModel* element = selection.GetFirst();
    if (count == 1) {
        if (element->IsEditBlocked())
            return;
        const int kind = element->kind;
        switch (id) {
        case kCmdTemplateDataSource:
        case kCmdTemplateInstance:
            state.enabled = kind == ElemeKind::Template;
            break;
        case kCmdOrder:
        case kCmdOrderTop:
        case kCmdOrderBottom:
            state.enabled = element->IsPositioned();
            break;
        // Nothing carries out 服务控件 yet; a greyed row says so.
        case kCmdServerControl:
            state.enabled = 0;
            break;
        case kCmdInsertChild:
            state.enabled = element->CanHoldChildren(false);
            break;
        // An element at the page's top level has no parent to remove.
        case kCmdRemoveParent:
            state.enabled = element->parent && !element->parent->IsEditBlocked();
            break;
        case kCmdStyleFont:
        case kCmdStyleBackground:
            state.enabled = kind != ElemeKind::Image;
            break;
        case kCmdStylePadding:
            state.enabled = kind != ElemeKind::Image && kind != ElemeKind::Template;
            break;
        // With one editable element selected, any command not listed above is available.
        default:
            state.enabled = 1;
            break;
        }
        return;
    }
    // Zero is the only count left to turn away here, since one was handled above.
    if (count < 2)
        return;
    switch (id) {
    case kCmdParentNode:
    case kCmdInsertParent:
        state.enabled = 1;
        break;
    case kCmdRemoveParent: {
        const CElemeBaseAttrModel* parent = element->parent;
        // The parent can go only when its children are exactly the selection. With three children,
        // selecting two fails the count; selecting two of them plus an element from elsewhere
        // passes the count but fails AllSelected.
        state.enabled = parent && !parent->IsEditBlocked() && int(parent->children.size()) == count
                        && AllSelected(*parent, selection);
        break;
    }
    // With several elements selected, the remaining commands keep the state they came in with.
    default:
        break;
    }
}

// Fixed answers come first, then the pane commands with their check marks; whatever is left needs
// an open page.
void CUITopSysEnum::QueryViewCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    switch (id) {
    case kCmdWindows:
    case kCmdViewCarriedElsewhere:
        state.enabled = 1;
        return;
    case kCmdTemplateTestData:
        state.enabled = IsTemplatePage(view);
        return;
    case kCmdTemplateSize:
        // IsTemplatePage must stay first, as it is also the null check for view.
        state.enabled = IsTemplatePage(view) && !view->GetElements().empty();
        return;
    // The template sub-items of the file menu ask here; they follow the
    // file menu's template rule.
    case kCmdTemplateExport:
    case kCmdTemplatePublish:
        QueryPageCommandState(id, state);
        return;
    case kCmdViewChecked:
        state.enabled = 1;
        state.checkMark = 1;
        return;
    case kCmdViewFirstIdle:
    case kCmdViewSecondIdle:
        state.enabled = 1;
        return;
    default:
        break;
    }
    if (const int paneId = PaneIdOfCommand(id)) {
        os::CWnd* pane = TheApp().GetPaneById(paneId);
        // The tool column is enabled even when no pane is found: the cast of a null pointer is
        // null, which shows as unchecked.
        if (paneId == kToolColumnId) {
            state.enabled = 1;
            const auto* tools = dynamic_cast<CUIToolChild*>(pane);
            state.checkMark = tools && tools->IsShown();
        } else if (const auto* dock = dynamic_cast<CUIDockPane*>(pane);
                   dock && dock->GetState() != CUIDockPane::kFloating) {
            // Only a pane that is not floating gets here; a floating or missing one keeps the
            // incoming state, and the return below still ends the query.
            state.enabled = 1;
            state.checkMark = !dock->IsClosed();
        }
        return;
    }
    state.enabled = view != nullptr;
}

// Works in two steps: the switch answers from the page, then the template rows can be switched off
// again by the selection. The second step has to come last, as it overrides the first.
void CUITopSysEnum::QueryPageCommandState(int id, CUIMenuItemState& state) const
{
    CPageView* view = TheApp().GetCurrentView();
    switch (id) {
    case kCmdClose:
    case kCmdSave:
    case kCmdSaveAsImage:
        state.enabled = view != nullptr;
        break;
    case kCmdTemplate:
    case kCmdTemplateExport:
    case kCmdTemplatePublish:
        state.enabled = IsTemplatePage(view);
        break;
    default:
        state.enabled = 1;
        break;
    }
    // A single element being edited in place takes these rows away; it gives
    // no page a template (a normal page has none to save or publish).
    const bool templateRow = id == kCmdSaveAsImage || id == kCmdTemplate || id == kCmdTemplateExport || id == kCmdTemplatePublish;
    // The count is tested before GetFirst, so the element is used only when exactly one is
    // selected.
    if (templateRow && view && view->GetSelection().GetCount() == 1 && view->GetSelection().GetFirst()->IsEditBlocked())
        state.enabled = 0;
}

void CUITopSysEnum::QueryProjectCommandState(int id, CUIMenuItemState& state) const
{
    switch (id) {
    case kCmdUpdate:
        // Available in every update state other than idle.
        state.enabled = TheApp().GetUpdate().state != CDownUpdate::kIdle;
        break;
    // Nothing carries out 清除脚本 yet; a greyed row says so.
    case kCmdClearScripts:
        state.enabled = 0;
        break;
    case kCmdDatabaseConnection:
    case kCmdDataSources:
        state.enabled = HasServerSide();
        break;
    // The shared styles and the style editor change and refresh through the
    // open page; without one they have nothing to work on.
    case kCmdProjectCommonStyles:
    case kCmdProjectStyle:
    case kCmdProjectStyleFont:
    case kCmdProjectStyleBackground:
        state.enabled = TheApp().GetCurrentView() != nullptr;
        break;
    default:
        state.enabled = 1;
        break;
    }
}
