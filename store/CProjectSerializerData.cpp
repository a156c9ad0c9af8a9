// Writers of data-source bindings, event records and the list shapes they
// share.
#include "store/CDataSourceBinding.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/EventPropertyRecord.h"
#include "store/ListKeyForms.h"
#include "store/RecordKeys.h"
#include "store/ServerEventRecord.h"

namespace {

void WriteSampleRows(const std::vector<std::map<std::wstring, std::wstring>>& rows, CRecord& record)
{
    const bool separated = SampleKeysCollide(rows);
    if (separated)
        record.SetInt(kSampleKeysSeparated, 1);
    for (size_t i = 0; i < rows.size(); ++i)
        record.SetInt(Key(L"dlC", int(i)), int32_t(rows[i].size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        int j = 0;
        for (const auto& [column, value] : rows[i]) {
            record.SetString(SampleKey(L"dlCK", int(i), j, separated), column);
            record.SetString(SampleKey(L"dlCV", int(i), j, separated), value);
            ++j;
        }
    }
}

void WriteScript(const SQLScript& script, CRecord& record)
{
    record.SetString(L"tn", script.tableName)
        .SetString(L"tgi", script.tableId)
        .SetInt(L"ttp", script.rowLimit)
        .SetInt(L"topl", script.pagingEnabled)
        .SetString(L"tpcn", script.totalCountName)
        .SetString(L"tpsn", script.pageSizeName)
        .SetInt(L"tpsv", script.pageSize)
        .SetInt(L"ttt", script.queryType)
        .SetInt(L"tfdc", int32_t(script.columns.size()));
    for (size_t i = 0; i < script.columns.size(); ++i)
        record.SetString(Key(L"tfdc", int(i)), script.columns[i]);
    record.SetInt(L"oc", int32_t(script.order.size()));
    for (size_t i = 0; i < script.order.size(); ++i)
        record.SetString(Key(L"ocn", int(i)), script.order[i].column)
            .SetInt(Key(L"oct", int(i)), script.order[i].direction);
    record.SetInt(L"whc", int32_t(script.where.size()));
    for (size_t i = 0; i < script.where.size(); ++i) {
        const SQLWhere& where = script.where[i];
        const int n = int(i);
        record.SetString(Key(L"whcdv", n), where.defaultValue)
            .SetString(Key(L"whcf", n), where.column)
            .SetInt(Key(L"whcft", n), where.columnType)
            .SetInt(Key(L"whcot", n), where.op)
            .SetInt(Key(L"whct", n), where.source)
            .SetString(Key(L"whcv", n), where.value)
            .SetString(Key(L"whcpn", n), where.parameterName);
    }
}

void WriteTextList(CRecord& record, const wchar_t* countKey, const wchar_t* itemKey,
                   const std::vector<std::wstring>& texts)
{
    record.SetInt(countKey, int32_t(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        record.SetString(Key(itemKey, int(i)), texts[i]);
}

void WriteServerEvent(const std::wstring& prefix, const std::wstring& key, const ServerEventRecord& event,
                      CProjectSerializer& writer, CRecord& record)
{
    record.SetString(prefix + L"key", key)
        .SetString(prefix + L"ajg", event.identifier)
        .SetString(prefix + L"ajn", event.name)
        .SetString(prefix + L"ajps", event.dataScript)
        .SetString(prefix + L"ajmn", event.mainFunction)
        .SetInt(prefix + L"ajy", event.requestType)
        .SetString(prefix + L"ajlc", event.logicScript)
        .SetString(prefix + L"ajcn", event.className)
        .SetString(prefix + L"ajrg", event.extraText)
        .SetInt(prefix + L"ajch", event.regenerate)
        .SetString(prefix + L"ajdc", event.description)
        .SetString(prefix + L"ajsig", event.signature)
        .SetFloat(prefix + L"ajver", event.version)
        .SetString(prefix + L"ajau", event.author)
        .SetInt(prefix + L"ajst", event.origin)
        .SetInt(prefix + L"ajpc", int32_t(event.parameters.size()));
    for (size_t j = 0; j < event.parameters.size(); ++j) {
        const EventParamRecord& parameter = event.parameters[j];
        const std::wstring base = prefix + L"p" + std::to_wstring(j);
        record.SetString(base + L"ajpn", parameter.name)
            .SetString(base + L"ajpdv", parameter.defaultValue)
            .SetInt(base + L"ajpft", parameter.type)
            .SetInt(base + L"ajpin", parameter.required)
            .SetString(base + L"ajpr", parameter.pattern)
            .SetInt(base + L"ajpvt", parameter.source);
    }
    writer.WriteNamedValues(record, event.propertyValues, prefix + L"mvp");
    writer.WriteStringSet(record, event.users, prefix + L"using");
}

}

void CProjectSerializer::WriteDataList(CRecordFile& file, const CDataSourceBinding* binding, const std::wstring& key)
{
    if (!binding)
        return;
    CRecord record(file);
    record.SetInt(L"dlC", int32_t(binding->sampleRows.size()))
        .SetString(L"gud", key)
        .SetInt(L"dfl", binding->itemsFloatLeft)
        .SetInt(L"iifo", binding->secondFlag)
        .SetString(L"sn", binding->scriptSignature)
        .SetInt(L"mt", binding->mode)
        .SetInt(L"dei", binding->sampleRecordId)
        .SetString(L"guid", binding->guid)
        .SetInt(L"func", int32_t(binding->valueMap.size()));
    WriteNameMap(binding->valueMap, record);
    WriteSampleRows(binding->sampleRows, record);
    WriteScript(binding->script, record);
    WriteStringList(record, L"tbef", binding->extraTexts);
    record.Commit();
}

void CProjectSerializer::WriteStringList(CRecord& record, const std::wstring& prefix,
                                         const std::vector<std::wstring>& texts)
{
    record.SetInt(prefix + L"co", int32_t(texts.size()));
    if (!GrowingKeysFit(prefix, texts.size())) {
        record.SetInt(prefix + kNumberedListSuffix, 1);
        for (size_t i = 0; i < texts.size(); ++i)
            record.SetString(NumberedListKey(prefix, int(i)), texts[i]);
        return;
    }
    std::wstring key;
    for (size_t i = 0; i < texts.size(); ++i) {
        key += Key(prefix, int(i));
        record.SetString(key, texts[i]);
    }
}

void CProjectSerializer::WriteNameMap(const StringMap& map, CRecord& record)
{
    int i = 0;
    for (const auto& [key, value] : map) {
        record.SetString(Key(L"envk", i), key).SetString(Key(L"envv", i), value);
        ++i;
    }
}

void CProjectSerializer::WriteJsEvents(CRecordFile& file, const std::map<std::wstring, ScriptEventRecord>& events)
{
    for (const auto& entry : events)
        WriteJsEvent(file, entry.second);
}

void CProjectSerializer::WriteJsEvent(CRecordFile& file, const ScriptEventRecord& event)
{
    CRecord record(file);
    record.SetString(L"gs", event.globalScript)
        .SetString(L"s", event.script)
        .SetString(L"en", event.name)
        .SetString(L"fn", event.functionName)
        .SetString(L"gi", event.identifier)
        .SetInt(L"t", event.origin)
        .SetFloat(L"ver", event.version)
        .SetString(L"au", event.author)
        .SetString(L"tim", event.time)
        .SetString(L"cs", event.extraText)
        .SetString(L"d", event.description);
    WriteTextList(record, L"ujc", L"uj", event.scripts);
    WriteTextList(record, L"ucc", L"uc", event.stylesheets);
    WriteTextList(record, L"ueic", L"ue", event.images);
    record.Commit();
}

void CProjectSerializer::WriteAjaxMethods(CRecordFile& file, const std::map<std::wstring, ServerEventRecord>& events)
{
    if (events.empty())
        return;
    CRecord record(file);
    int i = 0;
    for (const auto& [key, event] : events)
        WriteServerEvent(Key(L"k", i++), key, event, *this, record);
    record.Commit();
}

void CProjectSerializer::WriteEventProperties(CRecordFile& file, const std::vector<EventPropertyRecord>& properties)
{
    if (properties.empty())
        return;
    CRecord record(file);
    for (size_t i = 0; i < properties.size(); ++i) {
        const EventPropertyRecord& property = properties[i];
        const std::wstring base = Key(L"les", int(i));
        record.SetString(base + L"n", property.name)
            .SetString(base + L"g", property.identifier)
            .SetString(base + L"t", property.title)
            .SetInt(base + L"pc", int32_t(property.values.size()));
        for (size_t j = 0; j < property.values.size(); ++j) {
            const std::wstring valueBase = Key(L"k", int(i), L"pro", int(j));
            record.SetString(valueBase + L"n", property.values[j].name)
                .SetString(valueBase + L"v", property.values[j].value)
                .SetInt(valueBase + L"t", property.values[j].type);
        }
    }
    record.Commit();
}

void CProjectSerializer::WriteStringSet(CRecord& record, const std::set<std::wstring>& texts,
                                        const std::wstring& prefix)
{
    record.SetInt(prefix + L"c", int32_t(texts.size()));
    int i = 0;
    for (const std::wstring& text : texts)
        record.SetString(Key(prefix, i++), text);
}
