// The plug-in list and the template code cache: writers of
// CProjectSerializer that keep program-wide and project-wide state on disk.
#include "store/CProjectSerializer.h"

#include <string>

#include "model/Helpers.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/PluginList.h"
#include "store/TemplateCacheEntry.h"
#include "store/TemplateCacheKeys.h"

namespace {

template <class Container>
std::int32_t CountOf(const Container& items)
{
    return static_cast<std::int32_t>(items.size());
}

}

bool CProjectSerializer::WritePluginList()
{
    std::wstring folder = TheApp().GetDataPath(L"//plugins");
    EnsureFolder(folder);
    CRecordFile file(folder + L"//Config", false);
    CRecord record(file);
    const PluginListMap& list = ThePluginList();
    record.SetInt(L"count", CountOf(list));
    size_t i = 0;
    for (const auto& [key, entry] : list) {
        std::wstring p = std::to_wstring(i++);
        record.SetString(p + L"g", entry.key)
            .SetString(p + L"n", entry.fileName)
            .SetString(p + L"p", entry.path)
            .SetString(p + L"t", entry.title)
            .SetFloat(p + L"ver", entry.version)
            .SetString(p + L"des", entry.description)
            .SetString(p + L"au", entry.author)
            .SetInt(p + L"it", entry.projectKind);
    }
    record.Commit();
    return file.Save();
}

void CProjectSerializer::WriteTemplateCache(CRecordFile& file,
                                            const std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries,
                                            std::wstring& cssText)
{
    if (entries.empty())
        return;
    CRecord record(file);
    record.SetInt(L"count", CountOf(entries));
    int i = 0;
    for (const auto& [key, entry] : entries) {
        std::wstring p = TemplateCacheKey(i);
        record.SetString(p, key)
            .SetString(p + L"enb", entry->enb)
            .SetString(p + L"hs", entry->hs)
            .SetString(p + L"cs", entry->cs)
            .SetString(p + L"gs", entry->gs)
            .SetString(p + L"js", entry->js)
            .SetString(p + L"th", entry->th)
            .SetInt(p + L"ucc", CountOf(entry->uc));
        // The prefix moves on with the items: this is the file's own rule,
        // so the uj count follows the last uc key.
        for (size_t j = 0; j < entry->uc.size(); ++j) {
            p = TemplateCacheItemKey(i, L"uc", static_cast<int>(j));
            record.SetString(p, entry->uc[j]);
        }
        record.SetInt(p + L"ujc", CountOf(entry->uj));
        for (size_t j = 0; j < entry->uj.size(); ++j) {
            p = TemplateCacheItemKey(i, L"uj", static_cast<int>(j));
            record.SetString(p, entry->uj[j]);
        }
        cssText += entry->cs + L"\r\n";
        ++i;
    }
    record.Commit();
}
