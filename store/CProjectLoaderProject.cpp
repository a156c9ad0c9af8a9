// The project file, the plug-in list and the template code cache: the
// readers of CProjectLoader, mirrors of CProjectSerializerProject.cpp.
#include "store/CProjectLoader.h"

#include <algorithm>
#include <string>

#include "model/Helpers.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/UserPrompt.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/PluginList.h"
#include "store/ProjectTableKeys.h"
#include "store/RecordKeys.h"
#include "store/StoredCodes.h"
#include "store/TemplateCacheKeys.h"

namespace {

// The smallest field (a name of one byte and a one-byte value) takes 3
// bytes, so no count of fields read from a file needs to go beyond this
// bound.
constexpr std::int32_t kMinFieldBytes = 3;

std::int32_t BoundFieldCount(std::int32_t count, std::int32_t recordBytes)
{
    return std::clamp(count, 0, recordBytes / kMinFieldBytes);
}

// Table and column names reach SQL text; only the dialogs' own pattern is
// let in.
bool IsValidDbName(const std::wstring& name)
{
    return RegexMatchWhole(name, "[a-zA-Z]\\w+");
}

// A stored password is the protected text this user wrote; an old file may
// hold it in the clear. Text that cannot be opened is never taken as the
// password: the user decides whether to go on without it.
bool RestorePassword(CProjectModel& model, const std::wstring& stored)
{
    if (!os::IsProtectedText(stored)) {
        model.connection.password = stored;
        return true;
    }
    std::wstring password;
    if (os::UnprotectText(stored, password)) {
        model.connection.password = password;
        model.keptPasswordText = stored;
        return true;
    }
    int answer = os::AskUser({.text = L"无法解密项目中保存的数据库密码（可能由其他用户或其他计算机保存）。\n"
                                      L"是否继续打开项目？继续后请在数据库设置中重新输入密码。",
                              .type = os::kPromptYesNo | os::kPromptIconWarning});
    if (answer != os::kAnswerYes)
        return false;
    model.connection.password.clear();
    model.keptPasswordText = stored;
    return true;
}

struct ProjectCounts {
    std::int32_t st = 0, uc = 0, tbc = 0, ipc = 0, dsc = 0, jseC = 0, elfc = 0, ehfc = 0, c1 = 0, eCount = 0, tc = 0;
};

void ReadProjectKeys(CRecord& record, CProjectModel& model, ProjectCounts& counts, std::wstring& storedPassword)
{
    record.GetString(L"n", model.name)
        .GetString(L"t", model.title)
        .GetString(L"f", model.projectFileName)
        .GetString(L"p", model.folder)
        .GetInt(L"st", counts.st)
        .GetInt(L"uc", counts.uc)
        .GetString(L"c", model.charset)
        .GetString(L"dbs", model.connection.server)
        .GetString(L"dbi", model.connection.user)
        .GetString(L"dbp", storedPassword)
        .GetString(L"dbdbn", model.connection.databaseName)
        .GetInt(L"tbc", counts.tbc)
        .GetInt(L"ipc", counts.ipc)
        .GetInt(L"dsc", counts.dsc)
        .GetInt(L"jseC", counts.jseC)
        .GetString(L"rpath", model.virtualPath)
        .GetInt(L"elfc", counts.elfc)
        .GetInt(L"ehfc", counts.ehfc)
        .GetString(L"d5", model.lastActivePage)
        .GetInt(L"c1", counts.c1)
        .GetInt(L"eCount", counts.eCount)
        .GetInt(L"tc", counts.tc);
    model.kind = 0;
    record.GetInt(L"i", model.kind);
}

void ReadIndexedTexts(CRecord& record, const std::wstring& prefix, std::int32_t count,
                      std::vector<std::wstring>& texts)
{
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        record.GetString(Key(prefix, i), text);
        texts.push_back(text);
    }
}

void ReadField(CRecord& record, const std::wstring& q, CDataFieldInfo& field)
{
    field.type = 0;
    record.GetInt(q + L"s", field.length)
        .GetString(q + L"d", field.alias)
        .GetString(q + L"n", field.name)
        .GetInt(q + L"t", field.type)
        .GetInt(q + L"in", field.nullAllowed)
        .GetString(q + L"re", field.pattern)
        .GetString(q + L"hd", field.tip)
        .GetString(q + L"he", field.errorText)
        .GetInt(q + L"ie", field.editable);
}

void TellInvalidNames(int dropped)
{
    if (dropped > 0)
        os::AskUser({.text = L"项目文件中有" + std::to_wstring(dropped) + L"个名称无效的数据表或字段，已忽略。",
                     .type = os::kPromptOk});
}

}

bool CProjectLoader::ReadProject(CProjectModel& model, const std::wstring& folder)
{
    if (!PathExists(model.projectFilePath))
        return false;
    CRecordFile file(model.projectFilePath, true);
    std::int32_t recordBytes = file.GetUnreadBytes();
    CRecord record(file);
    ProjectCounts counts;
    std::wstring storedPassword;
    ReadProjectKeys(record, model, counts, storedPassword);
    if (!RestorePassword(model, storedPassword))
        return false;
    if (!folder.empty())
        model.folder = folder;
    ReadIndexedTexts(record, L"uck", BoundFieldCount(counts.uc, recordBytes), model.referencedFiles);
    std::vector<std::wstring> detailPages;
    ReadIndexedTexts(record, L"ipc", BoundFieldCount(counts.ipc, recordBytes), detailPages);
    model.detailPages.insert(detailPages.begin(), detailPages.end());
    ReadIndexedTexts(record, L"d5", BoundFieldCount(counts.c1, recordBytes), model.lastOpenPages);
    ReadDbTables(record, model.GetTables(), BoundFieldCount(counts.tbc, recordBytes));
    ReadPluginRefs(record, model);

    for (int i = 0, n = BoundRecordCount(counts.dsc, file); i < n && file.ExpectRecord(); ++i) {
        CDataSourceBinding binding;
        std::wstring key;
        ReadDataList(file, &binding, &key);
        model.dataLists.try_emplace(key, std::move(binding));
    }
    CStateKeyCodec::ReadFontRecord(model.defaultFont, file);
    ReadTemplates(file, model, counts.tc);
    ReadImages(file, model.GetImages());
    if (counts.st != 0) {
        model.bodyStyle = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*model.bodyStyle, file);
    }
    ReadAjaxMethods(file, model.serverEvents, counts.eCount);
    ReadJsEvents(file, model.jsEvents, counts.jseC, true);
    ReadFontMap(file, model.GetPublicFonts(), counts.elfc);
    ReadFontMap(file, model.GetPublicStyles(), counts.ehfc);
    model.loadedDamaged = file.HasError();
    return true;
}

void CProjectLoader::ReadDbTables(CRecord& record, std::map<std::wstring, CDataTableInfo>& tables, int count)
{
    ProjectTableKeys keys = ProjectTableKeys::ReadForm(record);
    int dropped = 0;
    for (int i = 0; i < count; ++i) {
        std::wstring p = keys.Table(i);
        CDataTableInfo table;
        table.origin = 0;
        std::int32_t fieldCount = 0;
        record.GetString(p, table.name)
            .GetInt(p + L"c", fieldCount)
            .GetString(p + L"ct", table.alias)
            .GetInt(p + L"cn", table.category)
            .GetString(p + L"bsf", table.adminFields)
            .GetString(p + L"guid", table.guid)
            .GetString(p + L"sign", table.signature)
            .GetInt(p + L"wc", table.script)
            .GetInt(p + L"t", table.origin);
        for (int j = 0; j < fieldCount; ++j) {
            std::wstring q = keys.Field(p, j);
            // A field without a name would be refused below; stopping at the
            // first one also bounds a damaged count.
            if (!record.FindField(q + L"n")) {
                dropped += fieldCount - j;
                break;
            }
            CDataFieldInfo field;
            ReadField(record, q, field);
            if (IsValidDbName(field.name))
                table.fields.push_back(field);
            else
                ++dropped;
        }
        ReadStringSet(record, table.users, p + L"using");
        if (!IsValidDbName(table.name)) {
            ++dropped;
            continue;
        }
        tables.try_emplace(table.name, std::move(table));
    }
    TellInvalidNames(dropped);
}

void CProjectLoader::ReadPluginRefs(CRecord& record, CProjectModel& model)
{
    std::int32_t count = 0;
    record.GetInt(L"ctpdc", count);
    for (int i = 0; i < count; ++i) {
        std::wstring key;
        if (!record.FindField(Key(L"ctpdc", i)))
            break;
        record.GetString(Key(L"ctpdc", i), key);
        auto entry = ThePluginList().find(key);
        if (entry == ThePluginList().end())
            continue;
        auto plugin = std::make_unique<CTemplateRecord>();
        record.GetString(key + L"mt", plugin->text);
        plugin->name = entry->second.fileName;
        if (CPageLoader().LoadPluginPage(*plugin, entry->second))
            model.AddPlugin(key, std::move(plugin));
    }
}

void CProjectLoader::ReadTemplates(CRecordFile& file, CProjectModel& model, int count)
{
    for (int i = 0, n = BoundRecordCount(count, file); i < n && file.ExpectRecord(); ++i) {
        CRecord record(file);
        auto templ = std::make_unique<CTemplateRecord>();
        std::wstring key;
        record.GetString(L"k", key).GetString(L"n", templ->name);
        // The key names a file under BIN; one that climbs out is dropped.
        if (!NormaliseRelativePath(key, templ->key))
            continue;
        if (CPageLoader().LoadTemplatePage(*templ, model)) {
            std::wstring stored = templ->key;
            model.SetTemplate(stored, std::move(templ));
        }
    }
}

void CProjectLoader::ReadImages(CRecordFile& file, std::map<std::wstring, CImageAttr>& images)
{
    std::int32_t recordBytes = file.GetUnreadBytes();
    CRecord record(file);
    std::int32_t count = 0;
    record.GetInt(L"imgCount", count);
    for (int i = 0, n = BoundFieldCount(count, recordBytes); i < n; ++i) {
        std::wstring p = Key(L"k", i);
        CImageAttr image;
        std::wstring id;
        record.GetString(p + L"iogid", id)
            .GetString(p + L"ion", image.name)
            .GetString(p + L"iop", image.path)
            .GetInt(p + L"iot", image.type)
            .GetBool(p + L"ioau", image.flag)
            .GetString(p + L"ioe", image.extension)
            .GetInt(p + L"iow", image.width)
            .GetInt(p + L"ioh", image.height);
        image.imageId = id;
        images.try_emplace(id, image);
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
