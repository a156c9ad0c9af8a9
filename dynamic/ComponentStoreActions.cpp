/*
 * Carries out the store and project changes and turns each ending into a ComponentStoreResult.
 * Import changes the folders first and the list second, while deletion goes the other way round,
 * so the files go only after the list without them is saved. Both go through WriteListWith, which
 * changes the shared list in memory, writes it and undoes the change on failure. Unloading leaves
 * the store alone and works on the project under its own rollback.
 */
#include "dynamic/ComponentStoreActions.h"

#include <memory>
#include <optional>

#include "dynamic/ComponentInstaller.h"
#include "dynamic/ComponentStore.h"
#include "model/helpers/PathHelpers.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/FileFailure.h"
#include "store/ProjectRollback.h"
#include "store/PluginList.h"

namespace {

const wchar_t kNotAComponent[] = L"无效模板组件！";
const wchar_t kNoPage[] = L"无法找到tqel文件！";

// Without an entry the key is erased, which does nothing when it is absent. That lets the same
// call undo an addition: the earlier state was "none", so putting it back removes the new entry.
void Put(PluginListMap& list, const std::wstring& key, std::optional<PluginEntry> entry)
{
    if (entry)
        list[key] = std::move(*entry);
    else
        list.erase(key);
}

// The list written with the key's entry as given (none: without one); when
// it cannot be written the list is put back as it was.
bool WriteListWith(const std::wstring& key, std::optional<PluginEntry> entry)
{
    PluginListMap& list = ThePluginList();
    const auto found = list.find(key);
    ProjectRollback rollback;
    // The old entry is copied before Put overwrites it, and the key is captured by value.
    rollback.OnFailure([&list, key, before = found == list.end() ? std::nullopt : std::optional(found->second)] {
        Put(list, key, before);
    });
    Put(list, key, std::move(entry));
    if (!CProjectSerializer().WritePluginList())
        return false;
    rollback.Commit();
    return true;
}

ComponentStoreResult ListNotSaved()
{
    return {ComponentStoreOutcome::ListNotSaved, {}, {}};
}

}

ComponentStoreResult ImportComponentPackage(const std::wstring& path, const std::wstring& id,
                                            std::int32_t headerLength)
{
    PluginEntry entry;
    int diskError = 0;
    switch (UnpackComponent(path, id, headerLength, entry, diskError)) {
    case ComponentUnpack::NotAComponent: return {ComponentStoreOutcome::NotAComponent, kNotAComponent, {}};
    case ComponentUnpack::Damaged:
        return {ComponentStoreOutcome::Damaged, DamagedFileText(PathForDisplay(path)), {}, true};
    case ComponentUnpack::NoPage: return {ComponentStoreOutcome::NoPage, kNoPage, {}};
    case ComponentUnpack::DiskRefused:
        return {ComponentStoreOutcome::DiskRefused, FileFailureText(FileTask::Import, diskError, PathForDisplay(path)),
                {}, true};
    case ComponentUnpack::Unpacked: break;
    }
    // Copied out first because the entry is moved into the next call, and the key is needed there
    // and in the result.
    const std::wstring key = entry.key;
    if (!WriteListWith(key, std::move(entry)))
        return ListNotSaved();
    return {ComponentStoreOutcome::Done, {}, key};
}

ComponentStoreResult DeleteComponent(const PluginEntry& entry)
{
    // The argument may refer to the element inside the list, which the erase destroys; the copy
    // keeps key and path usable for deleting the files.
    const PluginEntry taken = entry;
    if (ThePluginList().count(taken.key) && !WriteListWith(taken.key, std::nullopt))
        return ListNotSaved();
    DeleteStoredComponent(taken);
    return {};
}

ComponentStoreResult UnloadComponent(CProjectModel& project, const std::wstring& key)
{
    ProjectRollback rollback(project);
    rollback.KeepRecords();
    // A map node can only be moved, so a shared_ptr holds it to keep the lambda copyable. The node
    // is empty when the project has no such key, and then there is nothing to put back.
    auto record = std::make_shared<CProjectModel::TemplateMap::node_type>(project.TakePlugin(key));
    rollback.OnFailure([&project, record] {
        if (*record)
            project.PutBackPlugin(std::move(*record));
    });
    ReleaseDataSources(project, key);
    ReleaseServerEvents(project, key);
    if (rollback.WriteProject())
        return {};
    return {ComponentStoreOutcome::ProjectNotSaved, {}, {}};
}
