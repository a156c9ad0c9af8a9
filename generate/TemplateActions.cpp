/*
 * Registers a page as a template of the project and exports a template as a package file.
 * Registration writes the preview, enters the record, then writes the project and the page, with a
 * ProjectRollback undoing the steps done so far unless Commit is reached. Export checks its
 * inputs, renames the class in the server code, gathers the files and records the page depends on,
 * fills a work folder and has it packed into the Export folder. Both stop at the first failure and
 * return its outcome with the text to show.
 */
#include "generate/TemplateActions.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "dynamic/PackageChecks.h"
#include "dynamic/PackageFolder.h"
#include "generate/CLanBaseWrite.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CConfigStore.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "store/CTemplateRecord.h"
#include "store/ProjectRollback.h"

namespace {

const wchar_t kSaved[] = L"保存模板成功！";
const wchar_t kWriteFailed[] = L"无法写入文件：";
const wchar_t kNoPageFile[] = L"文件不存在：";
const wchar_t kNoPreview[] = L"图片文件不存在：";
const wchar_t kNoCode[] = L"模板代码文件不存在：";
const wchar_t kUnreadableCode[] = L"无法读取模板代码文件：";
const wchar_t kNoClassName[] = L"无效模板代码文件，无法找到对应的模板名称：";
const wchar_t kExportFailed[] = L"导出文件失败！";
const wchar_t kClassSuffix[] = L"TemplatePage";
const wchar_t kPageExtension[] = L".tqel";
const wchar_t kPackageExtension[] = L".exmqel";
const wchar_t kExportFolder[] = L"Export";
const wchar_t kSiteFolder[] = L"HTML";
// Counts the characters of kPageExtension, dot included, so the two must change together.
constexpr size_t kPageExtensionLength = 5;

TemplateResult Refused(TemplateOutcome outcome, const std::wstring& message)
{
    return {outcome, message, false};
}

// ---- Registration -------------------------------------------------------

// The template's entry as it was before a registration changed it.
struct EntryBefore {
    // When false, PutBackEntry removes the whole record and does not look at name and key.
    bool existed = false;
    std::wstring name;
    std::wstring key;
};

// Finds or makes the record under the registration's key and notes its old name and key before
// overwriting them. Only a new record is given the registration's page; one that existed keeps the
// page data it has.
CTemplateRecord& EnterTemplate(CProjectModel& project, const TemplateRegistration& registration, EntryBefore& before)
{
    CTemplateRecord* record = project.FindTemplate(registration.key);
    before.existed = record != nullptr;
    if (!record) {
        auto made = std::make_unique<CTemplateRecord>();
        made->pageData = registration.page;
        // The pointer is taken before the move, which leaves the unique_ptr empty; the project
        // owns the record from then on.
        record = made.get();
        project.SetTemplate(registration.key, std::move(made));
    }
    before.name = record->name;
    before.key = record->key;
    record->name = CutAtFirstDot(registration.name);
    record->key = registration.key;
    return *record;
}

// Undoes EnterTemplate. An entry that existed before must still be in the project under the same
// key when this runs.
void PutBackEntry(CProjectModel& project, const std::wstring& key, const EntryBefore& before)
{
    if (!before.existed) {
        project.RemoveTemplate(key);
        return;
    }
    CTemplateRecord& record = *project.FindTemplate(key);
    record.name = before.name;
    record.key = before.key;
}

// The caller's PNG bytes go to disk as they are, not encoded again from the decoded picture; the
// view only borrows them for the length of the call.
bool WritePreview(const std::wstring& path, const std::vector<std::uint8_t>& png)
{
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    return os::WriteFileAtomic(os::ResolveWinPath(path), bytes);
}

// The project file when the template is new to it, then the page file,
// last: a saved page hands its pending changes to the project, which could
// not be taken back.
TemplateOutcome WriteProjectAndPage(CProjectModel& project, CPageLoader& pageSaver, bool isNew)
{
    // For a template that is not new the project write is skipped, and the page file alone decides
    // the outcome.
    if (isNew && !CProjectSerializer().WriteProject(project))
        return TemplateOutcome::ProjectNotSaved;
    if (!pageSaver.SavePage())
        return TemplateOutcome::PageNotSaved;
    return TemplateOutcome::Done;
}

// ---- Export -------------------------------------------------------------

// The page file's path with its 3-letter extension replaced by "png".
std::wstring PreviewPath(const std::wstring& pagePath)
{
    // Four characters are cut and the dot stays: "List.tqel" becomes "List." and then "List.png".
    // A path of fewer than four characters gives an empty string.
    return pagePath.size() < 4 ? std::wstring() : pagePath.substr(0, pagePath.size() - 4) + L"png";
}

void AddTrimmed(std::vector<std::wstring>& files, const std::vector<std::wstring>& paths)
{
    // The leading slash goes because the paths are copied relative to the site folder:
    // "/css/a.css" is listed as "css/a.css".
    for (const std::wstring& path : paths)
        files.push_back(TrimChars(path, L"/"));
}

void AddKnownSource(const CProjectModel& project, const std::wstring& name, TemplateRecords& records)
{
    // A name the project does not know is skipped without an error. Records are stored by name, so
    // a source used by several elements is packed and counted once.
    const auto found = project.GetTables().find(name);
    if (found != project.GetTables().end())
        records.dataSources[name] = found->second;
}

void AddKnownEvent(const CProjectModel& project, const std::wstring& name, TemplateRecords& records)
{
    const auto found = project.serverEvents.find(name);
    if (found != project.serverEvents.end())
        records.events[name] = found->second;
}

// The component's class name the writer gives the page: "Plugins<name>_<id>".
std::wstring ComponentClassName(CLanBaseWrite& writer, CPageData& page)
{
    // The writer names a component page by its id, which it upper-cases in
    // place: the page keeps its own.
    const std::wstring guid = page.guid;
    // The flag is raised only around the name request, so the page is not left marked as a
    // component page.
    page.componentPage = true;
    const std::wstring name = writer.GetPageClassName(page);
    page.componentPage = false;
    page.guid = guid;
    return name;
}

// The template's server code with its class renamed to the component's.
TemplateResult ReadComponentCode(const CProjectModel& project, CPageData& page, std::wstring& code)
{
    const std::unique_ptr<CLanBaseWrite> writer = CLanBaseWrite::Create(&project);
    writer->BeginPage(&page);
    const std::wstring path = writer->WriteTemplatePageFile();
    if (path.empty() || !PathExists(path))
        return Refused(TemplateOutcome::NoCode, kNoCode + path);
    if (!ReadUtf8File(path, code))
        return Refused(TemplateOutcome::UnreadableCode, kUnreadableCode + path);
    const std::wstring oldName = writer->PathToClassName(page.filePath) + kClassSuffix;
    // Checked before replacing, since a replacement that finds nothing would leave the old class
    // name in the package without any sign of it.
    if (code.find(oldName) == std::wstring::npos)
        return Refused(TemplateOutcome::NoClassName, kNoClassName + path);
    // The suffix is part of the searched text, so the page's class name standing alone elsewhere
    // in the code is left as it is.
    ReplaceAll(code, oldName, ComponentClassName(*writer, page) + kClassSuffix);
    return {};
}

// The choices with what the page itself uses added, the description cut.
TemplatePackageChoices WithPageDependencies(const CProjectModel& project, const CPageData& page,
                                            const CElementList& roots, const TemplatePackageChoices& choices)
{
    // Works on a copy: the caller's choices stay as they were, and what the page uses is added to
    // what the user picked.
    TemplatePackageChoices contents = choices;
    contents.description = choices.description.substr(0, std::min(choices.description.size(), kMaxTemplateDescription));
    CollectElementDependencies(project, roots, contents.files, contents.records);
    AddTrimmed(contents.files, page.referencedFiles);
    if (page.scriptEvent) {
        AddTrimmed(contents.files, page.scriptEvent->stylesheets);
        AddTrimmed(contents.files, page.scriptEvent->scripts);
    }
    CollectPageDependencies(project, page, contents.records);
    return contents;
}

bool WriteInfoFile(const std::wstring& path, const CProjectModel& project, const CPageData& page,
                   const TemplatePackageChoices& contents)
{
    CRecordFile file(path, false);
    CRecord record(file);
    // The counts come from the same two collections that are written below, so they agree with
    // what follows in the file.
    record.SetInt(L"eC", std::int32_t(contents.records.events.size()))
        .SetInt(L"tC", std::int32_t(contents.records.dataSources.size()))
        .SetString(L"n", page.name)
        .SetString(L"t", page.title)
        .SetString(L"g", page.guid)
        .SetFloat(L"ver", contents.version)
        .SetString(L"desc", contents.description)
        .SetString(L"au", StoreServices().GetConfig().authorName)
        .SetInt(L"sv", project.kind);
    CProjectSerializer serializer;
    serializer.WriteDbTables(record, contents.records.dataSources);
    // The tables are written through the record and so come before its commit; the events go to
    // the file itself after it.
    record.Commit();
    serializer.WriteAjaxMethods(file, contents.records.events);
    return file.Save();
}

bool CopyInto(const std::wstring& source, const std::wstring& target)
{
    return os::CopyFileOver(os::ResolveWinPath(source), os::ResolveWinPath(target));
}

// Everything the package holds, in the work folder.
bool FillWorkFolder(const CProjectModel& project, const CPageData& page, const std::wstring& code,
                    const TemplatePackageChoices& contents, const std::wstring& work)
{
    // "List.tqel" gives the base "List". This relies on ExportTemplatePackage having checked the
    // name against the page extension.
    const std::wstring base = work + L"\\" + page.name.substr(0, page.name.size() - kPageExtensionLength);
    // The page goes in as its file stands on disk, so changes in memory that were not saved are
    // not in the package.
    if (!WriteUtf8File(work + L"\\tmp.code", code, false) || !CopyInto(PreviewPath(page.filePath), base + L".png") ||
        !CopyInto(page.filePath, base + kPageExtension))
        return false;
    ListedFileCopy copy;
    CopyListedFiles(project.JoinProjectPath(kSiteFolder, false), contents.files, work, copy);
    // The info file is written last, and only when no listed file failed to copy.
    return copy.failedTarget.empty() && WriteInfoFile(work + L"\\info.b", project, page, contents);
}

// Removes a folder this export made when nothing is left in it.
void RemoveIfEmpty(const std::wstring& folder)
{
    std::error_code ignored;
    // remove takes a directory only when it is empty, so a folder that holds other packages stays;
    // the error this gives is dropped on purpose.
    std::filesystem::remove(os::ResolveWinPath(folder), ignored);
}

}

// These are the refusals ReadComponentCode can return; a new one added there belongs here too.
bool IsTemplateCodeOutcome(TemplateOutcome outcome)
{
    return outcome == TemplateOutcome::NoCode || outcome == TemplateOutcome::UnreadableCode ||
           outcome == TemplateOutcome::NoClassName;
}

TemplateResult RegisterTemplatePage(CProjectModel& project, CPageLoader& pageSaver,
                                    const TemplateRegistration& registration)
{
    const std::wstring previewPath = GetPluginPngPath(project.folder, registration.key);
    // Decoding comes before any write, so bytes that are not a picture are refused with the disk
    // and the project untouched.
    auto picture = std::make_unique<gfx::Bitmap>(
        gfx::ImageFile::Decode(registration.previewPng.data(), registration.previewPng.size()));
    if (!picture->IsValid())
        return Refused(TemplateOutcome::PreviewNotSaved, kWriteFailed + previewPath);
    ProjectRollback rollback(project);
    // An old preview that cannot be read is only a picture: it is replaced
    // all the same.
    rollback.KeepFile(previewPath);
    if (!WritePreview(previewPath, registration.previewPng))
        return Refused(TemplateOutcome::PreviewNotSaved, kWriteFailed + previewPath);
    EntryBefore before;
    CTemplateRecord& record = EnterTemplate(project, registration, before);
    // The lambda holds copies because before is declared after rollback and is destroyed first,
    // while the undo runs when rollback goes out of scope.
    rollback.OnFailure([&project, key = registration.key, before] { PutBackEntry(project, key, before); });
    // A template without a preview is new to the project file's list, whose
    // file goes back when the page cannot be written after it.
    const bool isNew = !record.thumbnail;
    // The project file must be kept before WriteProjectAndPage overwrites it; when the template is
    // not new that file is not written and needs no copy.
    if (isNew)
        rollback.KeepFile(project.projectFilePath);
    const TemplateOutcome written = WriteProjectAndPage(project, pageSaver, isNew);
    if (written != TemplateOutcome::Done)
        return Refused(written, {});
    rollback.Commit();
    // Set only after the commit, so a registration that failed leaves the record without a
    // thumbnail and the next attempt counts as new again.
    record.thumbnail = std::move(picture);
    return {TemplateOutcome::Done, kSaved, !isNew};
}

void CollectElementDependencies(const CProjectModel& project, const CElementList& elements,
                                std::vector<std::wstring>& files, TemplateRecords& records)
{
    // Walks the tree depth first, an element before its children. Files are appended in the order
    // met and may repeat, while records are kept once per name.
    for (const CElemeBaseAttrModel* element : elements) {
        if (element->kind == ElemeKind::Image && element->imageAttr)
            files.push_back(TrimChars(element->imageAttr->path, L"/"));
        if (element->style && !element->style->backgroundImage.empty())
            files.push_back(TrimChars(element->style->backgroundImage, L"/"));
        for (const auto& [name, event] : element->jsEvents) {
            AddTrimmed(files, event.stylesheets);
            AddTrimmed(files, event.scripts);
        }
        if (element->dataBinding)
            AddKnownSource(project, element->dataBinding->script.tableName, records);
        for (const EventPropertyRecord& reference : element->eventProperties)
            AddKnownEvent(project, reference.name, records);
        CollectElementDependencies(project, element->children, files, records);
    }
}

void CollectPageDependencies(const CProjectModel& project, const CPageData& page, TemplateRecords& records)
{
    for (const EventPropertyRecord& reference : page.eventProperties1)
        AddKnownEvent(project, reference.name, records);
    for (const CDataSourceBinding& binding : page.dataLists)
        AddKnownSource(project, binding.script.tableName, records);
}

// The page is not const because its id and component flag change for a moment while the class name
// is made, and its description is set at the end.
TemplateResult ExportTemplatePackage(const CProjectModel& project, CPageData& page, const CElementList& roots,
                                     const TemplatePackageChoices& choices)
{
    // The name and the id name files in the package and the Export folder.
    if (!IsPlainPackageName(page.name, kPageExtension) || !IsPackageId(page.guid))
        return Refused(TemplateOutcome::NotWritten, kExportFailed);
    if (!PathExists(page.filePath))
        return Refused(TemplateOutcome::NoPageFile, kNoPageFile + page.filePath);
    const std::wstring preview = PreviewPath(page.filePath);
    if (!PathExists(preview))
        return Refused(TemplateOutcome::NoPreview, kNoPreview + preview);
    std::wstring code;
    if (TemplateResult refused = ReadComponentCode(project, page, code); refused.outcome != TemplateOutcome::Done)
        return refused;
    const TemplatePackageChoices contents = WithPageDependencies(project, page, roots, choices);

    const std::wstring exportFolder = project.JoinProjectPath(kExportFolder, false);
    // Noted before the work folder is made, so that a failed export removes the Export folder only
    // if it was not there before.
    const bool hadExportFolder = PathExists(exportFolder);
    const std::wstring work = MakeExportWorkFolder(project, page.guid);
    const bool filled = !work.empty() && FillWorkFolder(project, page, code, contents, work);
    // A partly filled folder is deleted here, because the test below then skips PackWorkFolder,
    // which would otherwise remove it.
    if (!filled && !work.empty())
        DeleteFolder(work);
    // Packing takes the work folder away whatever comes of it.
    const std::wstring package = exportFolder + L"\\" + page.guid + kPackageExtension;
    if (!filled || !PackWorkFolder(work, package, page.guid)) {
        if (!hadExportFolder)
            RemoveIfEmpty(exportFolder);
        return Refused(TemplateOutcome::NotWritten, kExportFailed);
    }
    // The page takes the shortened description only once the package is written; a refused export
    // leaves the old one.
    page.description = contents.description;
    return {};
}
