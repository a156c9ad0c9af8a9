// The project file and the plug-in list: the readers of CProjectLoader,
// mirrors of CProjectSerializerProject.cpp (the template code cache has its
// reader in CProjectLoaderTemplateCache.cpp).
#include "store/CProjectLoader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/Helpers.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/UserPrompt.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/CStoreServices.h"
#include "store/PluginList.h"
#include "store/PluginReference.h"
#include "store/ProjectRecordVisitors.h"
#include "store/ProjectTableKeys.h"
#include "store/RecordFieldReader.h"
#include "store/RecordKeys.h"
#include "store/StoredCodes.h"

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
    os::PromptAnswer answer = os::AskUser({.text = L"无法解密项目中保存的数据库密码（可能由其他用户或其他计算机保存）。\n"
                                      L"是否继续打开项目？继续后请在数据库设置中重新输入密码。",
                              .type = os::kPromptYesNo | os::kPromptIconWarning});
    if (answer != os::PromptAnswer::Yes)
        return false;
    model.connection.password.clear();
    model.keptPasswordText = stored;
    return true;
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
    RecordFieldReader fields(record);
    VisitProjectKeys(fields, model, counts, storedPassword);
    if (!RestorePassword(model, storedPassword))
        return false;
    if (!folder.empty())
        model.folder = folder;
    VisitProjectLists(fields, model, counts,
                      [&](std::int32_t count) { return std::size_t(BoundFieldCount(count, recordBytes)); });
    ReadDbTables(record, model.GetTables(), BoundFieldCount(counts.tables, recordBytes));
    ReadPluginRefs(record, model);

    for (int i = 0, n = BoundRecordCount(counts.dataLists, file); i < n && file.ExpectRecord(); ++i) {
        CDataSourceBinding binding;
        std::wstring key;
        ReadDataList(file, &binding, &key);
        model.dataLists.try_emplace(key, std::move(binding));
    }
    CStateKeyCodec::ReadFontRecord(model.defaultFont, file);
    ReadTemplates(file, model, counts.templates);
    ReadImages(file, model.GetImages());
    if (counts.bodyStyle != 0 && file.ExpectRecord()) {
        model.bodyStyle = std::make_unique<CStyleTable>();
        CStateKeyCodec::ReadStyleTableRecord(*model.bodyStyle, file);
    }
    ReadAjaxMethods(file, model.serverEvents, counts.serverEvents);
    ReadJsEvents(file, model.jsEvents, counts.jsEvents, true);
    ReadFontMap(file, model.GetPublicFonts(), counts.publicFonts);
    ReadFontMap(file, model.GetPublicStyles(), counts.publicStyles);
    model.loadedDamaged = file.HasError();
    return true;
}

void CProjectLoader::ReadDbTables(CRecord& record, std::map<std::wstring, CDataTableInfo>& tables, int count)
{
    ProjectTableKeys keys = ProjectTableKeys::ReadForm(record);
    RecordFieldReader fields(record);
    int dropped = 0;
    for (int i = 0; i < count; ++i) {
        std::wstring p = keys.Table(i);
        CDataTableInfo table;
        std::int32_t fieldCount = 0;
        VisitDbTableKeys(fields, p, table.name, table, fieldCount);
        for (int j = 0; j < fieldCount; ++j) {
            std::wstring q = keys.Field(p, j);
            // A field without a name would be refused below; stopping at the
            // first one also bounds a damaged count.
            if (!record.FindField(q + L"n")) {
                dropped += fieldCount - j;
                break;
            }
            CDataFieldInfo field;
            VisitDbField(fields, q, field);
            if (IsValidDbName(field.name))
                table.fields.push_back(field);
            else
                ++dropped;
        }
        VisitDbTableUsers(fields, p, table);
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
    std::vector<PluginReference> references;
    RecordFieldReader fields(record);
    VisitPluginReferences(fields, references);
    for (PluginReference& reference : references) {
        auto entry = ThePluginList().find(reference.key);
        if (entry == ThePluginList().end())
            continue;
        auto plugin = std::make_unique<CTemplateRecord>();
        plugin->text = std::move(reference.text);
        plugin->name = entry->second.fileName;
        if (CPageLoader().LoadPluginPage(*plugin, entry->second))
            model.AddPlugin(reference.key, std::move(plugin));
    }
}

void CProjectLoader::ReadTemplates(CRecordFile& file, CProjectModel& model, int count)
{
    for (int i = 0, n = BoundRecordCount(count, file); i < n && file.ExpectRecord(); ++i) {
        CRecord record(file);
        RecordFieldReader fields(record);
        auto templ = std::make_unique<CTemplateRecord>();
        std::wstring key;
        std::wstring unusedPath;
        VisitTemplateRef(fields, key, templ->name, unusedPath);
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
    RecordFieldReader fields(record);
    std::map<std::wstring, CImageAttr> read;
    VisitProjectImages(fields, read, [&](std::int32_t count) { return std::size_t(BoundFieldCount(count, recordBytes)); });
    for (auto& [id, image] : read) {
        image.imageId = id;
        images.try_emplace(id, std::move(image));
    }
}

void CProjectLoader::ReadPluginList()
{
    std::wstring path = StoreServices().GetDataPath(L"\\plugins\\CONFIG");
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    CRecord record(file);
    std::vector<PluginEntry> entries;
    RecordFieldReader fields(record);
    VisitPluginList(fields, entries);
    for (PluginEntry& entry : entries) {
        // The key names a folder that deleting the component removes; only
        // a plain key and a plain page name inside it are let in.
        if (!IsValidPluginKey(entry.key) || !IsPlainTemplateFileName(entry.fileName))
            continue;
        entry.path = L"plugins\\" + entry.key + L"\\" + entry.fileName;
        ThePluginList().try_emplace(entry.key, std::move(entry));
    }
}
