/*
 * Builds the single application object and carries out its project services: switching the current
 * project, holding its lock and keeping the recent list in the settings. Static initialisers
 * register two accessors through which the layers below and the toolkit reach the object. A switch
 * gives up the old lock, and the new one is taken only by LockCurrentProject, which reads the
 * current project and so has to follow SetCurrentProject.
 */
#include "shell/CTAVROSoftApp.h"

#include "canvas/PageUndoMark.h"
#include "model/Helpers.h"
#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftDlg.h"
#include "shell/CDataDialogLink.h"
#include "shell/CDatabaseWaitLink.h"
#include "shell/CDialogLookLink.h"
#include "shell/CEditorMenuLink.h"
#include "shell/CEventDialogLink.h"
#include "store/CConfigStore.h"
#include "store/CProjectLock.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <algorithm>

namespace {

// The layers below and the toolkit reach the application through these.
CAppServices& ApplicationServices()
{
    return TheApp();
}

CUIToolkit& ApplicationToolkit()
{
    return TheApp();
}

// The comma expression runs both setters while this constant is initialised. They receive function
// addresses only, so the application object is not built here.
[[maybe_unused]] const bool kServicesRegistered =
    (SetAppServicesSource(&ApplicationServices), SetUIToolkitSource(&ApplicationToolkit), true);

}

CTAVROSoftApp::CTAVROSoftApp()
    : dialogLook_(std::make_unique<CDialogLookLink>(*this)),
      editorMenus_(std::make_unique<CEditorMenuLink>(*this)),
      eventDialogs_(std::make_unique<CEventDialogLink>(*this)),
      dataDialogs_(std::make_unique<CDataDialogLink>(*this)),
      databaseWaits_(std::make_unique<CDatabaseWaitLink>())
{
    // A user's action that fails takes its half-done steps off the page.
    os::SetRollbackMark(&MarkActivePage);
}

// Defaulted here because the unique_ptr members need complete types to delete, and the header only
// declares those classes.
CTAVROSoftApp::~CTAVROSoftApp() = default;

void CTAVROSoftApp::SetCurrentProject(std::unique_ptr<CProjectModel> project)
{
    projectLock_.reset();
    CCanvasServices::SetCurrentProject(std::move(project));
    if (!GetCurrentProject())
        return;
    AddRecentProject();
    GetCurrentProject()->RebuildThumbnails();
    if (CTAVROSoftDlg* main = GetMainWindow(); main && GetConfig().reopenLastPages)
        main->ReopenRememberedPages();
}

void CTAVROSoftApp::LockCurrentProject()
{
    // Emptied before Take runs: a plain assignment would release the old lock only after taking
    // the new one, which matters when both are for the same folder.
    projectLock_.reset();
    if (const CProjectModel* project = GetCurrentProject())
        projectLock_ = CProjectLock::Take(project->folder);
}

void CTAVROSoftApp::ReloadPageFromDisk(const std::wstring& pageFile)
{
    if (CTAVROSoftDlg* main = GetMainWindow())
        main->GetMainView().ReloadDocumentLater(pageFile);
}

namespace {

// A path of the recent list as it is compared: trimmed, lower-cased, with
// "/" between its parts and none at its end.
std::wstring RecentKey(const std::wstring& path)
{
    std::wstring key = LowerCaseAZ(TrimText(ToForwardSlashes(path)));
    // "C:\Sites\Shop\" ends up as "c:/sites/shop". The size test keeps a lone "/" from becoming
    // empty.
    while (key.size() > 1 && key.back() == L'/')
        key.pop_back();
    return key;
}

}

void CTAVROSoftApp::AddRecentProject()
{
    // Needs a current project; SetCurrentProject returns early on null before it calls this.
    const CProjectModel& project = *GetCurrentProject();
    std::int64_t now = 0;
    TimeNow(&now);
    std::vector<RecentProjectEntry>& recent = GetConfig().recentProjects;
    // Both sides are compared trimmed, without regard to case and to which
    // separator they use; the stored path keeps its case, since on this file
    // system another case may name no folder at all.
    auto same = std::find_if(recent.begin(), recent.end(), [&](const RecentProjectEntry& entry) {
        return RecentKey(entry.folder) == RecentKey(project.folder)
            && RecentKey(entry.projectFileName) == RecentKey(project.projectFileName);
    });
    if (same != recent.end()) {
        // Title, name and the stored spelling of the path stay as they were first recorded.
        same->lastOpened = now;
        same->kind = project.kind;
    } else {
        recent.push_back({project.title, project.name, project.folder, project.projectFileName, project.kind, now});
    }
    std::stable_sort(recent.begin(), recent.end(), [](const RecentProjectEntry& a, const RecentProjectEntry& b) {
        return a.lastOpened > b.lastOpened;
    });
    GetConfig().Save();
}

void CTAVROSoftApp::RemoveRecentProject(const RecentProjectEntry* entry)
{
    std::vector<RecentProjectEntry>& recent = GetConfig().recentProjects;
    // Matched by address, not by content, so the pointer must come from this vector and be taken
    // after its last insertion, sort or removal. Null matches nothing, and the settings are then
    // not saved.
    auto found = std::find_if(recent.begin(), recent.end(), [&](const RecentProjectEntry& item) { return &item == entry; });
    if (found == recent.end())
        return;
    recent.erase(found);
    GetConfig().Save();
}

std::wstring CTAVROSoftApp::EnsureDataFile(const std::wstring& name, bool& present)
{
    // The class name in front selects the base version; without it this override would call itself
    // endlessly.
    return CCanvasServices::EnsureDataFile(name, present);
}

os::PromptAnswer CTAVROSoftApp::ShowAlert(const std::wstring& text, os::PromptType type)
{
    return os::ShowAlert(text, type);
}

CTAVROSoftApp& TheApp()
{
    // Built on the first call. The constructor hands its links *this, since calling TheApp from
    // there would re-enter this unfinished initialisation.
    static CTAVROSoftApp app;
    return app;
}
