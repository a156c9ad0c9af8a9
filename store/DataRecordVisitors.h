/*
 * Describes how data bindings, scripts, events and event properties are laid out as keyed fields,
 * with one template for both directions. On writing, counts are taken from the containers; on
 * reading, the same locals are overwritten by the stored values and then decide how many items are
 * built. A count therefore has to be visited before its items. Many lists share a single record,
 * so their keys are built from prefixes and indexes that keep them apart.
 */
#pragma once
// The keys of data-source bindings and event records, each named once for
// the writer and the reader (RecordFieldWriter / RecordFieldReader). The
// lists of one record share the reader's count budget.
#include <cstdint>
#include <string>
#include <vector>

#include "store/ListKeyForms.h"
#include "store/ListRecordVisitors.h"
#include "store/RecordKeys.h"

// A string map under "envk<i>" and "envv<i>"; its count is stored by the
// record that holds it.
template <class Fields, class Map>
void VisitNameMap(Fields& fields, std::int32_t count, Map& map)
{
    // The lambda gets key and value separately, so the map's key is stored as a field of its own
    // and not as part of a field name.
    fields.Items(count, map, [&](int i, auto& key, auto& value) {
        fields.Text(Key(L"envk", i), key);
        fields.Text(Key(L"envv", i), value);
    });
}

// A text list under "<prefix>co": growing keys while they fit the name
// limit, numbered keys with a flag beyond.
template <class Fields, class Texts>
void VisitStringList(Fields& fields, const std::wstring& prefix, Texts& texts)
{
    // On reading, the list's size is only a starting value, which the next line replaces with the
    // stored count.
    std::int32_t count = std::int32_t(texts.size());
    fields.IntOrZero(prefix + L"co", count);
    // Only the writer works out which key form to use; the reader starts from false and takes the
    // answer from the flag. The flag must thus be visited before the first text.
    bool numbered = !Fields::kReading && !GrowingKeysFit(prefix, texts.size());
    fields.OptionalFlag(prefix + kNumberedListSuffix, numbered);
    std::wstring growingKey;
    fields.Items(count, texts, [&](int i, auto& text) {
        if (numbered) {
            fields.Text(NumberedListKey(prefix, i), text);
            return;
        }
        // Each key contains all the keys before it: for the prefix "tbef" they run "tbef0",
        // "tbef0tbef1", "tbef0tbef1tbef2". This is why long lists outgrow the name limit, and why
        // the items must be visited in order from the first.
        growingKey += Key(prefix, i);
        fields.Text(growingKey, text);
    });
}

// Sample rows: the column count of every row first, then the cells.
template <class Fields, class Rows>
void VisitSampleRows(Fields& fields, std::int32_t rowCount, Rows& rows)
{
    // A cell's key holds both a row and a column number. Run together without a separator, row 1
    // column 12 and row 11 column 2 would both end in "112". The writer decides whether this
    // matters for its rows, and the reader follows the flag.
    bool separated = !Fields::kReading && SampleKeysCollide(rows);
    fields.OptionalFlag(kSampleKeysSeparated, separated);
    std::vector<std::int32_t> columns;
    // Filled from the rows when writing. When reading, the rows are expected to be empty, so the
    // list starts empty and gets its entries from the stored counts below.
    for (const auto& row : rows)
        columns.push_back(std::int32_t(row.size()));
    fields.Items(rowCount, columns, [&](int i, auto& count) { fields.IntOrZero(Key(L"dlC", i), count); });
    // Goes by the number of column counts at hand, not by rowCount, so that columns[i] exists for
    // each row visited even if fewer counts were read than the record announced.
    fields.Known(rows, columns.size(), [&](int i, auto& row) {
        fields.Items(columns[i], row, [&](int j, auto& column, auto& value) {
            fields.Text(SampleKey(L"dlCK", i, j, separated), column);
            fields.Text(SampleKey(L"dlCV", i, j, separated), value);
        });
    });
}

template <class Fields, class Script>
void VisitScript(Fields& fields, Script& script)
{
    fields.Text(L"tn", script.tableName);
    fields.Text(L"tgi", script.tableId);
    fields.Int(L"ttp", script.rowLimit);
    fields.Int(L"topl", script.pagingEnabled);
    fields.Text(L"tpcn", script.totalCountName);
    fields.Text(L"tpsn", script.pageSizeName);
    fields.Int(L"tpsv", script.pageSize);
    fields.IntOrZero(L"ttt", script.queryType);
    VisitTexts(fields, L"tfdc", L"tfdc", script.columns);
    // List takes the key of the count and handles the count itself, whereas Items is given a count
    // that was visited earlier. Two order entries make "oc" 2, followed by "ocn0", "oct0", "ocn1"
    // and "oct1".
    fields.List(L"oc", script.order, [&](int i, auto& order) {
        fields.Text(Key(L"ocn", i), order.column);
        fields.Int(Key(L"oct", i), order.direction);
    });
    fields.List(L"whc", script.where, [&](int i, auto& where) {
        fields.Text(Key(L"whcdv", i), where.defaultValue);
        fields.Text(Key(L"whcf", i), where.column);
        fields.Int(Key(L"whcft", i), where.columnType);
        fields.Int(Key(L"whcot", i), where.op);
        fields.Int(Key(L"whct", i), where.source);
        fields.Text(Key(L"whcv", i), where.value);
        fields.Text(Key(L"whcpn", i), where.parameterName);
    });
}

// A data-source binding's record; `key` is its key in the project's map.
template <class Fields, class Binding, class Text>
void VisitDataList(Fields& fields, Binding& binding, Text& key)
{
    std::int32_t rows = std::int32_t(binding.sampleRows.size());
    // The bare "dlC" is the number of rows; with an index added, as in "dlC0", it is the column
    // count of that row.
    fields.IntOrZero(L"dlC", rows);
    fields.Text(L"gud", key);
    fields.Int(L"dfl", binding.itemsFloatLeft);
    fields.Int(L"iifo", binding.secondFlag);
    fields.Text(L"sn", binding.scriptSignature);
    fields.IntOrZero(L"mt", binding.mode);
    fields.Int(L"dei", binding.sampleRecordId);
    fields.Text(L"guid", binding.guid);
    std::int32_t names = std::int32_t(binding.valueMap.size());
    // The count is stored here because VisitNameMap does not store one; this line must stay ahead
    // of that call for the reader to know how many pairs follow.
    fields.IntOrZero(L"func", names);
    VisitNameMap(fields, names, binding.valueMap);
    VisitSampleRows(fields, rows, binding.sampleRows);
    VisitScript(fields, binding.script);
    VisitStringList(fields, L"tbef", binding.extraTexts);
}

// The keys carry no prefix or index, so a record has room for one such event only, unlike the
// server events below.
template <class Fields, class Event>
void VisitJsEvent(Fields& fields, Event& event)
{
    fields.Text(L"gs", event.globalScript);
    fields.Text(L"s", event.script);
    fields.Text(L"en", event.name);
    fields.Text(L"fn", event.functionName);
    fields.Text(L"gi", event.identifier);
    fields.IntOrZero(L"t", event.origin);
    fields.Float(L"ver", event.version);
    fields.Text(L"au", event.author);
    fields.Text(L"tim", event.time);
    fields.Text(L"cs", event.extraText);
    fields.Text(L"d", event.description);
    VisitTexts(fields, L"ujc", L"uj", event.scripts);
    VisitTexts(fields, L"ucc", L"uc", event.stylesheets);
    VisitTexts(fields, L"ueic", L"ue", event.images);
}

// Declared ahead of its definition because VisitServerEvents calls it first.
template <class Fields, class Text, class Event>
void VisitServerEvent(Fields& fields, const std::wstring& prefix, Text& key, Event& event);

// The server events of one shared record, each under "k<i>"; their count is
// kept by the record that announces them.
template <class Fields, class Events>
void VisitServerEvents(Fields& fields, std::int32_t count, Events& events)
{
    fields.Items(count, events, [&](int i, auto& key, auto& event) { VisitServerEvent(fields, Key(L"k", i), key, event); });
}

// One server event inside the shared record, its keys under `prefix`.
template <class Fields, class Text, class Event>
void VisitServerEvent(Fields& fields, const std::wstring& prefix, Text& key, Event& event)
{
    // The prefix separates the events that share the record: for the event at index 3 it is "k3",
    // which makes this key "k3key".
    fields.Text(prefix + L"key", key);
    fields.Text(prefix + L"ajg", event.identifier);
    fields.Text(prefix + L"ajn", event.name);
    fields.Text(prefix + L"ajps", event.dataScript);
    fields.Text(prefix + L"ajmn", event.mainFunction);
    fields.IntOrZero(prefix + L"ajy", event.requestType);
    fields.Text(prefix + L"ajlc", event.logicScript);
    fields.Text(prefix + L"ajcn", event.className);
    fields.Text(prefix + L"ajrg", event.extraText);
    fields.Int(prefix + L"ajch", event.regenerate);
    fields.Text(prefix + L"ajdc", event.description);
    fields.Text(prefix + L"ajsig", event.signature);
    fields.Float(prefix + L"ajver", event.version);
    fields.Text(prefix + L"ajau", event.author);
    fields.IntOrZero(prefix + L"ajst", event.origin);
    fields.List(prefix + L"ajpc", event.parameters, [&](int j, auto& parameter) {
        // Parameters add their own index to the event's prefix, so parameter 0 of event 3 has its
        // name under "k3p0ajpn", while their count is under "k3ajpc".
        const std::wstring base = prefix + L"p" + std::to_wstring(j);
        fields.Text(base + L"ajpn", parameter.name);
        fields.Text(base + L"ajpdv", parameter.defaultValue);
        fields.IntOrZero(base + L"ajpft", parameter.type);
        fields.IntOrZero(base + L"ajpin", parameter.required);
        fields.Text(base + L"ajpr", parameter.pattern);
        fields.IntOrZero(base + L"ajpvt", parameter.source);
    });
    // The property values and the users also get the event's prefix, as their keys would otherwise
    // repeat from one event to the next.
    VisitNamedValues(fields, event.propertyValues, prefix + L"mvp");
    VisitStringSet(fields, event.users, prefix + L"using");
}

// The event properties of a page, one record; their count is one of the
// page header's keys.
template <class Fields, class Properties>
void VisitEventProperties(Fields& fields, std::int32_t count, Properties& properties)
{
    fields.Items(count, properties, [&](int i, auto& property) {
        // For the property at index 2 the base is "les2", giving "les2n" for its name and "les2pc"
        // for the number of its values.
        const std::wstring base = Key(L"les", i);
        fields.Text(base + L"n", property.name);
        fields.Text(base + L"g", property.identifier);
        fields.Text(base + L"t", property.title);
        fields.List(base + L"pc", property.values, [&](int j, auto& value) {
            // Values do not extend the property's base but have one of their own, made of both
            // indexes. The property index is needed because every property numbers its values from
            // 0 within the same record.
            const std::wstring valueBase = Key(L"k", i, L"pro", j);
            fields.Text(valueBase + L"n", value.name);
            fields.Text(valueBase + L"v", value.value);
            fields.Int(valueBase + L"t", value.type);
        });
    });
}
