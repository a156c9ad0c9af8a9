#include "shell/CTAVROSoftApp.h"

#include "model/Helpers.h"
#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "platform/os/UserPrompt.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftDlg.h"
#include "shell/EventDialogHost.h"
#include "shell/StyleHandleHostSetup.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CSQLVersionLog.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <algorithm>

CTAVROSoftApp::CTAVROSoftApp()
    : config_(std::make_unique<CConfigStore>()), versionLog_(std::make_unique<CSQLVersionLog>())
{
    InstallEventDialogHost(*this);
    InstallStyleHandleHost();
}

CTAVROSoftApp::~CTAVROSoftApp() = default;

void CTAVROSoftApp::SetCurrentProject(std::unique_ptr<CProjectModel> project)
{
    currentProject_ = std::move(project);
    if (!currentProject_)
        return;
    versionLog_->BeginVersion();
    AddRecentProject();
    currentProject_->RebuildThumbnails();
    if (CTAVROSoftDlg* main = GetMainWindow(); main && config_->reopenLastPages)
        main->ReopenRememberedPages();
}

namespace {

// A path of the recent list as it is compared: trimmed, lower-cased, with
// "/" between its parts and none at its end.
std::wstring RecentKey(const std::wstring& path)
{
    std::wstring key = LowerCaseAZ(TrimText(ToForwardSlashes(path)));
    while (key.size() > 1 && key.back() == L'/')
        key.pop_back();
    return key;
}

}

void CTAVROSoftApp::AddRecentProject()
{
    const CProjectModel& project = *currentProject_;
    std::int64_t now = 0;
    TimeNow(&now);
    std::vector<RecentProjectEntry>& recent = config_->recentProjects;
    // Both sides are compared trimmed, without regard to case and to which
    // separator they use; the stored path keeps its case, since on this file
    // system another case may name no folder at all.
    auto same = std::find_if(recent.begin(), recent.end(), [&](const RecentProjectEntry& entry) {
        return RecentKey(entry.folder) == RecentKey(project.folder)
            && RecentKey(entry.projectFileName) == RecentKey(project.projectFileName);
    });
    if (same != recent.end()) {
        same->lastOpened = now;
        same->kind = project.kind;
    } else {
        recent.push_back({project.title, project.name, project.folder, project.projectFileName, project.kind, now});
    }
    std::stable_sort(recent.begin(), recent.end(), [](const RecentProjectEntry& a, const RecentProjectEntry& b) {
        return a.lastOpened > b.lastOpened;
    });
    config_->Save();
}

void CTAVROSoftApp::RemoveRecentProject(const RecentProjectEntry* entry)
{
    std::vector<RecentProjectEntry>& recent = config_->recentProjects;
    auto found = std::find_if(recent.begin(), recent.end(), [&](const RecentProjectEntry& item) { return &item == entry; });
    if (found == recent.end())
        return;
    recent.erase(found);
    config_->Save();
}

CPageView* CTAVROSoftApp::GetCurrentView() const
{
    return buildRunning_ ? nullptr : activeView_;
}

void CTAVROSoftApp::ForEachView(const ViewVisitor& visit) const
{
    std::vector<CPageView*> views = views_;
    for (CPageView* view : views) {
        if (visit(view, view == activeView_))
            return;
    }
}

void CTAVROSoftApp::AddView(CPageView* view)
{
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void CTAVROSoftApp::RemoveView(CPageView* view)
{
    std::erase(views_, view);
    if (activeView_ == view)
        activeView_ = nullptr;
}

void CTAVROSoftApp::SetActiveView(CPageView* view)
{
    AddView(view);
    activeView_ = view;
}

std::wstring CTAVROSoftApp::GetDataPath(const std::wstring& key)
{
    std::wstring folder;
    {
        std::lock_guard<std::mutex> guard(dataFolderLock_);
        folder = dataFolder_;
    }
    if (folder.empty()) {
        CreateDataFolders();
        std::lock_guard<std::mutex> guard(dataFolderLock_);
        folder = dataFolder_;
    }
    return folder.empty() ? GetAppFilePath(key) : folder + L"\\" + key;
}

void CTAVROSoftApp::CreateDataFolders()
{
    std::filesystem::path folder = os::UserDataFolder();
    if (!os::MakeFolders(folder))
        return;
    std::wstring path = os::FromUtf8(folder.string());
    EnsureFolder(path + L"\\data");
    EnsureFolder(path + L"\\plugins");
    // Server projects copy their database scripts into it.
    EnsureFolder(path + L"\\data\\sqlscript");
    std::lock_guard<std::mutex> guard(dataFolderLock_);
    dataFolder_ = path;
}

std::wstring CTAVROSoftApp::EnsureDataFile(const std::wstring& name, bool& present)
{
    std::wstring path = GetDataPath(name);
    present = PathExists(path);
    if (!present) {
        std::filesystem::path shipped = os::ResolveWinPath(GetAppFilePath(name));
        present = os::CopyFileOver(shipped, os::ResolveWinPath(path));
    }
    return path;
}

int CTAVROSoftApp::ShowAlert(const std::wstring& text, unsigned type)
{
    int answer = os::AskUser({text, L"", type, os::PromptStyle::Toolkit});
    return answer == os::kAnswerOk || answer == os::kAnswerYes ? 1 : 2;
}

CTAVROSoftApp& TheApp()
{
    static CTAVROSoftApp app;
    return app;
}
