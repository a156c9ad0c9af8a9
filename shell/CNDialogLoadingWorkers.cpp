// The three jobs of the loading dialog, run on their own thread, and the
// file and table helpers they share.
#include "shell/CNDialogLoading.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "dynamic/DataFieldTypes.h"
#include "dynamic/ProjectDatabase.h"
#include "generate/CLanBaseWrite.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/ClockHelpers.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "packwell/CZipUtils.h"
#include "platform/os/ClockWait.h"
#include "platform/os/FileSystem.h"
#include "platform/os/StaleTempFiles.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CIISExpressHost.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "storelink/CDataSQL.h"
#include "storelink/SQLTableField.h"

namespace {

const wchar_t kInvalidFileText[] = L"无效文件";
const wchar_t kScriptUnreadableText[] = L"读取脚本文件失败";
const wchar_t kDefaultFontName[] = L"宋体";
constexpr int kDefaultFontSize = 12;

using SqlPtr = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;

SqlPtr MakeConnection(int projectKind)
{
    return SqlPtr(CDataSQL::GetInstance(ProjectKindToSQLType(projectKind)), &CDataSQL::DeleteSQL);
}

// Every exit of a worker goes through here: the record travels with the
// result, and the dialog frees both. Success comes after a progress message
// and the pause that lets the user see the box at all.
void PostResult(CNDialogLoading::WorkerRecord* record, bool succeeded)
{
    const os::HWND dialog = record->dialog;
    auto* result = new CNDialogLoading::WorkerResult{record};
    if (succeeded) {
        // Sent, not posted: the pause counts from when the box has it.
        os::SendMessage(dialog, CNDialogLoading::kMsgWorkerResult, CNDialogLoading::kProgress, 0);
        os::WaitOnClock(CNDialogLoading::kSuccessDelayMs);
    }
    const os::WPARAM code = succeeded ? CNDialogLoading::kSucceeded : CNDialogLoading::kFailed;
    if (!os::PostMessage(dialog, CNDialogLoading::kMsgWorkerResult, code, reinterpret_cast<os::LPARAM>(result))) {
        delete result;
        delete record;
    }
}

void Fail(CNDialogLoading::WorkerRecord* record, const std::wstring& message)
{
    record->message = message;
    PostResult(record, false);
}

// The connection check of a server project; empty when it connected.
std::wstring CheckConnection(const CProjectModel& project)
{
    SqlPtr sql = MakeConnection(project.kind);
    const CDBConnectInfo& c = project.connection;
    sql->Connection(c.server, c.databaseName, c.user, c.password, 1);
    return sql->GetErrorMsg(L"");
}

// The names directly in a folder.
std::set<std::wstring> EntriesOf(const std::filesystem::path& folder)
{
    std::set<std::wstring> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().wstring());
    return names;
}

std::wstring LayOutServerSideSteps(CProjectModel& project, int language, bool connected);

// A save that was killed half-way leaves its temporary file beside its
// target; none may stay, above all in the published site. Only the
// project's own folders are walked: a project file may sit in a large one.
void RemoveLeftoverTempFiles(const std::wstring& folder)
{
    os::RemoveStaleTempFilesIn(os::ResolveWinPath(folder));
    for (const wchar_t* sub : {L"\\BIN", L"\\Cache", L"\\HTML"})
        os::RemoveStaleTempFilesBelow(os::ResolveWinPath(folder + sub));
}

// Copies the language's skeleton archive into HTML, writes the database
// configuration, reads the script, unpacks the archive and, when connected,
// runs the script. Empty when all of it worked. A failure takes back what
// these steps put into HTML, so no half-made site is left behind.
std::wstring LayOutServerSide(CProjectModel& project, int language, bool connected)
{
    const std::filesystem::path html = os::ResolveWinPath(project.folder + L"\\HTML");
    const std::set<std::wstring> before = EntriesOf(html);
    const std::wstring error = LayOutServerSideSteps(project, language, connected);
    if (error.empty())
        return error;
    for (const std::wstring& name : EntriesOf(html)) {
        if (before.count(name))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(html / name, ignored);
    }
    return error;
}

std::wstring LayOutServerSideSteps(CProjectModel& project, int language, bool connected)
{
    CTAVROSoftApp& app = TheApp();
    const std::wstring zipName = fmt::format(L"Lan{}.zip", language);
    CNDialogLoading::CopyShippedFile(L"Data\\" + zipName, L"\\HTML\\" + zipName, project.folder);
    std::wstring archive = fmt::format(L"{}\\HTML\\{}", project.folder, zipName);
    if (!PathExists(archive))
        return L"复制文件" + zipName + L"失败";

    std::wstring error;
    CLanBaseWrite::Create(&project)->WriteDbConfig(error, &project);
    if (!error.empty())
        return error;

    bool present = false;
    const std::wstring scriptPath = app.EnsureDataFile(fmt::format(L"data\\sqlscript\\{}.sql", language), present);
    std::wstring script;
    if (!present || !ReadUtf8File(scriptPath, script))
        return kScriptUnreadableText;

    // The zip library takes file-system paths. The skeleton is ours and
    // written for a case-sensitive server: it holds both spellings the
    // generated pages require.
    CZipUtils::Limits limits;
    limits.foldLetterCase = false;
    auto zip = std::make_unique<CZipUtils>(limits);
    std::wstring archiveFile = os::ResolveWinPath(archive).wstring();
    std::wstring target = os::ResolveWinPath(project.folder + L"\\HTML").wstring();
    // A project without its server files would only fail later, and less
    // clearly.
    const int unpacked = zip->Zip_UnPackFiles(archiveFile, target, "");
    std::error_code ignored;
    std::filesystem::remove(archiveFile, ignored);
    if (!unpacked)
        return L"解压文件" + zipName + L"失败";
    // Without a connection the script waits for the data source's
    // initialisation in 数据连接配置.
    if (!connected)
        return L"";

    SqlPtr sql = MakeConnection(project.kind);
    const CDBConnectInfo& c = project.connection;
    sql->Connection(c.server, c.databaseName, c.user, c.password, 0);
    sql->ExecSQL(script);
    return sql->GetErrorMsg(L"");
}

}

void CNDialogLoading::LoadBaseStylesheet()
{
    TheApp().GetBaseStyleSheet();
}

void CNDialogLoading::CopyShippedFile(const std::wstring& source, const std::wstring& target,
                                      const std::wstring& folder)
{
    const std::wstring shipped = GetAppFilePath(source);
    if (!PathExists(shipped))
        return;
    const std::wstring destination = folder + target;
    if (PathExists(destination))
        return;
    os::CopyFileOver(os::ResolveWinPath(shipped), os::ResolveWinPath(destination));
}

void CNDialogLoading::RunWorker(void (*worker)(WorkerRecord*), const std::wstring& failure, WorkerRecord* record)
{
    CTAVROSoftApp& app = TheApp();
    const CProjectModel* before = app.GetCurrentProject();
    // A worker that throws has not posted its result: the failure is it.
    const std::wstring sentence = os::FailureOf(failure, [&] { worker(record); });
    if (sentence.empty())
        return;
    // A project opened as far as being current is not left half open.
    if (record->openRequest && app.GetCurrentProject() != before)
        app.SetCurrentProject(nullptr);
    Fail(record, sentence);
}

void CNDialogLoading::OpenProjectThread(WorkerRecord* record)
{
    CTAVROSoftApp& app = TheApp();
    app.SetProjectReady(false);
    const CProjectOpenRequest& request = *record->openRequest;
    auto model = std::make_unique<CProjectModel>();
    model->projectFilePath = request.path;
    const std::wstring folder = GetParentFolder(request.path);
    if (!CProjectLoader().ReadProject(*model, folder)) {
        // Named with its path, so the user knows which file failed.
        Fail(record, std::wstring(kInvalidFileText) + L"：" + PathForDisplay(request.path));
        return;
    }
    if (model->defaultFont.size == -1)
        model->defaultFont.size = kDefaultFontSize;
    if (model->defaultFont.family.empty())
        model->defaultFont.family = kDefaultFontName;
    model->folder = folder;
    RemoveLeftoverTempFiles(folder);
    if (GetServerLangOfProjectKind(model->kind) != 0 && request.connect == 1) {
        const std::wstring error = CheckConnection(*model);
        if (!error.empty()) {
            Fail(record, error);
            return;
        }
    }
    model->projectFileName = request.fileName;
    app.SetCurrentProject(std::move(model));
    app.LockCurrentProject();
    CPageLoader().LoadTemplateCache();
    CIISExpressHost().StartSite();
    PostResult(record, true);
}

void CNDialogLoading::CreateProjectThread(WorkerRecord* record)
{
    CTAVROSoftApp& app = TheApp();
    CProjectModel& project = *record->newProject;
    const int language = GetServerLangOfProjectKind(project.kind);
    if (language != 0) {
        const std::wstring error = LayOutServerSide(project, language, record->connected);
        if (!error.empty()) {
            Fail(record, error);
            return;
        }
    }
    CopyShippedFile(L"Data\\jquery.min.js", L"\\HTML\\scripts\\jquery.min.js", project.folder);
    CopyShippedFile(L"Data\\default.png", L"\\HTML\\images\\default.png", project.folder);
    app.SetCurrentProject(std::unique_ptr<CProjectModel>(&project));
    app.LockCurrentProject();
    CIISExpressHost().StartSite();
    CProjectSerializer().WriteProject(*app.GetCurrentProject());
    PostResult(record, true);
}

void CNDialogLoading::UpgradeDatabaseThread(WorkerRecord* record)
{
    CTAVROSoftApp& app = TheApp();
    CProjectModel* project = app.GetCurrentProject();
    if (!project) {
        Fail(record, L"");
        return;
    }
    const int language = GetServerLangOfProjectKind(project->kind);
    const std::wstring scriptPath = GetAppFilePath(L"data\\sqlscript") + fmt::format(L"\\{}.sql", language);
    std::wstring script;
    if (!ReadUtf8File(scriptPath, script)) {
        Fail(record, kScriptUnreadableText);
        return;
    }
    SqlPtr sql = MakeConnection(project->kind);
    const CDBConnectInfo& c = *record->connection;
    sql->Connection(c.server, c.databaseName, c.user, c.password, 0);
    sql->ExecSQL(script);
    std::wstring message = sql->GetErrorMsg(L"");
    if (message.empty()) {
        sql->UpdateVersion(TimeNow(nullptr));
        message = sql->GetErrorMsg(L"");
    }
    if (!message.empty()) {
        Fail(record, message);
        return;
    }
    for (const auto& [name, table] : project->GetTables()) {
        std::vector<SQLTableField> columns;
        BuildTableFields(table, columns);
        std::wstring statements;
        sql->CreateTable(name, columns, statements);
        const std::wstring error = sql->GetErrorMsg(L"");
        if (!error.empty()) {
            Fail(record, error);
            return;
        }
    }
    CLanBaseWrite::Create(project)->CreateVersionSqlFolder();
    PostResult(record, true);
}
