// The project file, the plug-in list and the template code cache: writers
// of CProjectSerializer that keep a project and program-wide state on disk.
#include "store/CProjectSerializer.h"

#include <string>
#include <utility>

#include "model/Helpers.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/UserPrompt.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/PluginList.h"
#include "store/ProjectRecordVisitors.h"
#include "store/ProjectTableKeys.h"
#include "store/RecordFieldWriter.h"
#include "store/RecordKeys.h"
#include "store/TemplateCacheKeys.h"

namespace {

template <class Container>
std::int32_t CountOf(const Container& items)
{
    return static_cast<std::int32_t>(items.size());
}

// The password as the file keeps it: protected for this user. An unchanged
// password keeps the text it was stored with, so saving an unchanged
// project gives the same bytes; a new password gets a fresh nonce.
std::wstring StoredPassword(CProjectModel& model)
{
    const std::wstring& password = model.connection.password;
    std::wstring opened;
    const bool keptOpens = os::UnprotectText(model.keptPasswordText, opened);
    if (password.empty()) {
        // Text this user cannot open belongs to its owner and is kept; a
        // password this user could open and cleared is gone.
        if (!model.keptPasswordText.empty() && !keptOpens)
            return model.keptPasswordText;
        model.keptPasswordText.clear();
        return {};
    }
    if (keptOpens && opened == password)
        return model.keptPasswordText;
    std::wstring protectedText;
    if (!os::ProtectText(password, protectedText)) {
        os::AskUser({.text = L"无法加密数据库密码，密码没有保存到项目文件中。", .type = os::kPromptOk});
        return {};
    }
    model.keptPasswordText = protectedText;
    return protectedText;
}

void WriteProjectKeys(CRecord& record, CProjectModel& model)
{
    ProjectCounts counts{.bodyStyle = model.bodyStyle ? 1 : 0,
                         .referencedFiles = CountOf(model.referencedFiles),
                         .tables = CountOf(model.GetTables()),
                         .detailPages = CountOf(model.detailPages),
                         .dataLists = CountOf(model.dataLists),
                         .jsEvents = CountOf(model.jsEvents),
                         .publicFonts = CountOf(model.GetPublicFonts()),
                         .publicStyles = CountOf(model.GetPublicStyles()),
                         .lastOpenPages = CountOf(model.lastOpenPages),
                         .serverEvents = CountOf(model.serverEvents),
                         .templates = model.GetTemplateCount()};
    const std::wstring storedPassword = StoredPassword(model);
    RecordFieldWriter fields(record);
    VisitProjectKeys(fields, std::as_const(model), counts, storedPassword);
    VisitIndexedTexts(fields, L"uck", 0, model.referencedFiles);
    VisitIndexedTexts(fields, L"ipc", 0, model.detailPages);
    VisitIndexedTexts(fields, L"d5", 0, model.lastOpenPages);
}

}

bool CProjectSerializer::WriteProject(CProjectModel& model)
{
    if (model.loadedDamaged && !KeepDamagedCopy(model.projectFilePath))
        return false;
    CRecordFile file(model.projectFilePath, false);
    CRecord record(file);
    WriteProjectKeys(record, model);
    WriteDbTables(record, model.GetTables());
    WritePluginRefs(record, model.GetPlugins());
    record.Commit();
    for (const auto& [key, binding] : model.dataLists)
        WriteDataList(file, &binding, key);
    CStateKeyCodec::WriteFontRecord(model.defaultFont, file);
    WriteTemplates(file, model);
    WriteImages(file, model.GetImages());
    if (model.bodyStyle)
        CStateKeyCodec::WriteStyleTableRecord(*model.bodyStyle, file);
    WriteAjaxMethods(file, model.serverEvents);
    WriteJsEvents(file, model.jsEvents);
    WriteFontMap(file, model.GetPublicFonts());
    WriteFontMap(file, model.GetPublicStyles());
    if (!file.Save())
        return false;
    model.loadedDamaged = false;
    return true;
}

void CProjectSerializer::WriteDbTables(CRecord& record, const std::map<std::wstring, CDataTableInfo>& tables)
{
    ProjectTableKeys keys(static_cast<int>(tables.size()));
    keys.WriteForm(record);
    RecordFieldWriter fields(record);
    int i = 0;
    for (const auto& [name, table] : tables) {
        std::wstring p = keys.Table(i++);
        std::int32_t fieldCount = CountOf(table.fields);
        VisitDbTableKeys(fields, p, name, table, fieldCount);
        for (size_t j = 0; j < table.fields.size(); ++j)
            VisitDbField(fields, keys.Field(p, static_cast<int>(j)), table.fields[j]);
        WriteStringSet(record, table.users, p + L"using");
    }
}

void CProjectSerializer::WritePluginRefs(CRecord& record, const std::map<std::wstring, std::unique_ptr<CTemplateRecord>>& plugins)
{
    record.SetInt(L"ctpdc", CountOf(plugins));
    int i = 0;
    for (const auto& [key, plugin] : plugins) {
        record.SetString(Key(L"ctpdc", i++), key);
        record.SetString(key + L"mt", plugin->text);
    }
}

void CProjectSerializer::WriteTemplates(CRecordFile& file, const CProjectModel& model)
{
    for (const auto& [key, templ] : model.GetTemplates()) {
        const std::wstring path = templ->pageData ? templ->pageData->filePath : std::wstring();
        CRecord record(file);
        RecordFieldWriter fields(record);
        VisitTemplateRef(fields, key, std::as_const(templ->name), path);
        record.Commit();
    }
}

void CProjectSerializer::WriteImages(CRecordFile& file, const std::map<std::wstring, CImageAttr>& images)
{
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitProjectImages(fields, images, [](std::int32_t count) { return std::size_t(count); });
    record.Commit();
}

bool CProjectSerializer::WritePluginList()
{
    std::wstring folder = TheApp().GetDataPath(L"//plugins");
    EnsureFolder(folder);
    CRecordFile file(folder + L"//Config", false);
    CRecord record(file);
    const PluginListMap& list = ThePluginList();
    record.SetInt(L"count", CountOf(list));
    RecordFieldWriter fields(record);
    size_t i = 0;
    for (const auto& [key, entry] : list)
        VisitPluginEntry(fields, std::to_wstring(i++), entry);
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
    RecordFieldWriter fields(record);
    int i = 0;
    for (const auto& [key, entry] : entries) {
        std::wstring p = TemplateCacheKey(i);
        VisitTemplateCacheTexts(fields, p, key, std::as_const(*entry));
        record.SetInt(p + L"ucc", CountOf(entry->uc));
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
