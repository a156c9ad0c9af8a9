// Readers of data-source bindings, event records and the list shapes they
// share.
#include "model/CDataSourceBinding.h"
#include "model/EventPropertyRecord.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/DataRecordVisitors.h"
#include "store/RecordFieldReader.h"
#include "store/ServerEventRecord.h"
#include "store/StoredCodes.h"

// A null binding returns before a record is looked for, so the file position does not move.
// ReadElement relies on this: it calls here for every element and passes null when no binding was
// announced.
void CProjectLoader::ReadDataList(CRecordFile& file, CDataSourceBinding* binding, std::wstring* key)
{
    if (!binding || !file.ExpectRecord())
        return;
    std::wstring unusedKey;
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitDataList(fields, *binding, key ? *key : unusedKey);
    // Operator and source arrive as bare numbers from the file. One outside its enum's range is
    // replaced, an operator by Equal and a source by None, so later code meets only known codes.
    for (SQLWhere& where : binding->script.where) {
        where.op = ClampCode(where.op, WhereOperator::Equal, WhereOperator::IsNotNull, WhereOperator::Equal);
        where.source = ClampCode(where.source, WhereSource::None, WhereSource::Cookies, WhereSource::None);
    }
    record.Commit();
}

void CProjectLoader::ReadNameMap(CRecord& record, StringMap& map, int count)
{
    // The map is part of a record the caller has open, so nothing is committed here; that stays
    // with the caller.
    RecordFieldReader fields(record);
    VisitNameMap(fields, count, map);
}

void CProjectLoader::ReadJsEvents(CRecordFile& file, std::map<std::wstring, ScriptEventRecord>& events, int count,
                                  bool keyByIdentifier)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        ScriptEventRecord event;
        ReadJsEvent(file, event);
        // The key is copied out in its own statement because the next one moves the event away.
        // With a duplicate key, emplace keeps the event read first.
        std::wstring key = keyByIdentifier ? event.identifier : event.name;
        events.emplace(std::move(key), std::move(event));
    }
}

void CProjectLoader::ReadJsEvent(CRecordFile& file, ScriptEventRecord& event)
{
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitJsEvent(fields, event);
    record.Commit();
}

void CProjectLoader::ReadAjaxMethods(CRecordFile& file, std::map<std::wstring, ServerEventRecord>& events, int count)
{
    // All methods share one record, unlike ReadJsEvents with a record per event, so presence is
    // asked once and count means entries inside it. With a count of zero no record is consumed.
    if (count <= 0 || !file.ExpectRecord())
        return;
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitServerEvents(fields, count, events);
    record.Commit();
}

void CProjectLoader::ReadEventProperties(CRecordFile& file, std::vector<EventPropertyRecord>& properties, int count)
{
    if (count <= 0 || !file.ExpectRecord())
        return;
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitEventProperties(fields, count, properties);
    record.Commit();
}
