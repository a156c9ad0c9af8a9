// Readers of the list-shaped members of an element.
#include "model/TagComponentRef.h"
#include "model/TransitionRecord.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/ListRecordVisitors.h"
#include "store/RecordFieldReader.h"
#include "store/StoredCodes.h"

// Each entry has a record of its own, committed before the next one is expected. A key that occurs
// twice, or is already in the map, keeps its earlier value.
void CProjectLoader::ReadStringMap(StringMap& map, CRecordFile& file, int count)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        std::wstring key;
        std::wstring value;
        CRecord record(file);
        RecordFieldReader fields(record);
        VisitStringMapEntry(fields, key, value);
        record.Commit();
        map.emplace(std::move(key), std::move(value));
    }
}

// Reads from the record the caller has open and leaves the commit to it; the prefix is passed on
// to the visitor that reads the fields.
void CProjectLoader::ReadNamedValues(CRecord& record, std::vector<NamedValue>& values, const std::wstring& prefix)
{
    RecordFieldReader fields(record);
    VisitNamedValues(fields, values, prefix);
}

void CProjectLoader::ReadTagComponents(CRecord& record, std::vector<TagComponentRef>& components, int count)
{
    RecordFieldReader fields(record);
    VisitTagComponents(fields, count, components);
}

void CProjectLoader::ReadTransitions(std::unique_ptr<std::vector<TransitionRecord>>& slot, CRecordFile& file,
                                     int count)
{
    // The whole list is one record, so count means transitions inside it. With a count of zero the
    // slot stays untouched and the file does not move.
    if (count <= 0 || !file.ExpectRecord())
        return;
    slot = std::make_unique<std::vector<TransitionRecord>>();
    CRecord record(file);
    RecordFieldReader fields(record);
    VisitTransitions(fields, count, *slot);
    record.Commit();
    // An element never holds an empty transition list.
    if (slot->empty())
        slot.reset();
}
