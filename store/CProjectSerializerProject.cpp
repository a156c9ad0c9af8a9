// The project file, the plug-in list and the template code cache: writers
// of CProjectSerializer that keep a project and program-wide state on disk.
#include "store/CProjectSerializer.h"

#include <string>
#include <utility>
#include <vector>

#include "model/Helpers.h"
#include "platform/os/ProtectedText.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectModel.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStateKeyCodec.h"
#include "store/CStoreServices.h"
#include "store/PluginList.h"
#include "store/PluginReference.h"
#include "store/ProjectRecordVisitors.h"
#include "store/ProjectTableKeys.h"
#include "store/RecordFieldWriter.h"
#include "store/RecordKeys.h"

namespace {

// Saves a project as one large record of keys, tables and plug-in references, followed by records
// for its data lists, fonts, templates, images and events. The counts put into the first record
// are taken from the same model that the later writers walk, so the model must not change in
// between. The plug-in list goes to a file of its own, and the template cache goes into a file
// that the caller opens and saves.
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
    // Opened once, ahead of both branches: an empty password needs to know whether the kept text
    // could be opened, and a filled one compares itself with the result.
    const bool keptOpens = os::UnprotectText(model.keptPasswordText, opened);
    if (password.empty()) {
        // Text this user cannot open belongs to its owner and is kept; a
        // password this user could open and cleared is gone.
        if (!model.keptPasswordText.empty() && !keptOpens)
            return model.keptPasswordText;
        // Forgotten in the model too, so that the next save does not bring the cleared password
        // back.
        model.keptPasswordText.clear();
        return {};
    }
    if (keptOpens && opened == password)
        return model.keptPasswordText;
    std::wstring protectedText;
    if (!os::ProtectText(password, protectedText)) {
        os::AskUser({.text = L"无法加密数据库密码，密码没有保存到项目文件中。", .type = os::kPromptOk});
        // The save goes on with an empty password text, and the kept text in the model stays as it
        // was.
        return {};
    }
    // Remembered so that the next save with the same password opens this text, finds it equal and
    // writes the same bytes again.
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
    // This may change the kept password text in the model, which is why the model comes in
    // non-const; the visitors below see it as const.
    const std::wstring storedPassword = StoredPassword(model);
    RecordFieldWriter fields(record);
    VisitProjectKeys(fields, std::as_const(model), counts, storedPassword);
    VisitProjectLists(fields, std::as_const(model), counts, [](std::int32_t count) { return std::size_t(count); });
}

}

bool CProjectSerializer::WriteProject(CProjectModel& model)
{
    // A project that loaded damaged is about to be overwritten, so its copy must be made first. If
    // that fails, nothing is written and the flag stays set, so the next save tries again.
    if (model.loadedDamaged && !KeepDamagedCopy(model.projectFilePath))
        return false;
    CRecordFile file(model.projectFilePath, false);
    CRecord record(file);
    WriteProjectKeys(record, model);
    // Tables and plug-in references add their fields to the project's still open record. They must
    // run before the commit, and the data lists, which take records of their own, after it.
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
    // Cleared only after a successful save, since until then the file on disk may still be the
    // damaged one.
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
        // Keys are built from the table's position in the map, not its name. The second table
        // takes its prefix from Table(1), and its three fields take theirs from Field(p, 0) to
        // Field(p, 2).
        std::wstring p = keys.Table(i++);
        std::int32_t fieldCount = CountOf(table.fields);
        VisitDbTableKeys(fields, p, name, table, fieldCount);
        for (size_t j = 0; j < table.fields.size(); ++j)
            VisitDbField(fields, keys.Field(p, static_cast<int>(j)), table.fields[j]);
        VisitDbTableUsers(fields, p, table);
    }
}

void CProjectSerializer::WritePluginRefs(CRecord& record, const std::map<std::wstring, std::unique_ptr<CTemplateRecord>>& plugins)
{
    std::vector<PluginReference> references;
    references.reserve(plugins.size());
    // The map is sorted by key, so the same plug-ins are written in the same order at each save.
    // Every pointer in it must be set, as the text is read without a check.
    for (const auto& [key, plugin] : plugins)
        references.push_back({key, plugin->text});
    RecordFieldWriter fields(record);
    VisitPluginReferences(fields, std::as_const(references));
}

void CProjectSerializer::WriteTemplates(CRecordFile& file, const CProjectModel& model)
{
    for (const auto& [key, templ] : model.GetTemplates()) {
        // A template without page data is still written, with an empty path, so that the number of
        // records does not fall short of the templates walked.
        const std::wstring path = templ->pageData ? templ->pageData->filePath : std::wstring();
        CRecord record(file);
        RecordFieldWriter fields(record);
        VisitTemplateRef(fields, key, std::as_const(templ->name), path);
        record.Commit();
    }
}

void CProjectSerializer::WriteImages(CRecordFile& file, const std::map<std::wstring, CImageAttr>& images)
{
    // One record holds all images and is written even when there are none; the project's counts
    // include no number of images.
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitProjectImages(fields, images, [](std::int32_t count) { return std::size_t(count); });
    record.Commit();
}

bool CProjectSerializer::WritePluginList()
{
    std::wstring folder = StoreServices().GetDataPath(L"//plugins");
    // The folder has to exist before the file in it can be saved.
    EnsureFolder(folder);
    CRecordFile file(folder + L"//Config", false);
    CRecord record(file);
    std::vector<PluginEntry> entries;
    entries.reserve(ThePluginList().size());
    for (const auto& [key, entry] : ThePluginList())
        entries.push_back(entry);
    RecordFieldWriter fields(record);
    VisitPluginList(fields, std::as_const(entries));
    record.Commit();
    return file.Save();
}

// Adds one record to the caller's file and appends the style text to cssText, keeping what is
// already there. With no entries, both stay untouched.
void CProjectSerializer::WriteTemplateCache(CRecordFile& file,
                                            const std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries,
                                            std::wstring& cssText)
{
    if (entries.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitTemplateCache(fields, entries);
    record.Commit();
    cssText += TemplateCacheCss(entries);
}

std::wstring CProjectSerializer::TemplateCacheCss(
    const std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>& entries)
{
    std::wstring css;
    // Entries come in key order, each followed by a line break, the last one included: texts A and
    // B give A, break, B, break.
    for (const auto& [key, entry] : entries)
        css += entry->cs + L"\r\n";
    return css;
}
