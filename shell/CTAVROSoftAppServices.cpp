// Services of the application object beside paths and views: font sizes,
// the dock panes by id and the exit request.
#include "shell/CTAVROSoftApp.h"

#include "canvas/CPageView.h"
#include "generate/CSQLVersionLog.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftDlg.h"
#include "store/CProjectModel.h"

namespace {

// Both ends belong to the range, which gives eight ids; SetPane ignores any other.
constexpr int kFirstPaneId = 15610;
constexpr int kLastPaneId = 15617;

}

// A negative size means "not set" and gives the default; 0 counts as a size and passes unchanged.
float CTAVROSoftApp::ResolveFontSize(float size) const
{
    return size < 0 ? CProjectModel::kDefaultFontSize : size;
}

os::CWnd* CTAVROSoftApp::GetPaneById(int id) const
{
    auto found = panes_.find(id);
    return found == panes_.end() ? nullptr : found->second;
}

// Null removes the entry, so a cleared id reads the same as one never set. The map does not own
// the panes.
void CTAVROSoftApp::SetPane(int id, os::CWnd* pane)
{
    if (id < kFirstPaneId || id > kLastPaneId)
        return;
    if (pane)
        panes_[id] = pane;
    else
        panes_.erase(id);
}

// Without a main window the page is not opened and is destroyed on return.
void CTAVROSoftApp::OpenPage(std::unique_ptr<CPageData> page)
{
    if (CTAVROSoftDlg* dialog = GetMainWindow(); dialog && page)
        dialog->GetMainView().OpenDocument(std::move(page), false);
}

int CTAVROSoftApp::RefreshCurrentView()
{
    CPageView* view = GetCurrentView();
    if (!view)
        return 0;
    view->ApplyExternalChanges();
    return 1;
}

void CTAVROSoftApp::RequestExit()
{
    if (CTAVROSoftDlg* dialog = GetMainWindow())
        dialog->ConfirmExit();
}

// The window is switched first, so the panes exist when the notices arrive.
// ReloadAfterProjectSwitch already announces the active view; it is announced again here, after
// the project-loaded notice.
void CTAVROSoftApp::ReloadProject()
{
    if (CTAVROSoftDlg* dialog = GetMainWindow()) {
        dialog->ReloadAfterProjectSwitch();
        // The start-up may have left the panels hidden, without a project.
        dialog->ShowPanels(true);
    }
    Notify<kNotifyProjectLoaded>();
    Notify<kNotifyViewActivated>(GetCurrentView());
    GetVersionLog().BeginVersion();
}

// Gives null both without a main window and when it is of another type, so callers test the
// result.
CTAVROSoftDlg* CTAVROSoftApp::GetMainWindow() const
{
    return dynamic_cast<CTAVROSoftDlg*>(mainWindow);
}

CMenuTools& CTAVROSoftApp::GetMenuTools()
{
    if (!menuTools_)
        menuTools_ = std::make_unique<CMenuTools>();
    return *menuTools_;
}
