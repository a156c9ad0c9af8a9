// Readers of data-source bindings, event records and the list shapes they
// share.
#include "store/CDataSourceBinding.h"
#include "store/CProjectLoader.h"
#include "store/CountBudget.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/EventPropertyRecord.h"
#include "store/ListKeyForms.h"
#include "store/RecordKeys.h"
#include "store/RecordListReaders.h"
#include "store/ServerEventRecord.h"
#include "store/StoredCodes.h"

namespace {

int ItemCount(CRecord& record, const std::wstring& key, CountBudget& budget)
{
    return budget.Take(IntOrZero(record, key));
}

std::wstring TextOrEmpty(CRecord& record, const std::wstring& key)
{
    std::wstring text;
    record.GetString(key, text);
    return text;
}

void ReadSampleRows(CDataSourceBinding& binding, int rowCount, CRecord& record, CountBudget& budget)
{
    int32_t separatedFlag = 0;
    record.GetInt(kSampleKeysSeparated, separatedFlag);
    const bool separated = separatedFlag != 0;
    std::vector<int> columnCounts;
    for (int i = 0; i < rowCount; ++i)
        columnCounts.push_back(ItemCount(record, Key(L"dlC", i), budget));
    for (int i = 0; i < rowCount; ++i) {
        std::map<std::wstring, std::wstring> row;
        for (int j = 0; j < columnCounts[i]; ++j)
            row.emplace(TextOrEmpty(record, SampleKey(L"dlCK", i, j, separated)),
                        TextOrEmpty(record, SampleKey(L"dlCV", i, j, separated)));
        binding.sampleRows.push_back(std::move(row));
    }
}

void ReadScript(SQLScript& script, CRecord& record, CountBudget& budget)
{
    record.GetString(L"tn", script.tableName)
        .GetString(L"tgi", script.tableId)
        .GetInt(L"ttp", script.rowLimit)
        .GetInt(L"topl", script.pagingEnabled)
        .GetString(L"tpcn", script.totalCountName)
        .GetString(L"tpsn", script.pageSizeName)
        .GetInt(L"tpsv", script.pageSize);
    script.queryType = IntOrZero(record, L"ttt");
    const int columns = ItemCount(record, L"tfdc", budget);
    for (int i = 0; i < columns; ++i)
        script.columns.push_back(TextOrEmpty(record, Key(L"tfdc", i)));
    const int orders = ItemCount(record, L"oc", budget);
    for (int i = 0; i < orders; ++i) {
        OrderType order;
        record.GetString(Key(L"ocn", i), order.column).GetInt(Key(L"oct", i), order.direction);
        script.order.push_back(order);
    }
    const int conditions = ItemCount(record, L"whc", budget);
    for (int i = 0; i < conditions; ++i) {
        SQLWhere where;
        record.GetString(Key(L"whcdv", i), where.defaultValue)
            .GetString(Key(L"whcf", i), where.column)
            .GetInt(Key(L"whcft", i), where.columnType)
            .GetInt(Key(L"whcot", i), where.op)
            .GetInt(Key(L"whct", i), where.source)
            .GetString(Key(L"whcv", i), where.value)
            .GetString(Key(L"whcpn", i), where.parameterName);
        where.op = ClampCode(where.op, WhereOperator::Equal, WhereOperator::IsNotNull, WhereOperator::Equal);
        where.source = ClampCode(where.source, WhereSource::None, WhereSource::Cookies, WhereSource::None);
        script.where.push_back(std::move(where));
    }
}

void ReadTextList(CRecord& record, const wchar_t* countKey, const wchar_t* itemKey, std::vector<std::wstring>& texts,
                  CountBudget& budget)
{
    const int count = ItemCount(record, countKey, budget);
    for (int i = 0; i < count; ++i)
        texts.push_back(TextOrEmpty(record, Key(itemKey, i)));
}

ServerEventRecord ReadServerEvent(const std::wstring& prefix, CRecord& record, CountBudget& budget)
{
    ServerEventRecord event;
    record.GetString(prefix + L"ajg", event.identifier)
        .GetString(prefix + L"ajn", event.name)
        .GetString(prefix + L"ajps", event.dataScript)
        .GetString(prefix + L"ajmn", event.mainFunction);
    event.requestType = IntOrZero(record, prefix + L"ajy");
    record.GetString(prefix + L"ajlc", event.logicScript)
        .GetString(prefix + L"ajcn", event.className)
        .GetString(prefix + L"ajrg", event.extraText)
        .GetInt(prefix + L"ajch", event.regenerate)
        .GetString(prefix + L"ajdc", event.description)
        .GetString(prefix + L"ajsig", event.signature)
        .GetFloat(prefix + L"ajver", event.version)
        .GetString(prefix + L"ajau", event.author);
    event.origin = IntOrZero(record, prefix + L"ajst");
    const int parameters = ItemCount(record, prefix + L"ajpc", budget);
    for (int j = 0; j < parameters; ++j) {
        const std::wstring base = prefix + L"p" + std::to_wstring(j);
        EventParamRecord parameter;
        record.GetString(base + L"ajpn", parameter.name).GetString(base + L"ajpdv", parameter.defaultValue);
        parameter.type = IntOrZero(record, base + L"ajpft");
        parameter.required = IntOrZero(record, base + L"ajpin");
        record.GetString(base + L"ajpr", parameter.pattern);
        parameter.source = IntOrZero(record, base + L"ajpvt");
        event.parameters.push_back(std::move(parameter));
    }
    ReadNamedValueKeys(record, event.propertyValues, prefix + L"mvp", budget);
    ReadStringSetKeys(record, event.users, prefix + L"using", budget);
    return event;
}

}

void CProjectLoader::ReadDataList(CRecordFile& file, CDataSourceBinding* binding, std::wstring* key)
{
    if (!binding)
        return;
    CRecord record(file);
    CountBudget budget(record);
    const int rows = ItemCount(record, L"dlC", budget);
    if (key)
        record.GetString(L"gud", *key);
    record.GetInt(L"dfl", binding->itemsFloatLeft)
        .GetInt(L"iifo", binding->secondFlag)
        .GetString(L"sn", binding->scriptSignature);
    binding->mode = IntOrZero(record, L"mt");
    record.GetInt(L"dei", binding->sampleRecordId).GetString(L"guid", binding->guid);
    ReadNameMap(record, binding->valueMap, IntOrZero(record, L"func"));
    ReadSampleRows(*binding, rows, record, budget);
    ReadScript(binding->script, record, budget);
    ReadStringList(record, L"tbef", binding->extraTexts);
    record.Commit();
}

void CProjectLoader::ReadStringList(CRecord& record, const std::wstring& prefix, std::vector<std::wstring>& texts)
{
    CountBudget budget(record);
    const int count = ItemCount(record, prefix + L"co", budget);
    if (IntOrZero(record, prefix + kNumberedListSuffix) != 0) {
        for (int i = 0; i < count; ++i)
            texts.push_back(TextOrEmpty(record, NumberedListKey(prefix, i)));
        return;
    }
    std::wstring key;
    for (int i = 0; i < count; ++i) {
        key += Key(prefix, i);
        texts.push_back(TextOrEmpty(record, key));
    }
}

void CProjectLoader::ReadNameMap(CRecord& record, StringMap& map, int count)
{
    count = CountBudget(record).Take(count);
    for (int i = 0; i < count; ++i)
        map.emplace(TextOrEmpty(record, Key(L"envk", i)), TextOrEmpty(record, Key(L"envv", i)));
}

void CProjectLoader::ReadJsEvents(CRecordFile& file, std::map<std::wstring, ScriptEventRecord>& events, int count,
                                  bool keyByIdentifier)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        ScriptEventRecord event;
        ReadJsEvent(file, event);
        std::wstring key = keyByIdentifier ? event.identifier : event.name;
        events.emplace(std::move(key), std::move(event));
    }
}

void CProjectLoader::ReadJsEvent(CRecordFile& file, ScriptEventRecord& event)
{
    CRecord record(file);
    record.GetString(L"gs", event.globalScript)
        .GetString(L"s", event.script)
        .GetString(L"en", event.name)
        .GetString(L"fn", event.functionName)
        .GetString(L"gi", event.identifier);
    event.origin = IntOrZero(record, L"t");
    record.GetFloat(L"ver", event.version)
        .GetString(L"au", event.author)
        .GetString(L"tim", event.time)
        .GetString(L"cs", event.extraText)
        .GetString(L"d", event.description);
    CountBudget budget(record);
    ReadTextList(record, L"ujc", L"uj", event.scripts, budget);
    ReadTextList(record, L"ucc", L"uc", event.stylesheets, budget);
    ReadTextList(record, L"ueic", L"ue", event.images, budget);
    record.Commit();
}

void CProjectLoader::ReadAjaxMethods(CRecordFile& file, std::map<std::wstring, ServerEventRecord>& events, int count)
{
    if (count <= 0)
        return;
    CRecord record(file);
    CountBudget budget(record);
    count = budget.Take(count);
    for (int i = 0; i < count; ++i) {
        const std::wstring prefix = Key(L"k", i);
        std::wstring key = TextOrEmpty(record, prefix + L"key");
        events.emplace(std::move(key), ReadServerEvent(prefix, record, budget));
    }
    record.Commit();
}

void CProjectLoader::ReadEventProperties(CRecordFile& file, std::vector<EventPropertyRecord>& properties, int count)
{
    if (count <= 0)
        return;
    CRecord record(file);
    CountBudget budget(record);
    count = budget.Take(count);
    for (int i = 0; i < count; ++i) {
        const std::wstring base = Key(L"les", i);
        EventPropertyRecord property;
        record.GetString(base + L"n", property.name)
            .GetString(base + L"g", property.identifier)
            .GetString(base + L"t", property.title);
        const int values = ItemCount(record, base + L"pc", budget);
        for (int j = 0; j < values; ++j) {
            const std::wstring valueBase = Key(L"k", i, L"pro", j);
            NamedValue value;
            record.GetString(valueBase + L"n", value.name)
                .GetString(valueBase + L"v", value.value)
                .GetInt(valueBase + L"t", value.type);
            property.values.push_back(std::move(value));
        }
        properties.push_back(std::move(property));
    }
    record.Commit();
}

void CProjectLoader::ReadStringSet(CRecord& record, std::set<std::wstring>& texts, const std::wstring& prefix)
{
    CountBudget budget(record);
    ReadStringSetKeys(record, texts, prefix, budget);
}
