#pragma once
// What the site generator asks of the application besides the stores'
// services: the system variables of the server languages, the base
// stylesheet and writing a text file in the project's character set. The
// application derives from these (see model/CAppServices.h); the build-all
// worker runs on them alone. SiteServices() reaches them.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/FolderListing.h"
#include "platform/os/PendingFileBatch.h"
#include "store/CStoreServices.h"

class CSQLVersionLog;
struct CFontStyle;

class CSiteServices : public CStoreServices {
public:
    struct SysVariable {
        std::wstring expression;
        int callable = 0;  // 0: not callable as a function
        int flag = 0;
        std::vector<int> paramKinds;
    };
    using SysVariableTable = std::map<std::wstring, SysVariable>;

    CSiteServices();
    ~CSiteServices() override;

    // A project made current begins a new version of its SQL log.
    void SetCurrentProject(std::unique_ptr<CProjectModel> project) override;
    CSQLVersionLog& GetVersionLog() { return *versionLog_; }

    // Writes in the current project's character set (UTF-8 when it names
    // "utf-8", else the system code page, never with a mark) through a
    // temporary file renamed over the target; an empty text makes an empty
    // file. A file already holding exactly those bytes is left as it is,
    // its modification time too. False when it failed.
    bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool withBom);
    // Between these, WriteTextFile puts each file's bytes beside its target
    // and EndWriteBatch makes them all last in one pass: flushed together,
    // each renamed over its target, each folder flushed once. A run writing
    // hundreds of files then waits on the disk about once rather than twice
    // per file, and every target stays whole, old or new, whatever stops it.
    // EndWriteBatch gives what could not be made to last. Names under
    // another letter case are looked up in one listing of each folder for
    // the whole batch, which holds the batch's own files too.
    void BeginWriteBatch();
    os::PendingFileBatch::Failures EndWriteBatch();
    // A file as the writers see it: during a batch with the files it waits
    // to write. ReadUtf8 reads as ReadUtf8File does.
    bool FileExists(const std::wstring& path);
    bool ReadUtf8(const std::wstring& path, std::wstring& text);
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
    // The height in pixels the canvas gives each line of text in the
    // (resolved) font, so that a page states the line spacing its canvas
    // shows; 0 when the font cannot be measured (nothing is stated). Here
    // as the GDI canvas measures it (GDIDraw: the face's line height + 1,
    // truncated); the canvas's services ask the back-end the canvases draw
    // with. Safe on the build-all worker.
    virtual int GetTextLineHeight(const CFontStyle& font);

private:
    // The path a file name reaches: through the batch's listing while one is open.
    std::filesystem::path ResolveLocked(const std::wstring& path);

    std::unique_ptr<CSQLVersionLog> versionLog_;
    SysVariableTable sysVariables_;
    std::wstring baseStyleSheet_;
    // Any thread may write while a build's batch is open.
    std::mutex batchLock_;
    std::unique_ptr<os::PendingFileBatch> batch_;
    std::unique_ptr<os::FolderListing> listing_;
};

inline CSiteServices& SiteServices()
{
    return ServicesOf<CSiteServices>();
}
