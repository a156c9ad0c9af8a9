// The project file, the plug-in list and the template code cache: writers
// of CProjectSerializer that keep a project and program-wide state on disk.
#include "store/CProjectSerializer.h"

#include <string>

#include "model/Helpers.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/UserPrompt.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/PluginList.h"
#include "store/ProjectTableKeys.h"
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
    if (password.empty())
        return model.keptPasswordText;
    std::wstring opened;
    if (os::UnprotectText(model.keptPasswordText, opened) && opened == password)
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
    record.SetString(L"n", model.name)
        .SetString(L"t", model.title)
        .SetString(L"f", model.projectFileName)
        .SetString(L"p", model.folder)
        .SetInt(L"i", model.kind)
        .SetInt(L"st", model.bodyStyle ? 1 : 0)
        .SetInt(L"uc", CountOf(model.referencedFiles))
        .SetString(L"c", model.charset)
        .SetString(L"dbs", model.connection.server)
        .SetString(L"dbi", model.connection.user)
        .SetString(L"dbp", StoredPassword(model))
        .SetString(L"dbdbn", model.connection.databaseName)
        .SetInt(L"tbc", CountOf(model.GetTables()))
        .SetInt(L"ipc", CountOf(model.detailPages))
        .SetInt(L"dsc", CountOf(model.dataLists))
        .SetInt(L"jseC", CountOf(model.jsEvents))
        .SetString(L"rpath", model.virtualPath)
        .SetInt(L"elfc", CountOf(model.GetPublicFonts()))
        .SetInt(L"ehfc", CountOf(model.GetPublicStyles()))
        .SetString(L"d5", model.lastActivePage)
        .SetInt(L"c1", CountOf(model.lastOpenPages))
        .SetInt(L"eCount", CountOf(model.serverEvents))
        .SetInt(L"tc", model.GetTemplateCount());
    for (size_t i = 0; i < model.referencedFiles.size(); ++i)
        record.SetString(Key(L"uck", int(i)), model.referencedFiles[i]);
    int i = 0;
    for (const std::wstring& page : model.detailPages)
        record.SetString(Key(L"ipc", i++), page);
    for (size_t j = 0; j < model.lastOpenPages.size(); ++j)
        record.SetString(Key(L"d5", int(j)), model.lastOpenPages[j]);
}

void WriteField(CRecord& record, const std::wstring& q, const CDataFieldInfo& field)
{
    record.SetInt(q + L"s", field.length)
        .SetString(q + L"d", field.alias)
        .SetString(q + L"n", field.name)
        .SetInt(q + L"t", field.type)
        .SetInt(q + L"in", field.nullAllowed)
        .SetString(q + L"re", field.pattern)
        .SetString(q + L"hd", field.tip)
        .SetString(q + L"he", field.errorText)
        .SetInt(q + L"ie", field.editable);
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
    int i = 0;
    for (const auto& [name, table] : tables) {
        std::wstring p = keys.Table(i++);
        record.SetString(p, name)
            .SetInt(p + L"c", CountOf(table.fields))
            .SetString(p + L"ct", table.alias)
            .SetInt(p + L"cn", table.category)
            .SetString(p + L"bsf", table.adminFields)
            .SetString(p + L"guid", table.guid)
            .SetString(p + L"sign", table.signature)
            .SetInt(p + L"wc", table.script)
            .SetInt(p + L"t", table.origin);
        for (size_t j = 0; j < table.fields.size(); ++j)
            WriteField(record, keys.Field(p, static_cast<int>(j)), table.fields[j]);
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
        CRecord record(file);
        record.SetString(L"k", key)
            .SetString(L"n", templ->name)
            .SetString(L"p", templ->pageData ? templ->pageData->filePath : std::wstring());
        record.Commit();
    }
}

void CProjectSerializer::WriteImages(CRecordFile& file, const std::map<std::wstring, CImageAttr>& images)
{
    CRecord record(file);
    record.SetInt(L"imgCount", CountOf(images));
    int i = 0;
    for (const auto& [id, image] : images) {
        std::wstring p = Key(L"k", i++);
        record.SetString(p + L"iogid", id)
            .SetString(p + L"ion", image.name)
            .SetString(p + L"iop", image.path)
            .SetInt(p + L"iot", image.type)
            .SetBool(p + L"ioau", image.flag)
            .SetString(p + L"ioe", image.extension)
            .SetInt(p + L"iow", image.width)
            .SetInt(p + L"ioh", image.height);
    }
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
