/*
 * Moves template components between package, store and site. UnpackComponent takes the id and
 * header length that ReadComponentId found, checks everything inside a CPackageStage and swaps the
 * folder in as its last fallible step. ReadPluginInfo and ReadPackageContents both start from the
 * first record of the info file: the one takes the descriptive fields, the other the counts and
 * then the definitions themselves. The entry's path is kept relative to the data folder, which is
 * how DeleteStoredComponent finds the page again.
 */
#include "dynamic/ComponentStore.h"

#include <filesystem>
#include <vector>

#include "dynamic/CPackageStage.h"
#include "dynamic/HeldPrompts.h"
#include "dynamic/PackageChecks.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WinPath.h"
#include "store/CPackageFile.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"

namespace {

const wchar_t kPageExtension[] = L".tqel";
const wchar_t kInfoFile[] = L"info.b";
// Server code reaches the site only as the template code; these folders of
// a package are never copied.
const wchar_t* const kServerFolders[] = {L"app_code", L"appcode", L"bin", L"app_data"};

// The table is in lower case because the name is lowered before comparing: "App_Code" becomes
// "app_code" and matches. A new folder must be added in lower case too.
bool IsServerFolder(const std::wstring& name)
{
    const std::wstring lower = LowerCaseAZ(name);
    for (const wchar_t* folder : kServerFolders)
        if (lower == folder)
            return true;
    return false;
}

// The error_code overload keeps a locked or missing file from throwing, so a failed removal goes
// unreported.
void RemoveFile(const std::wstring& path)
{
    std::error_code ignored;
    std::filesystem::remove(os::ResolveWinPath(path), ignored);
}

}

// The size test comes first, so the header of a package over the limit is not read. On false, id
// may already hold the rejected text; use it and headerLength only after true.
bool ReadComponentId(const std::wstring& packagePath, std::wstring& id, std::int32_t& headerLength)
{
    return IsPackageSizeAllowed(packagePath) && CPackageFile::ReadHeader(packagePath, id, headerLength) &&
           IsPackageId(id);
}

std::wstring ComponentStoreFolder()
{
    const std::wstring folder = StoreServices().GetDataPath(L"plugins");
    EnsureFolder(folder);
    return folder;
}

// Joins the id as it is, so callers must pass one already checked. It also makes the store folder
// when that is missing.
std::wstring ComponentFolder(const std::wstring& id)
{
    return ComponentStoreFolder() + L"\\" + id;
}

ComponentUnpack UnpackComponent(const std::wstring& packagePath, const std::wstring& id, std::int32_t headerLength,
                                PluginEntry& entry, int& diskError)
{
    // The installed component stays as it is until the new one has passed
    // every check.
    CPackageStage stage;
    switch (stage.Unpack(packagePath, id, headerLength)) {
    case PackageUnpack::NotPackage: return ComponentUnpack::NotAComponent;
    case PackageUnpack::Damaged: return ComponentUnpack::Damaged;
    case PackageUnpack::DiskRefused: diskError = stage.DiskError(); return ComponentUnpack::DiskRefused;
    case PackageUnpack::Unpacked: break;
    }
    const std::wstring info = stage.Folder() + L"\\" + kInfoFile;
    // Read into a local so that the caller's entry is untouched unless the swap succeeds.
    PluginEntry staged;
    if (!PathExists(info) || !ReadPluginInfo(info, staged))
        return ComponentUnpack::Damaged;
    // The name comes from the package, so it has to pass as a plain name before it is joined to a
    // path below.
    if (!IsPlainPackageName(staged.fileName, kPageExtension) || !IsSamePackageId(staged.key, stage.Id()))
        return ComponentUnpack::Damaged;
    if (!PathExists(stage.Folder() + L"\\" + staged.fileName))
        return ComponentUnpack::NoPage;
    if (!stage.SwapInto(ComponentFolder(stage.Id())))
        return ComponentUnpack::Damaged;
    staged.key = LowerCaseAZ(staged.key);
    // For a page "list.tqel" this gives "plugins\<id>\list.tqel", relative to the data folder.
    staged.path = L"plugins\\" + stage.Id() + L"\\" + staged.fileName;
    entry = std::move(staged);
    return ComponentUnpack::Unpacked;
}

// Read errors are looked at once, after all fields, so on false the entry may be partly filled and
// should be thrown away.
bool ReadPluginInfo(const std::wstring& infoPath, PluginEntry& entry)
{
    const HeldPrompts held;
    CRecordFile file(infoPath, true);
    if (file.HasError() || !file.ExpectRecord())
        return false;
    CRecord record(file);
    record.GetString(L"n", entry.fileName).GetString(L"t", entry.title).GetString(L"g", entry.key);
    record.GetFloat(L"ver", entry.version).GetString(L"desc", entry.description);
    record.GetString(L"au", entry.author).GetInt(L"sv", entry.projectKind);
    return !file.HasError();
}

bool ReadPackageContents(const std::wstring& infoPath, DataSourceMap& sources, ServerEventMap& events)
{
    const HeldPrompts held;
    CRecordFile file(infoPath, true);
    // Taken before the first record is read, so the limit on the counts covers the whole unread
    // file: with 200 bytes left, a count of 5000 is refused before the loader starts.
    const std::int32_t bytes = file.GetUnreadBytes();
    if (file.HasError() || !file.ExpectRecord())
        return false;
    CProjectLoader loader;
    std::int32_t eventCount = 0;
    std::int32_t sourceCount = 0;
    {
        // The counts and the data sources share this record. It is committed and closed before the
        // events, which are read from the file itself.
        CRecord record(file);
        record.GetInt(L"eC", eventCount).GetInt(L"tC", sourceCount);
        // A definition takes more than a byte of the file.
        if (eventCount < 0 || sourceCount < 0 || eventCount > bytes || sourceCount > bytes)
            return false;
        loader.ReadDbTables(record, sources, sourceCount);
        record.Commit();
    }
    loader.ReadAjaxMethods(file, events, eventCount);
    // A definition the loader dropped counts as damage too.
    return !file.HasError() && int(sources.size()) == sourceCount && int(events.size()) == eventCount;
}

// Only folders are taken, so the page and the info file beside them stay behind. The first failure
// ends the copying, and folders copied before it remain in the site.
bool CopyResourceFolders(const std::wstring& componentFolder, const std::wstring& siteFolder,
                         std::wstring& failedTarget)
{
    std::vector<FolderEntryInfo> entries;
    EnumFolderEntries(componentFolder, entries, false);
    for (const FolderEntryInfo& entry : entries) {
        if (!entry.isFolder || entry.isLink || IsServerFolder(entry.name))
            continue;
        const std::wstring target = siteFolder + L"\\" + entry.name;
        if (!CopyFolder(entry.fullPath, target)) {
            failedTarget = target;
            return false;
        }
    }
    return true;
}

// The folder deleted is the parent of the page, taken from entry.path and not from the key, so the
// path must lie directly in the component's own folder.
void DeleteStoredComponent(const PluginEntry& entry)
{
    const std::wstring page = StoreServices().GetDataPath(entry.path);
    if (PathExists(page))
        RemoveFile(page);
    // The folder of a key that names no package id is not ours to delete.
    if (IsPackageId(entry.key))
        DeleteFolder(GetParentFolder(page));
}
