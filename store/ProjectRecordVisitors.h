#pragma once
// The keys of the project file, the plug-in list and the template code
// cache, named once for the writer and the reader (RecordFieldWriter /
// RecordFieldReader). Lists whose counts share a record with them are
// bounded by the reader's count budget; lists the loaders bound themselves
// keep their loops there, with each item's keys here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/ListRecordVisitors.h"
#include "store/ProjectCounts.h"
#include "store/RecordKeys.h"
#include "store/TemplateCacheKeys.h"

// The first record's own keys. `storedPassword` is the password as the file
// keeps it.
template <class Fields, class Model, class Text>
void VisitProjectKeys(Fields& fields, Model& model, ProjectCounts& counts, Text& storedPassword)
{
    fields.Text(L"n", model.name);
    fields.Text(L"t", model.title);
    fields.Text(L"f", model.projectFileName);
    fields.Text(L"p", model.folder);
    fields.IntOrZero(L"i", model.kind);
    fields.Int(L"st", counts.bodyStyle);
    fields.Int(L"uc", counts.referencedFiles);
    fields.Text(L"c", model.charset);
    fields.Text(L"dbs", model.connection.server);
    fields.Text(L"dbi", model.connection.user);
    fields.Text(L"dbp", storedPassword);
    fields.Text(L"dbdbn", model.connection.databaseName);
    fields.Int(L"tbc", counts.tables);
    fields.Int(L"ipc", counts.detailPages);
    fields.Int(L"dsc", counts.dataLists);
    fields.Int(L"jseC", counts.jsEvents);
    fields.Text(L"rpath", model.virtualPath);
    fields.Int(L"elfc", counts.publicFonts);
    fields.Int(L"ehfc", counts.publicStyles);
    fields.Text(L"d5", model.lastActivePage);
    fields.Int(L"c1", counts.lastOpenPages);
    fields.Int(L"eCount", counts.serverEvents);
    fields.Int(L"tc", counts.templates);
}

// The texts of the first record listed as "<prefix><i>"; `count` is bounded
// by the reader.
template <class Fields, class Texts>
void VisitIndexedTexts(Fields& fields, const std::wstring& prefix, std::size_t count, Texts& texts)
{
    fields.Known(texts, count, [&](int i, auto& text) { fields.Text(Key(prefix, i), text); });
}

// The lists of the first record, after its own keys. `bound` limits a count
// read from the file.
template <class Fields, class Model, class Bound>
void VisitProjectLists(Fields& fields, Model& model, const ProjectCounts& counts, Bound bound)
{
    VisitIndexedTexts(fields, L"uck", bound(counts.referencedFiles), model.referencedFiles);
    VisitIndexedTexts(fields, L"ipc", bound(counts.detailPages), model.detailPages);
    VisitIndexedTexts(fields, L"d5", bound(counts.lastOpenPages), model.lastOpenPages);
}

// A table's own keys under `p`; `fieldCount` announces its fields.
template <class Fields, class Text, class Table>
void VisitDbTableKeys(Fields& fields, const std::wstring& p, Text& name, Table& table, std::int32_t& fieldCount)
{
    fields.Text(p, name);
    fields.Int(p + L"c", fieldCount);
    fields.Text(p + L"ct", table.alias);
    fields.Int(p + L"cn", table.category);
    fields.Text(p + L"bsf", table.adminFields);
    fields.Text(p + L"guid", table.guid);
    fields.Text(p + L"sign", table.signature);
    fields.Int(p + L"wc", table.script);
    fields.IntOrZero(p + L"t", table.origin);
}

// The packages that use a table, after its fields.
template <class Fields, class Table>
void VisitDbTableUsers(Fields& fields, const std::wstring& p, Table& table)
{
    VisitStringSet(fields, table.users, p + L"using");
}

template <class Fields, class Field>
void VisitDbField(Fields& fields, const std::wstring& q, Field& field)
{
    fields.Int(q + L"s", field.length);
    fields.Text(q + L"d", field.alias);
    fields.Text(q + L"n", field.name);
    fields.IntOrZero(q + L"t", field.type);
    fields.Int(q + L"in", field.nullAllowed);
    fields.Text(q + L"re", field.pattern);
    fields.Text(q + L"hd", field.tip);
    fields.Text(q + L"he", field.errorText);
    fields.Int(q + L"ie", field.editable);
}

// A template page of the project, a record of its own. The reader takes
// the page's path from the key.
template <class Fields, class Text>
void VisitTemplateRef(Fields& fields, Text& key, Text& name, Text& path)
{
    fields.Text(L"k", key);
    fields.Text(L"n", name);
    fields.Text(L"p", path);
}

// One picture of the project's image list under `p`.
template <class Fields, class Text, class Image>
void VisitProjectImage(Fields& fields, const std::wstring& p, Text& id, Image& image)
{
    fields.Text(p + L"iogid", id);
    fields.Text(p + L"ion", image.name);
    fields.Text(p + L"iop", image.path);
    fields.Int(p + L"iot", image.type);
    fields.Bool(p + L"ioau", image.flag);
    fields.Text(p + L"ioe", image.extension);
    fields.Int(p + L"iow", image.width);
    fields.Int(p + L"ioh", image.height);
}

// The project's pictures, one record: their count, then each under "k<i>".
// `bound` limits a count read from the file.
template <class Fields, class Images, class Bound>
void VisitProjectImages(Fields& fields, Images& images, Bound bound)
{
    std::int32_t count = std::int32_t(images.size());
    fields.Int(L"imgCount", count);
    fields.Known(images, bound(count),
                 [&](int i, auto& id, auto& image) { VisitProjectImage(fields, Key(L"k", i), id, image); });
}

// The components the project uses: their count under "ctpdc", each key
// under "ctpdc<i>" and its text under "<key>mt".
template <class Fields, class References>
void VisitPluginReferences(Fields& fields, References& references)
{
    fields.List(L"ctpdc", references, [&](int i, auto& reference) {
        fields.Text(Key(L"ctpdc", i), reference.key);
        fields.Text(reference.key + L"mt", reference.text);
    });
}

// One entry of the program's plug-in list under `p`.
template <class Fields, class Entry>
void VisitPluginEntry(Fields& fields, const std::wstring& p, Entry& entry)
{
    fields.Text(p + L"g", entry.key);
    fields.Text(p + L"n", entry.fileName);
    fields.Text(p + L"p", entry.path);
    fields.Text(p + L"t", entry.title);
    fields.Float(p + L"ver", entry.version);
    fields.Text(p + L"des", entry.description);
    fields.Text(p + L"au", entry.author);
    fields.Int(p + L"it", entry.projectKind);
}

// The program's plug-in list, one record: the count, then each entry under
// its position.
template <class Fields, class Entries>
void VisitPluginList(Fields& fields, Entries& entries)
{
    fields.List(L"count", entries, [&](int i, auto& entry) { VisitPluginEntry(fields, std::to_wstring(i), entry); });
}

// The texts of one template code cache entry under `p`.
template <class Fields, class Text, class Entry>
void VisitTemplateCacheTexts(Fields& fields, const std::wstring& p, Text& key, Entry& entry)
{
    fields.Text(p, key);
    fields.Text(p + L"enb", entry.enb);
    fields.Text(p + L"hs", entry.hs);
    fields.Text(p + L"cs", entry.cs);
    fields.Text(p + L"gs", entry.gs);
    fields.Text(p + L"js", entry.js);
    fields.Text(p + L"th", entry.th);
}

// The template code cache, one record: the count, then each entry under
// "k<i>" with its texts and its two item lists.
template <class Fields, class Entries>
void VisitTemplateCache(Fields& fields, Entries& entries)
{
    fields.List(L"count", entries, [&](int i, auto& key, auto& entry) {
        if (!fields.Ensure(entry))
            return;
        const std::wstring p = TemplateCacheKey(i);
        VisitTemplateCacheTexts(fields, p, key, *entry);
        // An item whose key is missing repeats the one before it: the text
        // is not reset between the items of the two lists.
        std::wstring carry;
        fields.List(p + L"ucc", entry->uc, [&](int j, auto& item) {
            fields.CarriedText(TemplateCacheItemKey(i, L"uc", j), item, carry);
        });
        // The file's own rule: the uj count's key follows the last uc key.
        const int lastUc = int(entry->uc.size()) - 1;
        const std::wstring ujPrefix = lastUc < 0 ? p : TemplateCacheItemKey(i, L"uc", lastUc);
        fields.List(ujPrefix + L"ujc", entry->uj, [&](int j, auto& item) {
            fields.CarriedText(TemplateCacheItemKey(i, L"uj", j), item, carry);
        });
    });
}
