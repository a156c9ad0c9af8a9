#include "shell/CTAVROSoftDlg.h"

#include "canvas/ToolChoice.h"
#include "model/NotifyIds.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/IdleTask.h"
#include "platform/os/WindowApi.h"
#include "editors/panes/CUIElemeProperty.h"
#include "editors/panes/CUIFileProperty.h"
#include "editors/panes/CUILayer.h"
#include "editors/panes/CUIPageModule.h"
#include "editors/panes/CUITagModule.h"
#include "shell/CDialogLogin.h"
#include "shell/CFilePaneLink.h"
#include "shell/CLayerPaneLink.h"
#include "shell/CPageModulePaneLink.h"
#include "shell/CTagModuleSlot.h"
#include "shell/CHubFunction.h"
#include "shell/CNDialogLoading.h"
#include "shell/CPageAccelerators.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/base/CUIResourceManager.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <set>
#include <vector>

namespace {

// The product title (string 166).
constexpr const wchar_t* kProductTitle = L"TAVROSoft";
constexpr wchar_t kUnsavedQuestion[] = L"当前视图列表中含有未保存的视图，确定要退出系统？";

bool IsRoutedKey(os::WPARAM key)
{
    return key == os::VK_RETURN || key == os::VK_LEFT || key == os::VK_RIGHT || key == os::VK_DELETE;
}

}

CTAVROSoftDlg::CTAVROSoftDlg()
    : CDialogEx(kTemplateId)
{
    // The docking windows find their host through the application.
    if (!TheApp().mainWindow)
        TheApp().mainWindow = this;
}

CTAVROSoftDlg::~CTAVROSoftDlg()
{
    TheApp().GetResourceManager().StopFontThread();
    TheApp().SetHubPanel(HubPanel::MainView, nullptr);
    TheApp().SetHubPanel(HubPanel::Head, nullptr);
    TheApp().SetHubPanel(HubPanel::ToolBar, nullptr);
    TheApp().SetHubPanel(HubPanel::ToolColumn, nullptr);
    TheApp().SetHubPanel(HubPanel::FileProperty, nullptr);
    TheApp().SetHubPanel(HubPanel::Layer, nullptr);
    TheApp().SetHubPanel(HubPanel::PageModule, nullptr);
    TheApp().SetHubPanel(HubPanel::TagModule, nullptr);
    TheApp().SetHubPanel(HubPanel::ElementProperty, nullptr);
    for (int pane : {CUICommonProperty::kPaneId, CUIObjectProperty::kPaneId, CUIFontProperty::kPaneId})
        TheApp().SetPane(pane, nullptr);
    TheApp().SetPane(CUIToolChild::kId, nullptr);
    TheApp().SetPane(CUIFileProperty::kPaneId, nullptr);
    TheApp().SetPane(CUILayer::kPaneId, nullptr);
    TheApp().SetPane(CUIPageModule::kPaneId, nullptr);
    TheApp().SetPane(CUITagModule::kPaneId, nullptr);
    TheApp().SetNoticeBar(nullptr);
    if (TheApp().mainWindow == this) {
        TheApp().mainWindow = nullptr;
        TheApp().ready = 0;
    }
}

bool CTAVROSoftDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(kProductTitle);
    ShowWindow(os::SW_MAXIMIZE);
    StartFontCatalogWhenShown();
    UpdateCaption();
    LayoutPanels();
    // The window itself is set up: from here on trees lay out their scroll
    // bars and floating panes show when asked.
    TheApp().ready = 1;
    // A project that cannot be opened brings the start page back (the
    // loading box has said why), so the user is never left without a way
    // on. Without a request the window stays with its panels hidden; a
    // project can still be opened or created from the command strip.
    for (;;) {
        CDialogLogin login;
        if (login.DoModal() == os::IDCANCEL) {
            // Closing the start page ends the program without panels.
            SendMessage(os::WM_CLOSE);
            return false;
        }
        ReadPluginListOnce();
        const CProjectOpenRequest* request = login.GetOpenRequest();
        if (!request)
            break;
        if (!request->ConfirmOpenHere())
            continue;
        CNDialogLoading loading;
        loading.SetOpenRequest(request);
        // The project is shown, painted, under the box during its pause.
        loading.SetOnWorkDone([this] { ShowOpenedProject(); });
        if (loading.DoModal() == os::IDOK) {
            // The pages reopened while the loading dialog had the focus.
            mainView_.FocusActivePage();
            break;
        }
    }
    // The update check waits for the start-up, whether or not a project
    // could be opened.
    TheApp().GetUpdate().NoteStartupDone();
    return true;
}

// The font lists fill while the user is at the start page, once its first
// frame is on the screen: measuring every face holds the shared text lock,
// which the first frame's own text would wait for.
void CTAVROSoftDlg::StartFontCatalogWhenShown()
{
    const os::HWND window = m_hWnd;
    os::RunWhenIdle([window] {
        if (os::IsWindow(window))
            TheApp().GetResourceManager().StartFontThread(window);
    });
}

// Read before any project loads and whatever the start page chose: the
// plug-in dialog saves the whole list, so an unread one would overwrite the
// user's.
void CTAVROSoftDlg::ReadPluginListOnce()
{
    if (pluginListRead_)
        return;
    CProjectLoader().ReadPluginList();
    pluginListRead_ = true;
}

void CTAVROSoftDlg::ShowOpenedProject()
{
    CNDialogLoading::LoadBaseStylesheet();
    if (const CProjectModel* project = TheApp().GetCurrentProject())
        TheApp().GetPreview().SetRootFromProject(project->folder);
    ShowProjectPanels();
    TheApp().SetProjectReady(true);
    TheApp().Notify<kNotifyProjectLoaded>();
    TheApp().Notify<kNotifyViewActivated>(TheApp().GetCurrentView());
    RepaintAfterReopen();
}

os::LRESULT CTAVROSoftDlg::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case os::WM_SIZE: {
        const os::LRESULT result = Default(message, wParam, lParam);
        OnSize(os::LOWORD(lParam), os::HIWORD(lParam));
        return result;
    }
    case os::WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<os::MINMAXINFO*>(lParam));
        return Default(message, wParam, lParam);
    case os::WM_MOVE:
        OnMoved();
        return Default(message, wParam, lParam);
    case os::WM_NCLBUTTONDOWN:
        OnNcLButtonDown();
        return Default(message, wParam, lParam);
    case os::WM_SYSCOMMAND:
        return OnSysCommand(wParam, lParam);
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

bool CTAVROSoftDlg::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message != os::WM_KEYDOWN)
        return CDialogEx::PreTranslateMessage(msg);
    if (CPageAccelerators::Route(*msg, mainView_))
        return true;
    if (IsRoutedKey(msg->wParam)) {
        os::HWND focus = os::GetFocus();
        if (focus && focus != m_hWnd)
            os::PostMessage(focus, ToolkitMsg::KeyRouted, msg->wParam, msg->lParam);
        return true;
    }
    if (msg->wParam == os::WPARAM(os::VK_ESCAPE))
        return true;
    return CDialogEx::PreTranslateMessage(msg);
}

void CTAVROSoftDlg::UpdateCaption()
{
    std::wstring title = std::wstring(kProductTitle) + L" " + FormatFloatKeepDecimal(TheApp().GetVersion());
    if (const CProjectModel* project = TheApp().GetCurrentProject())
        title = fmt::format(L"{}[{}] - ", project->name, PathForDisplay(project->folder)) + title;
    SetWindowText(title);
}

void CTAVROSoftDlg::ShowPanels(bool show)
{
    const int command = show ? os::SW_SHOW : os::SW_HIDE;
    leftBerth_.ShowWindow(command);
    rightBerth_.ShowWindow(command);
    bottomBerth_.ShowWindow(command);
    mainView_.ShowWindow(command);
    mainView_.ShowToolsPalette(show);
}

void CTAVROSoftDlg::ShowProjectPanels()
{
    CreateDockPanes();
    ShowPanels(true);
    fileProperty_->LoadProject(TheApp().GetCurrentProject());
    tagModule_->Reload();
    UpdateCaption();
    toolBar_.Redraw();
    for (os::HWND pane : std::set<os::HWND>(TheApp().floatingPanes))
        os::SendMessage(pane, ToolkitMsg::ShowPopup, 1, 1);
}

void CTAVROSoftDlg::ReloadAfterProjectSwitch()
{
    UpdateCaption();
    if (const CProjectModel* project = TheApp().GetCurrentProject())
        TheApp().GetPreview().SetRootFromProject(project->folder);
    CreateDockPanes();
    fileProperty_->Clear();
    fileProperty_->LoadProject(TheApp().GetCurrentProject());
    TheApp().Notify<kNotifyProjectSwitched>();
    // Nothing of the old project's pages may stay in the panes.
    TheApp().Notify<kNotifyViewActivated>(TheApp().GetCurrentView());
    mainView_.InvalidateFrame();
}

void CTAVROSoftDlg::ReopenRememberedPages()
{
    const CProjectModel* project = TheApp().GetCurrentProject();
    if (!project || !mainView_.m_hWnd)
        return;
    const std::vector<std::wstring> names = project->lastOpenPages;
    os::SendMessage(mainView_.m_hWnd, CMainView::kPrepareDocumentsMessage, reinterpret_cast<os::WPARAM>(&names), 0);
    os::SendMessage(mainView_.m_hWnd, CMainView::kReopenDocumentsMessage, 0, 0);
}

void CTAVROSoftDlg::RepaintAfterReopen()
{
    if (!TheApp().GetConfig().reopenLastPages)
        return;
    toolBar_.Redraw();
    head_.Invalidate(false);
    mainView_.InvalidateFrame();
}

bool CTAVROSoftDlg::CanClose()
{
    toolColumn_.SaveLayout();
    if (fileProperty_)
        fileProperty_->SaveLayout();
    if (elemeProperty_)
        elemeProperty_->SaveLayout();
    leftBerth_.SaveLayout();
    bottomBerth_.SaveLayout();
    rightBerth_.SaveLayout();
    TheApp().SaveWindowLayout();
    // The update notice already asked the user about unsaved pages.
    if (!TheApp().IsExitConfirmed() && mainView_.HasModifiedDocuments()
        && TheApp().ShowAlert(kUnsavedQuestion, os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return false;
    mainView_.SaveOpenDocumentList();
    RunPendingInstaller();
    return true;
}

void CTAVROSoftDlg::EndSessionWithoutQuestions()
{
    toolColumn_.SaveLayout();
    if (elemeProperty_)
        elemeProperty_->SaveLayout();
    leftBerth_.SaveLayout();
    bottomBerth_.SaveLayout();
    rightBerth_.SaveLayout();
    TheApp().SaveWindowLayout();
    mainView_.WriteRecoveryCopies();
    mainView_.SaveOpenDocumentList();
}

void CTAVROSoftDlg::EndSession()
{
    // Every modal loop, the main window's included, ends on the quit
    // message; a message box that the writes might raise ends with it.
    os::PostQuitMessage(0);
    if (CTAVROSoftDlg* dialog = TheApp().GetMainWindow())
        dialog->EndSessionWithoutQuestions();
}

void CTAVROSoftDlg::ConfirmExit()
{
    if (TheApp().ShowAlert(L"确定要退出系统！", os::kPromptOkCancel) != os::PromptAnswer::Cancel && CanClose())
        SendMessage(os::WM_CLOSE);
}

void CTAVROSoftDlg::RunPendingInstaller()
{
    // The close checks have passed: the one place a downloaded installer is
    // opened, after its digest and signature are checked again.
    TheApp().RunPendingInstaller();
}

os::LRESULT CTAVROSoftDlg::OnSysCommand(os::WPARAM command, os::LPARAM lParam)
{
    if ((command & 0xFFF0) == os::SC_CLOSE && !CanClose())
        return 0;
    return Default(os::WM_SYSCOMMAND, command, lParam);
}

void CTAVROSoftDlg::OnMoved()
{
    const os::RECT frame = GetWindowRect();
    // A minimised window reports both corners far off the screen.
    if (frame.left < 0 && frame.top < 0)
        return;
    for (os::HWND follower : TheApp().mainFollowers)
        os::PostMessage(follower, ToolkitMsg::OwnerMoved, os::WPARAM(frame.left), os::LPARAM(frame.top));
}

void CTAVROSoftDlg::OnNcLButtonDown()
{
    const os::RECT frame = GetWindowRect();
    for (os::HWND follower : std::vector<os::HWND>(TheApp().mainFollowers))
        os::SendMessage(follower, ToolkitMsg::OwnerDragBegins, os::WPARAM(frame.left), os::LPARAM(frame.top));
}

void CTAVROSoftDlg::RelayoutMain()
{
    ArrangeBerths();
    leftBerth_.NotifyPanes();
}

os::POINT CTAVROSoftDlg::CanvasOrigin() const
{
    os::POINT origin{CMainView::kRulerSize, CMainView::kCanvasTop};
    if (mainView_.m_hWnd)
        os::ClientToScreen(mainView_.m_hWnd, &origin);
    return origin;
}

void CTAVROSoftDlg::HandToolChoice(int tool, os::HWND sender)
{
    TheApp().Notify<kNotifyToolPicked>(std::make_unique<ToolChoice>(tool, sender));
}
