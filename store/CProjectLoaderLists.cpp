// Readers of the list-shaped members of an element.
#include "model/TagComponentRef.h"
#include "model/TransitionRecord.h"
#include "store/CountBudget.h"
#include "store/CProjectLoader.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordKeys.h"
#include "store/RecordListReaders.h"
#include "store/StoredCodes.h"

void CProjectLoader::ReadStringMap(StringMap& map, CRecordFile& file, int count)
{
    count = BoundRecordCount(count, file);
    for (int i = 0; i < count && file.ExpectRecord(); ++i) {
        std::wstring key;
        std::wstring value;
        CRecord record(file);
        record.GetString(L"k", key).GetString(L"v", value);
        record.Commit();
        map.emplace(std::move(key), std::move(value));
    }
}

void CProjectLoader::ReadNamedValues(CRecord& record, std::vector<NamedValue>& values, const std::wstring& prefix)
{
    CountBudget budget(record);
    ReadNamedValueKeys(record, values, prefix, budget);
}

void CProjectLoader::ReadTagComponents(CRecord& record, std::vector<TagComponentRef>& components, int count)
{
    count = CountBudget(record).Take(count);
    for (int i = 0; i < count; ++i) {
        TagComponentRef component;
        record.GetString(Key(L"tagtcn", i), component.name).GetInt(Key(L"tagtct", i), component.type);
        components.push_back(std::move(component));
    }
}

void CProjectLoader::ReadTransitions(std::unique_ptr<std::vector<TransitionRecord>>& slot, CRecordFile& file,
                                     int count)
{
    if (count <= 0)
        return;
    slot = std::make_unique<std::vector<TransitionRecord>>();
    CRecord record(file);
    count = CountBudget(record).Take(count);
    for (int i = 0; i < count; ++i) {
        TransitionRecord transition;
        record.GetString(Key(L"t", i), transition.title)
            .GetString(Key(L"p", i), transition.property)
            .GetString(Key(L"f", i), transition.timing)
            .GetFloat(Key(L"du", i), transition.duration)
            .GetFloat(Key(L"d", i), transition.delay);
        slot->push_back(std::move(transition));
    }
    record.Commit();
    // An element never holds an empty transition list.
    if (slot->empty())
        slot.reset();
}
