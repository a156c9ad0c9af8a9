#pragma once
// The application object: owns what lives as long as the program and offers
// the program-wide services (data paths, the message box, the open page
// views, the notification hub).
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

class CConfigStore;
class CSQLVersionLog;
class CPageView;
class CProjectModel;
class CUIDockPane;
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
    using NotifyListener = std::function<void(int id, void* data)>;

    // Notification ids run from 0 to this.
    static constexpr int kLastNotifyId = 45;
    // A guide or component dragged towards the canvas: a CHubRecord.
    static constexpr int kNotifyDragToCanvas = 16;

    CTAVROSoftApp();
    ~CTAVROSoftApp();
    CTAVROSoftApp(const CTAVROSoftApp&) = delete;
    CTAVROSoftApp& operator=(const CTAVROSoftApp&) = delete;

    // Null while no project is open.
    CProjectModel* GetCurrentProject() const { return currentProject_.get(); }
    // Frees the previous project and keeps this one as the current project
    // (null closes it); a new project goes to the top of the recent list, its
    // thumbnails are loaded and a new database version begins.
    void SetCurrentProject(std::unique_ptr<CProjectModel> project);

    // The program settings, loaded once at start-up.
    CConfigStore& GetConfig() { return *config_; }
    CSQLVersionLog& GetVersionLog() { return *versionLog_; }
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
    // Makes the per-user data folder (with its parents) and its "data" and
    // "plugins" sub-folders; the folder is remembered only once it exists.
    void CreateDataFolders();
    // GetDataPath(name); a missing file there is first copied from the
    // program folder's file of that name. present tells whether the file is
    // there afterwards (the copy makes no missing sub-folders).
    std::wstring EnsureDataFile(const std::wstring& name, bool& present);

    // The program's message box: type 0 OK, 1 OK and Cancel. 1 for OK or
    // yes, 2 for cancel or a box closed otherwise.
    int ShowAlert(const std::wstring& text, unsigned type);

    // The notification hub: forwards (id 0-45, data) to every listener; the
    // main window registers its panels. A record id hands over a CHubRecord:
    // without an active page view nobody takes it, and after the listeners
    // have seen it the hub deletes it.
    int AddListener(NotifyListener listener);
    void RemoveListener(int token);
    void Notify(int id, void* data);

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
    std::atomic<bool> buildRunning_{false};

    std::vector<CPageView*> views_;
    CPageView* activeView_ = nullptr;

    std::mutex dataFolderLock_;
    std::wstring dataFolder_;

    std::map<int, NotifyListener> listeners_;
    int nextListenerToken_ = 1;
};

// The one application object of the program.
CTAVROSoftApp& TheApp();
