#pragma once
// The application object: owns what lives as long as the program and offers
// the program-wide services (data paths, the message box, the open page
// views, the notification hub).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "canvas/CCanvasServices.h"
#include "platform/os/CrashContext.h"
#include "platform/os/WinTypes.h"
#include "shell/CDownUpdate.h"
#include "shell/CHubPanel.h"
#include "shell/PreviewServerControl.h"
#include "uikit/base/CUIToolkit.h"

class CDataDialogLink;
class CDatabaseWaitLink;
class CDialogLookLink;
class CEditorMenuLink;
class CEventDialogLink;
class CMenuTools;
class CProjectLock;
class CProjectModel;
struct CPageData;
class CTAVROSoftDlg;
class CUINoticeContent;
class CUIToolBar;
struct RecentProjectEntry;
namespace os {
class CWnd;
}

// The services of every layer below (model/CAppServices.h and the classes
// derived from it) and the toolkit's (uikit/base/CUIToolkit.h) come from
// here; the application is registered as both before main runs.
class CTAVROSoftApp : public CCanvasServices, public CUIToolkit {
public:
    CTAVROSoftApp();
    ~CTAVROSoftApp() override;

    // Frees the previous project and keeps this one as the current project
    // (null closes it); a new database version begins, the project goes to
    // the top of the recent list and its thumbnails are loaded.
    void SetCurrentProject(std::unique_ptr<CProjectModel> project) override;
    // The user opened or created the current project: it holds the
    // project's lock until another project replaces it or the program ends.
    void LockCurrentProject();
    void ReloadPageFromDisk(const std::wstring& pageFile) override;

    // The preview server slot; the server is stopped and joined at exit.
    PreviewServerControl& GetPreview() { return preview_; }
    // Puts the current project at the top of the recent list (an entry of
    // the same folder and file, compared without regard to case, is
    // refreshed) and saves the settings.
    void AddRecentProject();
    // Removes that entry of the recent list and saves the settings.
    void RemoveRecentProject(const RecentProjectEntry* entry);

    // One answer for the layers below and for the toolkit.
    os::PromptAnswer ShowAlert(const std::wstring& text, os::PromptType type) override;
    int MeasureText(os::HWND hwnd, const std::wstring& text, const std::wstring& face, int size, os::SIZE* out,
                    bool useCache, bool bold) override;
    int MeasureTextF(os::HWND hwnd, const std::wstring& text, const std::wstring& face, float size, float* width,
                     float* height, bool useCache, bool bold) override;
    std::wstring EnsureDataFile(const std::wstring& name, bool& present) override;

    // --- What the toolkit and the canvas ask of the main window ---
    bool HasCurrentPage() const override { return GetCurrentView() != nullptr; }
    void PullGuide(int rulerKind) override;
    void ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected) override;
    void OpenPageInBrowser(CPageView* view) override;
    void OpenElementDialog(ElementDialog which, CPageView& view) override;
    bool AskText(std::wstring& text) override;
    bool AskValue(const std::wstring& caption, const std::wstring& label, std::wstring& value) override;

private:
    PreviewServerControl preview_{GetConfig(), [this] { return GetCurrentProject(); }};

    // --- Start-up, exit, services and the notification hub --------------------
public:
    float GetVersion() const { return version_; }

    // The program's start-up (crash handler, profile, clipboard format, data
    // folders, window layout, settings), then the main window runs modally.
    // Returns false when that window has closed: the program ends.
    bool InitInstance();
    // Deletes "$Tmp" and, when the update request succeeded and announced
    // this version, "update". Once per run, on the update request's thread.
    void CleanStartupFolders();
    // What a crash does, on the failing thread, with everything prepared at
    // start-up: the dump file, then the sender or the message on standard
    // error. Returns 1: the process ends.
    static long OnUnhandledException(const os::CrashContext& crash);
    // Prepares names and paths of the crash handler and installs it.
    void InstallCrashHandler();
    // Tests fix the crash handler's clock (seconds since 1970, UTC).
    static void SetCrashClock(std::int64_t (*now)());

    CDownUpdate& GetUpdate() { return update_; }
    os::UINT GetClipboardFormat() const override { return clipboardFormat_; }
    bool IsProjectReady() const { return projectReady_; }
    void SetProjectReady(bool ready) { projectReady_ = ready; }
    const std::wstring& GetPendingInstaller() const { return pendingInstaller_; }
    void SetPendingInstaller(const std::wstring& path) { pendingInstaller_ = path; }
    // Opens the pending installer once, after a fresh check of its digest
    // and signature; the main window calls it when its close checks passed.
    void RunPendingInstaller();
    // The user already agreed to close with unsaved pages (the update
    // notice asked); the main window's close does not ask again.
    void SetExitConfirmed(bool confirmed) { exitConfirmed_ = confirmed; }
    bool IsExitConfirmed() const { return exitConfirmed_; }
    // The tool bar shows notices in its corner; null drops them.
    void SetNoticeBar(CUIToolBar* bar) { noticeBar_ = bar; }
    // Hands the notice to the tool bar (UI thread), shown after the delay.
    void ShowNotice(std::unique_ptr<CUINoticeContent> notice, int delaySeconds);
    // The main window as the designer's own class; null before it exists.
    CTAVROSoftDlg* GetMainWindow() const;

    // A negative size stands for the project's default, 12.
    float ResolveFontSize(float size) const;
    // The dock panes, filled by the main window as it creates them (ids
    // 15610-15617); null for other ids and empty slots.
    os::CWnd* GetPaneById(int id) const override;
    void SetPane(int id, os::CWnd* pane);
    // Opens the page in a document tab, or shows the tab already showing it.
    void OpenPage(std::unique_ptr<CPageData> page);
    // What pages saved in other views changed comes into the active view;
    // 1 with an active view, else 0. The last step of notification 15.
    int RefreshCurrentView();
    // Asks the main window to close with confirmation.
    void RequestExit();
    // After a project was opened or created from the command strip: the
    // main window follows the switch and shows its panels, the panels hear
    // of the project and the active view, a new database version begins.
    void ReloadProject();

    // The notification hub: ids 0-46 (model/NotifyIds.h) reach the panels
    // of the routing table in order, the argument decoded once; any other id
    // is ignored. Returns the last receiver's result. UI thread.
    using CCanvasServices::Notify;
    int Notify(NotifyId id, void* data) override;
    // The main window fills a slot as it creates a panel; null empties it.
    void SetHubPanel(HubPanel panel, CHubPanel* receiver);
    CHubPanel* GetHubPanel(HubPanel panel) const { return hubPanels_[int(panel)]; }
    // The builder of every popup menu, made on first use.
    CMenuTools& GetMenuTools();

private:
    friend class CTAVROSoftDlg;
    // The layout store and the resource manager of the toolkit.
    void LoadWindowLayout();
    void SaveWindowLayout();
    void ApplyUiFontName(const std::wstring& name);

    float version_ = kVersion;
    CDownUpdate update_{kVersion};
    bool exitConfirmed_ = false;
    CUIToolBar* noticeBar_ = nullptr;
    std::atomic<bool> projectReady_{false};
    os::UINT clipboardFormat_ = 0;
    std::wstring pendingInstaller_;
    std::array<CHubPanel*, kHubPanelCount> hubPanels_{};
    std::map<int, os::CWnd*> panes_;
    std::unique_ptr<CMenuTools> menuTools_;
    // The editors' hosts, installed while the application lives.
    std::unique_ptr<CDialogLookLink> dialogLook_;
    std::unique_ptr<CEditorMenuLink> editorMenus_;
    std::unique_ptr<CEventDialogLink> eventDialogs_;
    std::unique_ptr<CDataDialogLink> dataDialogs_;
    std::unique_ptr<CDatabaseWaitLink> databaseWaits_;
    std::unique_ptr<CProjectLock> projectLock_;
};

// The one application object of the program.
CTAVROSoftApp& TheApp();
