// Writers of data-source bindings, event records and the list shapes they
// share.
#include "store/CDataSourceBinding.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/DataRecordVisitors.h"
#include "store/EventPropertyRecord.h"
#include "store/RecordFieldWriter.h"
#include "store/ServerEventRecord.h"

void CProjectSerializer::WriteDataList(CRecordFile& file, const CDataSourceBinding* binding, const std::wstring& key)
{
    if (!binding)
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitDataList(fields, *binding, key);
    WriteStringList(record, L"tbef", binding->extraTexts);
    record.Commit();
}

void CProjectSerializer::WriteStringList(CRecord& record, const std::wstring& prefix,
                                         const std::vector<std::wstring>& texts)
{
    RecordFieldWriter fields(record);
    VisitStringList(fields, prefix, texts);
}

void CProjectSerializer::WriteNameMap(const StringMap& map, CRecord& record)
{
    RecordFieldWriter fields(record);
    VisitNameMap(fields, 0, map);
}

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

void CProjectSerializer::WriteAjaxMethods(CRecordFile& file, const std::map<std::wstring, ServerEventRecord>& events)
{
    if (events.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    fields.Items(0, events, [&](int i, auto& key, auto& event) { VisitServerEvent(fields, Key(L"k", i), key, event); });
    record.Commit();
}

void CProjectSerializer::WriteEventProperties(CRecordFile& file, const std::vector<EventPropertyRecord>& properties)
{
    if (properties.empty())
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitEventProperties(fields, 0, properties);
    record.Commit();
}

void CProjectSerializer::WriteStringSet(CRecord& record, const std::set<std::wstring>& texts,
                                        const std::wstring& prefix)
{
    RecordFieldWriter fields(record);
    VisitStringSet(fields, texts, prefix);
}
