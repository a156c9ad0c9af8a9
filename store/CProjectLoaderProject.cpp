// The plug-in list and the template code cache: readers of CProjectLoader,
// mirrors of CProjectSerializerProject.cpp.
#include "store/CProjectLoader.h"

#include <algorithm>
#include <string>

#include "model/Helpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/PluginList.h"
#include "store/TemplateCacheEntry.h"
#include "store/TemplateCacheKeys.h"

namespace {

// The smallest field (a one-byte name and a one-byte value) takes 3 bytes,
// so no count read from a record needs to go beyond its bytes / 3.
constexpr std::int32_t kMinFieldBytes = 3;

std::int32_t BoundFieldCount(std::int32_t count, std::int32_t recordBytes)
{
    return std::clamp(count, 0, recordBytes / kMinFieldBytes);
}

}

void CProjectLoader::ReadPluginList()
{
    std::wstring path = TheApp().GetDataPath(L"\\plugins\\CONFIG");
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    std::int32_t recordBytes = file.GetUnreadBytes();
    CRecord record(file);
    std::int32_t count = 0;
    record.GetInt(L"count", count);
    for (int i = 0, n = BoundFieldCount(count, recordBytes); i < n; ++i) {
        std::wstring p = std::to_wstring(i);
        PluginEntry entry;
        record.GetString(p + L"g", entry.key)
            .GetString(p + L"n", entry.fileName)
            .GetString(p + L"p", entry.path)
            .GetString(p + L"t", entry.title)
            .GetFloat(p + L"ver", entry.version)
            .GetString(p + L"des", entry.description)
            .GetString(p + L"au", entry.author)
            .GetInt(p + L"it", entry.projectKind);
        // The key names a folder that deleting the component removes; only
        // a plain key and a plain page name inside it are let in.
        if (!IsValidPluginKey(entry.key) || !IsPlainTemplateFileName(entry.fileName))
            continue;
        entry.path = L"plugins\\" + entry.key + L"\\" + entry.fileName;
        ThePluginList().try_emplace(entry.key, entry);
    }
}

void CProjectLoader::ReadTemplateCache(CRecordFile& file, std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries)
{
    // One budget for the entries and all their items, so that damaged
    // counts cannot multiply.
    std::int32_t budget = file.GetUnreadBytes() / kMinFieldBytes;
    CRecord record(file);
    std::int32_t count = 0;
    record.GetInt(L"count", count);
    for (int i = 0; i < count && budget-- > 0; ++i) {
        std::wstring p = TemplateCacheKey(i);
        std::wstring key;
        auto entry = std::make_unique<TemplateCacheEntry>();
        record.GetString(p, key)
            .GetString(p + L"enb", entry->enb)
            .GetString(p + L"hs", entry->hs)
            .GetString(p + L"cs", entry->cs)
            .GetString(p + L"gs", entry->gs)
            .GetString(p + L"js", entry->js)
            .GetString(p + L"th", entry->th);
        // An item whose key is missing repeats the one before it: the text
        // is not reset between the items of a list.
        std::wstring item;
        std::int32_t ucc = 0;
        record.GetInt(p + L"ucc", ucc);
        for (int j = 0; j < ucc && budget-- > 0; ++j) {
            p = TemplateCacheItemKey(i, L"uc", j);
            record.GetString(p, item);
            entry->uc.push_back(item);
        }
        std::int32_t ujc = 0;
        record.GetInt(p + L"ujc", ujc);
        for (int j = 0; j < ujc && budget-- > 0; ++j) {
            p = TemplateCacheItemKey(i, L"uj", j);
            record.GetString(p, item);
            entry->uj.push_back(item);
        }
        entries.try_emplace(key, std::move(entry));
    }
}
