/*
 * Exports a library JavaScript event with its site files as a package, and imports such a package
 * into a project. Export gathers the listed files and the info file in a work folder and packs
 * that folder. Import goes the other way through a CPackageStage: it unpacks, reads the info file,
 * compares ids and asks about differing files, and only then copies into the site and changes the
 * library. From the first copy on, a ProjectRollback records what changes, so a failure can be
 * undone. Failures come back as an Outcome whose message the caller shows.
 */
#include "dynamic/CScriptEventPackage.h"

#include "dynamic/CPackageStage.h"
#include "dynamic/HeldPrompts.h"
#include "dynamic/PackageChecks.h"
#include "dynamic/PackageFolder.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/DateHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "store/FileFailure.h"
#include "store/ProjectRollback.h"

#include <map>
#include <optional>

namespace {

const wchar_t kExported[] = L"导出JavaScript事件成功！";
const wchar_t kExportFailed[] = L"导出文件失败！";
const wchar_t kImported[] = L"导入JavaScript事件成功！";
const wchar_t kNotPackage[] = L"无效JavaScript组件！";
const wchar_t kCopyFailed[] = L"无法复制文件到：";
const wchar_t kNotSaved[] = L"无法保存项目文件，JavaScript事件没有导入！";
const wchar_t kInfoFile[] = L"info.b";
const wchar_t kTimeKey[] = L"time";
const wchar_t kPackageExtension[] = L".exjqel";
const wchar_t kAskReplace[] = L"导入将替换网站中以下内容不同的文件：\n%s\n是否替换？";

// The user's own copies of listed files are replaced only when they agree.
bool MayReplace(const std::vector<std::wstring>& differing)
{
    // With no differing file there is nothing to agree to, so the import goes on without a
    // question.
    if (differing.empty())
        return true;
    std::wstring list;
    for (const std::wstring& file : differing)
        list += (list.empty() ? L"" : L"\n") + ToForwardSlashes(file);
    std::wstring text = kAskReplace;
    // Only the first marker is replaced, so a file name that happens to contain the same two
    // characters stays as it is.
    text.replace(text.find(L"%s"), 2, list);
    return os::AskUser({text, L"", os::kPromptYesNo | os::kPromptIconQuestion, os::PromptStyle::Toolkit}) ==
           os::PromptAnswer::Yes;
}

std::vector<std::wstring> ListedFiles(const ScriptEventRecord& event)
{
    // The three lists are joined in a fixed order, stylesheets, scripts, images, and a file named
    // in two of them appears twice.
    std::vector<std::wstring> files = event.stylesheets;
    files.insert(files.end(), event.scripts.begin(), event.scripts.end());
    files.insert(files.end(), event.images.begin(), event.images.end());
    return files;
}

std::wstring SiteFolder(const CProjectModel& project)
{
    return project.JoinProjectPath(L"HTML", false);
}

}

void CScriptEventPackage::CopyReferencedFiles(const CProjectModel& project, const ScriptEventRecord& event,
                                              const std::wstring& workFolder)
{
    ListedFileCopy copy;
    CopyListedFiles(SiteFolder(project), ListedFiles(event), workFolder, copy);
}

bool CScriptEventPackage::WriteInfoFile(const std::wstring& path, const ScriptEventRecord& event)
{
    CRecordFile file(path, false);
    // The time must be committed before the event is written, because ReadInfoFile reads the two
    // records in this same order.
    CRecord(file).SetString(kTimeKey, FormatNowDateTime()).Commit();
    CProjectSerializer().WriteJsEvent(file, event);
    return file.Save();
}

bool CScriptEventPackage::ReadInfoFile(const std::wstring& path, ScriptEventRecord& event)
{
    const HeldPrompts held;
    CRecordFile file(path, true);
    std::wstring time;
    CRecord(file).GetString(kTimeKey, time);
    // A file that ends after the time record holds no event and counts as damaged.
    if (!file.ExpectRecord())
        return false;
    CProjectLoader().ReadJsEvent(file, event);
    if (file.HasError())
        return false;
    // Set after ReadJsEvent, so the export time wins over any time the event record brought, and
    // only once the whole file has been read without error.
    event.time = time;
    return true;
}

CScriptEventPackage::Outcome CScriptEventPackage::Export(const CProjectModel& project, const ScriptEventRecord& event)
{
    // The lower-case id names the work folder, the package file and the header alike, which keeps
    // the three in step whatever the case in the event.
    const std::wstring id = LowerCaseAZ(event.identifier);
    const std::wstring work = MakeExportWorkFolder(project, id);
    if (work.empty())
        return {false, kExportFailed};
    CopyReferencedFiles(project, event, work);
    // The work folder is of no use without its info file, so it is deleted here before the failure
    // is reported.
    if (!WriteInfoFile(work + L"\\" + kInfoFile, event)) {
        DeleteFolder(work);
        return {false, kExportFailed};
    }
    const std::wstring package = project.JoinProjectPath(L"Export", false) + L"\\" + id + kPackageExtension;
    if (!PackWorkFolder(work, package, id))
        return {false, kExportFailed};
    return {true, kExported};
}

std::optional<CScriptEventPackage::Outcome> CScriptEventPackage::ExtractPackage(CPackageStage& stage,
                                                                              const std::wstring& packagePath)
{
    // Every result but Unpacked returns a message from its own case; Unpacked leaves the switch
    // and gives nullopt, which callers test as "go on".
    switch (stage.Unpack(packagePath)) {
    case PackageUnpack::NotPackage: return Outcome{false, kNotPackage};
    case PackageUnpack::Damaged: return Outcome{false, DamagedFileText(PathForDisplay(packagePath)), true};
    case PackageUnpack::DiskRefused:
        return Outcome{false, FileFailureText(FileTask::Import, stage.DiskError(), PathForDisplay(packagePath)), true};
    case PackageUnpack::Unpacked: break;
    }
    return std::nullopt;
}

CScriptEventPackage::Outcome CScriptEventPackage::Import(CProjectModel& project, const std::wstring& packagePath)
{
    // Unpacked and read in a stage of its own: nothing of the component
    // store, whose folders are named by the same public ids, is touched.
    CPackageStage stage;
    if (std::optional<Outcome> refused = ExtractPackage(stage, packagePath))
        return *refused;
    // A package without its info file, or with one that cannot be read, is
    // damaged; the stage's own paths mean nothing to the user.
    const std::wstring info = stage.Folder() + L"\\" + kInfoFile;
    ScriptEventRecord event;
    if (!PathExists(info) || !ReadInfoFile(info, event))
        return {false, DamagedFileText(PathForDisplay(packagePath)), true};
    // The id names the library entry: it must be the package's own.
    if (!IsSamePackageId(event.identifier, stage.Id()))
        return {false, kNotPackage};
    // Asked while nothing has changed yet, so a no needs no undoing; the empty message tells the
    // caller to stay silent.
    if (!MayReplace(ListedFilesThatDiffer(stage.Folder(), ListedFiles(event), SiteFolder(project), true)))
        return {false, L""};
    // An import the project file does not keep did not happen: the library
    // and the site go back to what the file still describes.
    ProjectRollback rollback(project);
    ListedFileCopy copy;
    copy.carriedKindsOnly = true;
    // The copy reports to the rollback, so site files it replaces or adds can be put back when a
    // later step fails.
    copy.rollback = &rollback;
    CopyListedFiles(stage.Folder(), ListedFiles(event), SiteFolder(project), copy);
    // Leaving here ends the rollback's life before WriteProject has succeeded, and the site
    // returns to its earlier state.
    if (!copy.failedTarget.empty())
        return {false, kCopyFailed + copy.failedTarget};
    event.origin = EventOrigin::Imported;
    // Cleared only after the copy, which still needs the list to bring the image files into the
    // site.
    event.images.clear();
    // The library must be handed to the rollback before SetJsEvent changes it; kept afterwards,
    // the state to go back to would already hold the new event.
    rollback.Keep(project.GetJsEvents());
    project.SetJsEvent(event);
    if (!rollback.WriteProject())
        return {false, kNotSaved};
    return {true, kImported};
}
