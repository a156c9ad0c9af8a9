// Writers of the list-shaped members of an element.
#include "model/TagComponentRef.h"
#include "model/TransitionRecord.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/ListRecordVisitors.h"
#include "store/RecordFieldWriter.h"

// Writes lists in two ways. String maps and transitions open and commit records of their own,
// while named values and tag components only add fields to a record that the caller has open and
// must commit. An empty map writes nothing.
void CProjectSerializer::WriteStringMap(const StringMap& map, CRecordFile& file)
{
    for (const auto& [key, value] : map) {
        CRecord record(file);
        RecordFieldWriter fields(record);
        VisitStringMapEntry(fields, key, value);
        record.Commit();
    }
}

void CProjectSerializer::WriteNamedValues(CRecord& record, const std::vector<NamedValue>& values,
                                          const std::wstring& prefix)
{
    RecordFieldWriter fields(record);
    VisitNamedValues(fields, values, prefix);
}

void CProjectSerializer::WriteTagComponents(CRecord& record, const std::vector<TagComponentRef>& components)
{
    RecordFieldWriter fields(record);
    VisitTagComponents(fields, 0, components);
}

// All transitions share one record, unlike the entries of a string map, which get one each. A null
// list writes no record.
void CProjectSerializer::WriteTransitions(const std::vector<TransitionRecord>* transitions, CRecordFile& file)
{
    if (!transitions)
        return;
    CRecord record(file);
    RecordFieldWriter fields(record);
    VisitTransitions(fields, 0, *transitions);
    record.Commit();
}
