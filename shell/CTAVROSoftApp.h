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

#include "platform/os/CrashContext.h"
#include "platform/os/WinTypes.h"
#include "shell/CDownUpdate.h"
#include "shell/CHubPanel.h"
#include "shell/PreviewServerControl.h"

class CConfigStore;
class CMenuTools;
class CSQLVersionLog;
class CPageView;
class CProjectModel;
struct CPageData;
class CTAVROSoftDlg;
class CUIDockPane;
class CUINoticeContent;
class CUIToolBar;
class CUILayoutSettings;
class CUIResourceManager;
class CUITheme;
struct RecentProjectEntry;
namespace os {
class CWnd;
}

class CTAVROSoftApp {
public:
    using ViewVisitor = std::function<bool(CPageView* view, bool isActive)>;
    CTAVROSoftApp();
    ~CTAVROSoftApp();
    CTAVROSoftApp(const CTAVROSoftApp&) = delete;
    CTAVROSoftApp& operator=(const CTAVROSoftApp&) = delete;

    // Null while no project is open.
    CProjectModel* GetCurrentProject() const { return currentProject_.get(); }
    // Frees the previous project and keeps this one as the current project
    // (null closes it); a new database version begins, the project goes to
    // the top of the recent list and its thumbnails are loaded.
    void SetCurrentProject(std::unique_ptr<CProjectModel> project);

    // The program settings, loaded once at start-up.
    CConfigStore& GetConfig() { return *config_; }
    CSQLVersionLog& GetVersionLog() { return *versionLog_; }
    // The preview server slot; the server is stopped and joined at exit.
    PreviewServerControl& GetPreview() { return preview_; }
    // Puts the current project at the top of the recent list (an entry of
    // the same folder and file, compared without regard to case, is
    // refreshed) and saves the settings.
    void AddRecentProject();
    // Removes that entry of the recent list and saves the settings.
    void RemoveRecentProject(const RecentProjectEntry* entry);

    // The active page view, or null (no page open, or a build-all run going).
    CPageView* GetCurrentView() const;
    // Calls the visitor for every open view, the active one flagged, until it
    // returns true.
    void ForEachView(const ViewVisitor& visit) const;
    // The document tabs tell the application which views are open and which
    // one is active.
    void AddView(CPageView* view);
    void RemoveView(CPageView* view);
    void SetActiveView(CPageView* view);

    // Set by the build-all worker for the length of its run.
    void SetBuildRunning(bool running) { buildRunning_ = running; }
    bool IsBuildRunning() const { return buildRunning_; }

    // The per-user data folder + "\" + the key as it stands; when that folder
    // cannot be made, GetAppFilePath(key). Never fails; the file need not
    // exist. Safe on worker threads.
    std::wstring GetDataPath(const std::wstring& key);
    // Makes the per-user data folder (with its parents) and its "data",
    // "plugins" and "data\sqlscript" sub-folders; the folder is remembered
    // only once it exists.
    void CreateDataFolders();
    // GetDataPath(name); a missing file there is first copied from the
    // program folder's file of that name. present tells whether the file is
    // there afterwards (the copy makes no missing sub-folders).
    std::wstring EnsureDataFile(const std::wstring& name, bool& present);

    // Site-generation services. WriteTextFile writes in the current
    // project's character set (UTF-8 when it names "utf-8", else the system
    // code page, never with a mark) through a temporary file renamed over the
    // target; an empty text makes an empty file. False when it failed.
    bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool withBom);
    struct SysVariable {
        std::wstring expression;
        int callable = 0;  // 0: not callable as a function
        int flag = 0;
        std::vector<int> paramKinds;
    };
    using SysVariableTable = std::map<std::wstring, SysVariable>;
    // The variable of the name in the current project's server language
    // (the name with 0, 1 or 2 appended), or null. The table is read from
    // "Data\var.tc" on first use, again while it stays empty.
    const SysVariable* FindSysVariable(const std::wstring& name);
    // Adds the file's records to the table; the first record of a name wins.
    void LoadSysVariables(SysVariableTable& table);
    // Every "sys_<name>,<expression>,<digit>,<digit>[,<digit>...]" of the
    // text, wherever it stands, in one linear pass.
    static void ParseSysVariables(const std::wstring& text, SysVariableTable& table);
    // The base stylesheet every project.css starts with ("data\base.css"),
    // read on first use and again while it is missing.
    const std::wstring& GetBaseStyleSheet();

    // The program's message box: type 0 OK, 1 OK and Cancel. 1 for OK or
    // yes, 2 for cancel or a box closed otherwise.
    int ShowAlert(const std::wstring& text, unsigned type);

    // --- Toolkit services and registries (CTAVROSoftAppToolkit.cpp) ---
    // Measures one text in the face and size (pixels), width and height each
    // rounded up; hwnd null means the main window. Non-zero on success.
    int MeasureText(os::HWND hwnd, const std::wstring& text, const std::wstring& face, int size, os::SIZE* out,
                    bool useCache, bool bold);
    // The measured width and the font's line height + 1. Always 1.
    int MeasureTextF(os::HWND hwnd, const std::wstring& text, const std::wstring& face, float size, float* width,
                     float* height, bool useCache, bool bold);
    CUIResourceManager& GetResourceManager();
    CUITheme& GetTheme();
    CUILayoutSettings& GetLayoutSettings();
    // The main window's handle, or null before it exists.
    os::HWND GetMainHwnd() const;

    // Plain registries the toolkit windows fill and read.
    std::map<os::HWND, std::vector<os::HWND>> attachedWindows;  // owner -> attached popups
    std::set<os::HWND> floatingPanes;                           // shown floating pane windows
    std::map<int, CUIDockPane*> closedPanes;                     // control id -> closed pane
    std::vector<os::HWND> mainFollowers;                        // popups that follow the main window
    std::map<os::HWND, os::HWND> shadows;                       // owner -> drop shadow
    std::map<os::HWND, os::WNDPROC> shadowSubclassProcs;        // owner -> replaced procedure
    // The UI face of the settings ("d8"), empty when none is chosen.
    std::wstring defaultFontName;
    // 1 once the main window has finished starting up.
    int ready = 0;
    // Null until the main window exists; tests set their own.
    os::CWnd* mainWindow = nullptr;

private:
    std::unique_ptr<CUIResourceManager> resourceManager_;
    std::unique_ptr<CUITheme> theme_;
    std::unique_ptr<CUILayoutSettings> layoutSettings_;
    // --- end of the toolkit block ---

    std::unique_ptr<CProjectModel> currentProject_;
    std::unique_ptr<CConfigStore> config_;
    std::unique_ptr<CSQLVersionLog> versionLog_;
    PreviewServerControl preview_{*config_, [this] { return currentProject_.get(); }};
    std::atomic<bool> buildRunning_{false};

    std::vector<CPageView*> views_;
    CPageView* activeView_ = nullptr;

    std::mutex dataFolderLock_;
    std::wstring dataFolder_;

    SysVariableTable sysVariables_;
    std::wstring baseStyleSheet_;

    // --- Start-up, exit, services and the notification hub --------------------
public:
    static constexpr float kVersion = 2.012f;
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
    os::UINT GetClipboardFormat() const { return clipboardFormat_; }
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
    // Whether an open page view has unsaved changes.
    bool HasUnsavedViews() const;
    // The tool bar shows notices in its corner; null drops them.
    void SetNoticeBar(CUIToolBar* bar) { noticeBar_ = bar; }
    // Hands the notice to the tool bar (UI thread), shown after the delay.
    void ShowNotice(std::unique_ptr<CUINoticeContent> notice, int delaySeconds);
    // The main window as the designer's own class; null before it exists.
    CTAVROSoftDlg* GetMainWindow() const;

    // $Tmp\ + 32 hex digits + ".tmp"; the folder is made when missing.
    std::wstring GetTempFilePath();
    // A negative size stands for the project's default, 12.
    float ResolveFontSize(float size) const;
    // The dock panes, filled by the main window as it creates them (ids
    // 15610-15617); null for other ids and empty slots.
    os::CWnd* GetPaneById(int id) const;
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

    // The notification hub: ids 0-45 (shell/NotifyIds.h) reach the panels
    // of the routing table in order; any other id is ignored. Returns the
    // last receiver's result. UI thread.
    int Notify(int id, void* data);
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
};

// The one application object of the program.
CTAVROSoftApp& TheApp();
