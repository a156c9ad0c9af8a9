/*
 * Takes a component from its plugin entry to a record held by the project. LoadComponent checks
 * the project kind, reads the page and sets up the rollback; Install then checks the package,
 * merges events and data sources, writes the template code, registers the bindings and saves. The
 * installer collects the renames made while merging, and the template code and event references
 * are adjusted from them, so both merges must come before those steps.
 */
#include "generate/ComponentLoad.h"

#include <memory>

#include "dynamic/ComponentInstaller.h"
#include "dynamic/ComponentStore.h"
#include "generate/CLanBaseWrite.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "store/PluginEntry.h"
#include "store/ProjectRollback.h"

namespace {

const wchar_t kOtherKind[] = L"当前项目的类型与选择的组件模板类型不一样，不能载入！";
const wchar_t kNotLoaded[] = L"无法导入组件！";
const wchar_t kFileMissing[] = L"无法找到文件到：";
const wchar_t kCopyFailed[] = L"无法复制文件夹到：";
// Bindings a component brings are registered under this prefix.
const wchar_t kBindingPrefix[] = L"PLUGINS";
// An entry with this kind fits every project.
constexpr int kAnyKind = 0;

ComponentLoadResult NotLoaded()
{
    return {ComponentLoadOutcome::NotLoaded, kNotLoaded};
}

// Each reference is looked up once, so with renames A to B and B to C, a reference to A ends as B,
// not C.
void RenameReferences(std::vector<EventPropertyRecord>& references, const RenameMap& renames)
{
    for (EventPropertyRecord& reference : references)
        if (const auto renamed = renames.find(reference.name); renamed != renames.end())
            reference.name = renamed->second;
}

// The component's files and contents, checked before anything is copied or
// merged; then its site files copied.
ComponentLoadResult PrepareComponent(CProjectModel& project, const CTemplateRecord& record, DataSourceMap& sources,
                                     ServerEventMap& events)
{
    const std::wstring folder = GetParentFolder(record.pageData->filePath);
    for (const wchar_t* file : {L"tmp.code", L"info.b"}) {
        const std::wstring path = folder + L"\\" + file;
        if (!PathExists(path))
            return {ComponentLoadOutcome::FileMissing, kFileMissing + PathForDisplay(path)};
    }
    // Fills the maps that Install merges later; the contents are checked only if they could be
    // read.
    if (!ReadPackageContents(folder + L"\\info.b", sources, events) || !CheckPackageContents(sources, events))
        return NotLoaded();
    std::wstring failed;
    if (!CopyResourceFolders(folder, project.JoinProjectPath(L"HTML", true), failed))
        return {ComponentLoadOutcome::CopyFailed, kCopyFailed + PathForDisplay(failed)};
    return {};
}

void InstallTemplateCode(CLanBaseWrite& writer, const CProjectModel& project, const std::wstring& componentFolder,
                         const CComponentInstaller& installer)
{
    const std::wstring target = writer.WriteTemplatePageFile();
    // With no target file there is no template code to install, and the load goes on.
    if (target.empty())
        return;
    // The site's code folders may not have been generated yet.
    const std::wstring folder = target.substr(0, target.rfind(L'\\'));
    // The separator keeps a sibling such as "C:\site2" from passing as part of "C:\site". For the
    // target folder "C:\site\App\Code", the part handed on is "App\Code", the extra 1 skipping the
    // separator.
    if (StartsWith(folder, project.folder + L"\\", true))
        EnsureFolderPath(project.folder, folder.substr(project.folder.size() + 1));
    std::wstring code;
    ReadUtf8File(componentFolder + L"\\tmp.code", code);
    // The code names the data sources' and the events' classes: renamed
    // ones are followed.
    writer.GetClassRefName(code, installer.DataSourceRenames(), installer.ClassRenames());
    WriteUtf8File(target, code, false);
}

void RegisterElementBindings(CProjectModel& project, const CElementList& elements, const RenameMap& eventRenames)
{
    for (CElemeBaseAttrModel* element : elements) {
        if (element->dataBinding) {
            // The sample rows are dropped from a copy, so the element in the record keeps its own.
            CDataSourceBinding copy = *element->dataBinding;
            copy.sampleRows.clear();
            project.dataLists[kBindingPrefix + element->GetId()] = copy;
        }
        // Renames in the record's own elements, which the project keeps; the recursion below does
        // the same for children at any depth.
        RenameReferences(element->eventProperties, eventRenames);
        RegisterElementBindings(project, element->children, eventRenames);
    }
}

void RegisterBindings(CProjectModel& project, CTemplateRecord& record, const RenameMap& eventRenames)
{
    CPageData& page = *record.pageData;
    for (const CDataSourceBinding& binding : page.dataLists) {
        // Bindings in this mode get no entry in the project's lists.
        if (binding.mode == BindingMode::Source)
            continue;
        CDataSourceBinding copy = binding;
        copy.sampleRows.clear();
        // The page's guid is part of the key here, while an element's binding is keyed by the
        // element's id alone.
        project.dataLists[kBindingPrefix + page.guid + binding.guid] = copy;
    }
    RenameReferences(page.eventProperties1, eventRenames);
    RegisterElementBindings(project, record.elements, eventRenames);
}

// The steps after the checks; the rollback puts the project back on failure.
ComponentLoadResult Install(CProjectModel& project, const PluginEntry& entry, std::unique_ptr<CTemplateRecord> record,
                            ProjectRollback& rollback)
{
    // Every load starts with renames of its own.
    CComponentInstaller installer(project);
    installer.SetOwnerTag(entry.key);
    CPageData& page = *record->pageData;
    page.componentPage = true;
    page.templateNumber = 0;
    const std::unique_ptr<CLanBaseWrite> writer = CLanBaseWrite::Create(nullptr);
    // The writer gets the page before InstallTemplateCode asks it for the target file, and after
    // the two page fields above are set.
    writer->BeginPage(&page);
    DataSourceMap sources;
    ServerEventMap events;
    if (ComponentLoadResult prepared = PrepareComponent(project, *record, sources, events);
        prepared.outcome != ComponentLoadOutcome::Loaded)
        return prepared;
    // Nothing has been merged before this point, though the site files are already copied. The
    // message is left empty, so the caller has nothing to show.
    if (!installer.InstallServerEvents(events, false))
        return {ComponentLoadOutcome::NotLoaded, {}};
    installer.InstallDataSources(sources);
    InstallTemplateCode(*writer, project, GetParentFolder(page.filePath), installer);
    RegisterBindings(project, *record, installer.EventRenames());
    // The title and name come from the entry and replace what the loaded page and record held;
    // both are set while the record is still owned here.
    page.title = entry.title;
    record->name = entry.fileName;
    // Ownership passes to the project, so the local record pointer is empty from here on.
    project.AddPlugin(entry.key, std::move(record));
    // Saving comes last, so that the file written includes the new record along with the merged
    // contents.
    if (!rollback.WriteProject())
        return {ComponentLoadOutcome::ProjectNotSaved, {}};
    return {};
}

}

ComponentLoadResult LoadComponent(CProjectModel& project, const PluginEntry& entry)
{
    if (entry.projectKind != kAnyKind && entry.projectKind != project.kind)
        return {ComponentLoadOutcome::OtherKind, kOtherKind};
    auto record = std::make_unique<CTemplateRecord>();
    record->name = entry.fileName;
    // A record without page data is turned away here, which lets the later steps dereference it
    // unchecked.
    if (!CPageLoader().LoadPluginPage(*record, entry) || !record->pageData)
        return NotLoaded();
    ProjectRollback rollback(project);
    rollback.KeepRecords();
    // Takes out a component already loaded under this key, so that loading again replaces it; the
    // node is empty on a first load. Node handles can only be moved, and the shared pointer keeps
    // the lambda that captures it copyable.
    auto previous = std::make_shared<CProjectModel::TemplateMap::node_type>(project.TakePlugin(entry.key));
    rollback.OnFailure([&project, key = entry.key, previous] {
        // The new record has to leave first, since the old one goes back under the same key.
        project.RemovePlugin(key);
        if (*previous)
            project.PutBackPlugin(std::move(*previous));
    });
    return Install(project, entry, std::move(record), rollback);
}
