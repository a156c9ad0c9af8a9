#pragma once
// The application object: owns what lives as long as the program and offers
// the program-wide services (data paths, the message box, the open page
// views, the notification hub).
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "store/CConfigStore.h"
#include "store/CSQLVersionLog.h"

class CPageView;
class CProjectModel;

class CTAVROSoftApp {
public:
    using ViewVisitor = std::function<bool(CPageView* view, bool isActive)>;
    using NotifyListener = std::function<void(int id, void* data)>;

    // Notification ids run from 0 to this.
    static constexpr int kLastNotifyId = 45;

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
    CConfigStore& GetConfig() { return config_; }
    CSQLVersionLog& GetVersionLog() { return versionLog_; }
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

    // The notification hub: forwards (id 0-45, data) to every listener; the
    // main window registers its panels.
    int AddListener(NotifyListener listener);
    void RemoveListener(int token);
    void Notify(int id, void* data);

private:
    std::unique_ptr<CProjectModel> currentProject_;
    CConfigStore config_;
    CSQLVersionLog versionLog_;
    std::atomic<bool> buildRunning_{false};

    std::vector<CPageView*> views_;
    CPageView* activeView_ = nullptr;

    std::mutex dataFolderLock_;
    std::wstring dataFolder_;

    std::map<int, NotifyListener> listeners_;
    SysVariableTable sysVariables_;
    std::wstring baseStyleSheet_;
    int nextListenerToken_ = 1;
};

// The one application object of the program.
CTAVROSoftApp& TheApp();
