// Writers of data-source bindings, event records and the list shapes they
// share.
#include "model/CDataSourceBinding.h"
#include "model/EventPropertyRecord.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/DataRecordVisitors.h"
#include "store/RecordFieldWriter.h"
#include "store/ServerEventRecord.h"

// A null binding writes no record at all. Otherwise the visitor passes each field to the writer,
// which fills the record, and Commit comes after the last field.
void CProjectSerializer::WriteDataList(CRecordFile& file, const CDataSourceBinding* binding, const std::wstring& key)
{
    if (!binding)
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitDataList(fields, *binding, key);
    record.Commit();
}

// Adds to a record the caller has opened and must commit itself; an empty map is still passed to
// the visitor.
void CProjectSerializer::WriteNameMap(const StringMap& map, CRecord& record)
{
    RecordFieldWriter fields(record);
    VisitNameMap(fields, 0, map);
}

// Gives each event its own record, in key order; no events means no records.
void CProjectSerializer::WriteJsEvents(CRecordFile& file, const std::map<std::wstring, ScriptEventRecord>& events)
{
    for (const auto& entry : events)
        WriteJsEvent(file, entry.second);
}

void CProjectSerializer::WriteJsEvent(CRecordFile& file, const ScriptEventRecord& event)
{
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitJsEvent(fields, event);
    record.Commit();
}

// Unlike the script events, all server events share one record. The empty test comes before the
// record is opened.
void CProjectSerializer::WriteAjaxMethods(CRecordFile& file, const std::map<std::wstring, ServerEventRecord>& events)
{
    if (events.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitServerEvents(fields, 0, events);
    record.Commit();
}

// The whole list goes into one record, and an empty list leaves none.
void CProjectSerializer::WriteEventProperties(CRecordFile& file, const std::vector<EventPropertyRecord>& properties)
{
    if (properties.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitEventProperties(fields, 0, properties);
    record.Commit();
}
