// The application commands of the top command strip's drop-downs.
#include "shell/CUITopSysEnum.h"

#include "canvas/CPageView.h"
#include "editors/CDialogPSetting.h"
#include "editors/dialogs/CNDialogAdjustmentView.h"
#include "editors/dialogs/CNDialogChangeElemeName.h"
#include "editors/dialogs/CNDialogElemeFont.h"
#include "editors/dialogs/CNDialogInsertChildEleme.h"
#include "editors/dialogs/CNDialogPageProperty.h"
#include "editors/dialogs/CNDialogPageUsing.h"
#include "editors/dialogs/CNDialogProjectUsing.h"
#include "editors/dialogs/CUIDialogText.h"
#include "editors/dialogs/CNDialogSaveImage.h"
#include "editors/dialogs/CNDialogTemplateSize.h"
#include "editors/dynamic/CExportTemplate.h"
#include "editors/dynamic/CNDialogEventList.h"
#include "editors/dynamic/CNDialogExport.h"
#include "editors/dynamic/CNDialogJsEventList.h"
#include "editors/dynamic/CNDialogPlugins.h"
#include "editors/dynamic/CNDialogTempleteSetData.h"
#include "model/CPageData.h"
#include "model/CActionInsertRemoveFather.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CMainView.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CNDialogVirtualPath.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CTAVROSoftDlg.h"
#include "shell/CUIHead.h"
#include "shell/DataDialogHost.h"
#include "shell/StyleEditorOpeners.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIToolChild.h"

#include <algorithm>
#include <cmath>

namespace {

// Added to the page version at each publishing, as from 1.234 to 1.235.
constexpr float kTemplateVersionStep = 0.001f;
// The first argument of OpenStyleEditor is one of these modes, the second one of the targets
// below. Both pairs use the numbers 3 and 2 as plain ints, so the compiler will not notice swapped
// arguments.
constexpr int kStyleFontMode = 3;
constexpr int kStyleBackgroundMode = 2;
constexpr int kOnSelection = 3;
constexpr int kOnProject = 2;
// The font catalogue's first row stands for the default face, not a font.
const wchar_t kDefaultFaceRow[] = L"(默认)";

// Anything but OK counts as a refusal, including a prompt closed some other way.
bool Confirm(const std::wstring& text)
{
    return TheApp().ShowAlert(text, os::kPromptOkCancel) == os::PromptAnswer::Ok;
}

void Tell(const std::wstring& text)
{
    TheApp().ShowAlert(text, os::kPromptOk);
}

// The elements whose default border the reset turns on: every element
// without it, master-page copies and their subtrees left out.
void ListBorderless(const CElementList& elements, std::vector<CElemeBaseAttrModel*>& out)
{
    for (CElemeBaseAttrModel* element : elements) {
        // Skipping before the recursion is what leaves out the whole subtree. An element that
        // merely has its border already is not listed, yet its children are still visited.
        if (element->masterCopy != 0)
            continue;
        if (element->defaultBorder == 0)
            out.push_back(element);
        ListBorderless(element->children, out);
    }
}

// Arguments are deduced and passed by value, so callers hand over pointers rather than objects.
// The modal result is discarded; commands that depend on OK create their dialog themselves.
template <class Dialog, class... Args>
void RunDialog(Args... args)
{
    Dialog dialog(args...);
    dialog.RunModal(true);
}

// With several elements selected the dialog works on the last one. Without a view or a selection
// nothing opens.
void ShowElementFont()
{
    CPageView* view = TheApp().GetCurrentView();
    if (CElemeBaseAttrModel* element = view ? view->GetSelection().GetLast() : nullptr)
        RunDialog<CNDialogElemeFont>(element);
}

// The dialogs on the current page; nothing without one.
// The installed faces the font pickers offer, one a line, to read or copy.
void ShowFontList()
{
    std::wstring text;
    for (const CUIResourceManager::FontEntry& entry : UIToolkit().GetResourceManager().Catalog()) {
        if (entry.displayName != kDefaultFaceRow)
            text += entry.displayName + L"\r\n";
    }
    CUIDialogText dialog(text);
    dialog.RunModal(true);
}

// Tests for a current view before the dialog is constructed. The dialog receives no argument, so
// the view is not handed to it here.
template <class Dialog>
void RunPageDialog()
{
    if (TheApp().GetCurrentView())
        RunDialog<Dialog>();
}

// Besides the single ids this relies on two ranges, so the constants from kCmdStyleFont to
// kCmdStyleScript and from kCmdTranslate to kCmdSkew must keep their order, with no unrelated id
// between them.
bool IsHeadCommand(int id)
{
    switch (id) {
    case kCmdSave:
    case kCmdShadow:
    case kCmdBorderRadius:
    case kCmdTransition:
    case kCmdAnimation:
        return true;
    default:
        return (id >= kCmdStyleFont && id <= kCmdStyleScript) || (id >= kCmdTranslate && id <= kCmdSkew);
    }
}

}

// Null when there is no head panel or the panel has another type, so callers check the result.
CUIHead* CUITopSysEnum::Head()
{
    return dynamic_cast<CUIHead*>(TheApp().GetHubPanel(HubPanel::Head));
}

// Tries three groups in turn: ids the header carries out, ids that toggle a pane, and the rest in
// the switch. An id taken by an earlier group does not reach the switch, so a case added there for
// a header command would have no effect.
void CUITopSysEnum::ExecuteCommand(int id)
{
    if (IsHeadCommand(id)) {
        // The command ends here even if the header is missing, with nothing done.
        if (CUIHead* head = Head())
            head->RunCommand(id);
        return;
    }
    // 0 means the id belongs to no pane, which lets the lookup serve as the test as well.
    if (PaneIdOfCommand(id)) {
        TogglePane(PaneIdOfCommand(id));
        return;
    }
    switch (id) {
    case kCmdOpenProject:
        OpenProject();
        break;
    case kCmdClose:
        if (CTAVROSoftDlg* main = TheApp().GetMainWindow())
            main->GetMainView().CloseActiveDocument();
        break;
    case kCmdExit:
        TheApp().RequestExit();
        break;
    case kCmdResetDefaultBorders:
        ResetDefaultBorders();
        break;
    // The braces give the dialog its own scope; without them the later case labels would jump past
    // its initialisation, which C++ does not allow.
    case kCmdSettings: {
        CDialogPSetting settings(TheApp().mainWindow);
        settings.DoModal();
        break;
    }
    case kCmdUpdate:
        CheckForUpdate();
        break;
    case kCmdDatabaseConnection:
        EditProjectConnection();
        break;
    case kCmdDataSources:
        BrowseDataSources();
        break;
    case kCmdVirtualPath: {
        CNDialogVirtualPath dialog(TheApp().GetCurrentProject());
        dialog.RunModal(true);
        break;
    }
    case kCmdSaveAsImage:
        RunPageDialog<CNDialogSaveImage>();
        break;
    case kCmdPageProperties:
        RunPageDialog<CNDialogPageProperty>();
        break;
    case kCmdPageReferences:
        RunPageDialog<CNDialogPageUsing>();
        break;
    // The four project dialogs from here on open only while a project is current.
    case kCmdJavaScriptEvents:
        if (TheApp().GetCurrentProject())
            RunDialog<CNDialogJsEventList>(nullptr);
        break;
    case kCmdPageScriptEvents:
        if (TheApp().GetCurrentProject())
            RunDialog<CNDialogEventList>(nullptr);
        break;
    case kCmdTemplateComponents:
        if (TheApp().GetCurrentProject())
            RunDialog<CNDialogPlugins>();
        break;
    case kCmdScriptReferences:
        if (TheApp().GetCurrentProject())
            RunDialog<CNDialogProjectUsing>();
        break;
    case kCmdFontList:
        ShowFontList();
        break;
    case kCmdNewFile:
        TheApp().Notify<kNotifyNewFile>();
        break;
    case kCmdNewProject:
        NewProject();
        break;
    // The canvas does the work: its command number travels in wParam, and SendMessage returns once
    // the canvas has handled it.
    case kCmdTemplateDataSource:
        if (CPageView* view = TheApp().GetCurrentView())
            os::SendMessage(view->GetOwnerHandle(), kCanvasCommand, kCanvasTemplateDataSource, 0);
        break;
    case kCmdTemplateTestData:
        // Test data applies to template pages alone, so the page type is checked along with the
        // view.
        if (CPageView* view = TheApp().GetCurrentView(); view && view->GetPageData().pageType == PageType::Template) {
            CNDialogTempleteSetData dialog(view, view->GetPageData().stringMap);
            dialog.RunModal(true);
        }
        break;
    case kCmdTemplateExport:
        SaveTemplate();
        break;
    case kCmdTemplatePublish:
        PublishTemplate();
        break;
    case kCmdInsertParent:
        InsertParent();
        break;
    case kCmdRenameElement:
        RunDialog<CNDialogChangeElemeName>();
        break;
    case kCmdInsertChild:
        RunDialog<CNDialogInsertChildEleme>();
        break;
    case kCmdAdjustViewSize:
        RunDialog<CNDialogAdjustmentView>();
        break;
    case kCmdTemplateSize:
        RunDialog<CNDialogTemplateSize>();
        break;
    case kCmdShowFontStyles:
        ShowElementFont();
        break;
    // Opens the same dialog type as ShowElementFont, but the argument is the page view instead of
    // an element.
    case kCmdShowViewFontStyles:
        if (CPageView* view = TheApp().GetCurrentView())
            RunDialog<CNDialogElemeFont>(view);
        break;
    case kCmdRemoveParent:
        RemoveParent();
        break;
    // The four cases pair a mode with a target: font on selection is (3, 3), font on project (3,
    // 2), background on selection (2, 3) and background on project (2, 2).
    case kCmdPageStyleFont:
        OpenStyleEditor(kStyleFontMode, kOnSelection);
        break;
    case kCmdProjectStyleFont:
        OpenStyleEditor(kStyleFontMode, kOnProject);
        break;
    case kCmdPageStyleBackground:
        OpenStyleEditor(kStyleBackgroundMode, kOnSelection);
        break;
    case kCmdProjectStyleBackground:
        OpenStyleEditor(kStyleBackgroundMode, kOnProject);
        break;
    // The flag selects the scope: false for the page's common styles, true for the project's.
    case kCmdPageCommonStyles:
        OpenPublicStyle(false);
        break;
    case kCmdProjectCommonStyles:
        OpenPublicStyle(true);
        break;
    default:
        // The idle view items and ids carried out elsewhere do nothing here.
        break;
    }
}

// Reports the first failed check only. The order matters, as the empty test must come before the
// two that read the front element.
bool CUITopSysEnum::ValidateTemplate(CPageView& view)
{
    const CElementList& roots = view.GetElements();
    const wchar_t* fault = nullptr;
    if (roots.empty())
        fault = L"模板文件需要一个节点元素！";
    else if (roots.size() > 1)
        fault = L"模板文件只能拥有一个根节点！";
    else if (roots.front()->kind == ElemeKind::Template)
        fault = L"模板文件第一个根节点元素不能为模板！";
    else if (!roots.front()->CanHoldChildren(false))
        fault = L"模板文件第一个根节点元素必须可设置子节点！";
    if (fault)
        Tell(fault);
    return fault == nullptr;
}

// Validates first, so a page that cannot be a template is not registered. The title changes only
// after RegisterTemplate reports success.
void CUITopSysEnum::SaveTemplate()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view || !ValidateTemplate(*view))
        return;
    CPageLoader loader(view);
    // A page that was not saved keeps its "*".
    if (!CExportTemplate(view).RegisterTemplate(loader))
        return;
    std::wstring title = view->GetTitle();
    // Removes every asterisk in the title, not just the modified mark.
    std::erase(title, L'*');
    view->SetTitle(title);
}

// Requires a saved, valid template, then raises the version and opens the export wizard with the
// new number. The page is saved only when the wizard ends with OK.
void CUITopSysEnum::PublishTemplate()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view)
        return;
    if (view->IsModified()) {
        Tell(L"请先保存模板文件！");
        return;
    }
    if (!ValidateTemplate(*view))
        return;
    // A reference, so the version raised below is written to the page's own data, where the
    // wizard's package info and SavePage find it. For 1.234 the sum is scaled to 1235, rounded and
    // divided back to 1.235.
    CPageData& page = view->GetPageData();
    // Kept to three decimals so that repeated steps do not drift.
    page.version = std::round((page.version + kTemplateVersionStep) * 1000.0f) / 1000.0f;
    CNDialogExport wizard;
    wizard.SetPackageInfo(page.description, page.version);
    if (wizard.RunModal(true) == os::IDOK)
        CPageLoader(view).SavePage();
}

// The questions come before any change: no file chosen, a refusal to open here, or a refusal to
// close the documents each leaves the present project as it was.
void CUITopSysEnum::OpenProject()
{
    const std::optional<CProjectOpenRequest> request = CProjectOpenRequest::ChooseProjectFile(TheApp().GetMainHwnd());
    if (!request || !request->ConfirmOpenHere())
        return;
    CTAVROSoftDlg* main = TheApp().GetMainWindow();
    if (main && !main->GetMainView().ConfirmCloseAllDocuments())
        return;
    // Sent once nothing can be refused any more, and before the documents close, so listeners know
    // of the project change when the closing starts.
    TheApp().Notify<kNotifyProjectOpening>();
    TheApp().Notify<kNotifyCloseAllDocuments>();
    CNDialogLoading loading;
    // The box gets a pointer into the local request, which stays alive because DoModal returns
    // before the function ends.
    loading.SetOpenRequest(&*request);
    // The project is shown, painted, under the box during its pause.
    loading.SetOnWorkDone([] { TheApp().ReloadProject(); });
    loading.DoModal();
}

// Static, as it uses nothing of the strip; the header's new list calls it without having one.
// Cancelling the dialog leaves the current project loaded.
void CUITopSysEnum::NewProject()
{
    CNDialogNewProject dialog;
    if (dialog.RunModal(true) == os::IDOK)
        TheApp().ReloadProject();
}

// Equal versions end the check; any difference, higher or lower, goes on. The update window opens
// only in the ready state, and the other states produce a message.
void CUITopSysEnum::CheckForUpdate()
{
    CDownUpdate& update = TheApp().GetUpdate();
    if (TheApp().GetVersion() == update.serverVersion.load()) {
        Tell(L"当前系统版本为最新版本，无需更新！");
        return;
    }
    CConfigStore& config = TheApp().GetConfig();
    // Turns the update page back on if it was off, and writes the configuration only in that case.
    if (!config.showUpdatePage) {
        config.showUpdatePage = 1;
        config.Save();
    }
    if (update.state == CDownUpdate::kDownloading)
        Tell(L"系统正在下载文件，请稍后！");
    else if (update.state == CDownUpdate::kReady)
        update.ShowUpdateWindow(0);
    else
        Tell(L"无法更新文件！");
}

// Lists the elements without the border, records the history entry, then changes them. Recording
// has to come before the change, while the elements still hold their old values. Refusing the
// question leaves the page and its history alone.
void CUITopSysEnum::ResetDefaultBorders()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view || !Confirm(L"确定要重置默认边框设置？"))
        return;
    std::vector<CElemeBaseAttrModel*> listed;
    ListBorderless(view->GetElements(), listed);
    view->GetHistory().AddDefaultBroder(view->GetElements(), 0);
    // Every listed element had 0 when collected, so the toggle turns the border on for each of
    // them.
    for (CElemeBaseAttrModel* element : listed)
        element->defaultBorder = element->defaultBorder == 0 ? 1 : 0;
    view->SetModified(true);
}

// Handles two kinds of pane, told apart by dynamic_cast. If no pane has the id, or it is of
// another type, both casts give null and nothing happens.
void CUITopSysEnum::TogglePane(int paneId)
{
    os::CWnd* pane = TheApp().GetPaneById(paneId);
    if (auto* tools = dynamic_cast<CUIToolChild*>(pane)) {
        if (tools->IsShown())
            tools->HideTools();
        else
            tools->ShowTools();
    } else if (auto* dock = dynamic_cast<CUIDockPane*>(pane)) {
        if (dock->IsClosed())
            dock->Reopen();
        else
            dock->Close();
    }
}

// Several selected elements go to WrapRecorded with no history entry made here. A single one is
// recorded in this method, then wrapped using the selection's bounds, and the page is marked as
// modified.
void CUITopSysEnum::InsertParent()
{
    CPageView* view = TheApp().GetCurrentView();
    if (!view || !view->GetSelection().HasSelection() || !Confirm(L"确定要插入父节点？"))
        return;
    // Copied rather than referenced, so the list keeps its elements whatever wrapping does to the
    // selection.
    const CElementList selection = view->GetSelection().GetList();
    // Allocated after the question, so a refusal leaves no unused element behind. It is handed to
    // the tree operations as a raw pointer and not deleted here.
    auto* parent = new CElemeBaseAttrModel();
    parent->kind = ElemeKind::Div;
    CElementTreeOps ops(view);
    if (selection.size() >= 2) {
        ops.WrapRecorded(selection, parent, true);
        return;
    }
    // Recorded while the element is still in its old place; after the wrapping the former
    // structure would be gone.
    view->GetHistory().AddInsertRemoveFather(selection, CActionInsertRemoveFather::kInsideParent);
    CIntRect rect = view->GetSelection().GetBounds();
    ops.WrapInNewParent(selection, rect, parent, true);
    view->SetModified(true);
}

// Acts on the parent of the first selected element. No view, no selection or a top-level element
// all lead to a null parent, and the command does nothing.
void CUITopSysEnum::RemoveParent()
{
    CPageView* view = TheApp().GetCurrentView();
    const CElemeBaseAttrModel* first = view ? view->GetSelection().GetFirst() : nullptr;
    CElemeBaseAttrModel* parent = first ? first->parent : nullptr;
    if (!parent)
        return;
    const CPageSelection& selection = view->GetSelection();
    CElementTreeOps ops(view);
    // Siblings are affected too, so the question warns if some are not selected. With three
    // children and two selected, othersLeft is true; with all three selected the plain question
    // appears.
    if (parent->children.size() >= 2) {
        const bool othersLeft = std::any_of(parent->children.begin(), parent->children.end(),
                                            [&](const CElemeBaseAttrModel* child) { return !selection.Find(child); });
        const wchar_t* question = othersLeft ? L"当前选中的元素父类节点中包含未选中的子元素，确定要移除父类元素？"
                                             : L"确定要移除父元素？";
        if (Confirm(question))
            ops.RemoveParentRecorded(parent, true);
        return;
    }
    if (!Confirm(L"确定要移除父节点？"))
        return;
    // Here the element is the parent's only child. Its history entry is made, and the bounds are
    // read, before the parent is taken out of the tree.
    view->GetHistory().AddInsertRemoveFather(parent->children, CActionInsertRemoveFather::kParentRemoved);
    CIntRect rect = selection.GetBounds();
    ops.RemoveParent(parent, rect, false);
}
