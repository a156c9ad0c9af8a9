// Writers of the list-shaped members of an element.
#include "model/TagComponentRef.h"
#include "model/TransitionRecord.h"
#include "store/CProjectSerializer.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordKeys.h"

void CProjectSerializer::WriteStringMap(const StringMap& map, CRecordFile& file)
{
    for (const auto& [key, value] : map) {
        CRecord record(file);
        record.SetString(L"k", key).SetString(L"v", value);
        record.Commit();
    }
}

void CProjectSerializer::WriteNamedValues(CRecord& record, const std::vector<NamedValue>& values,
                                          const std::wstring& prefix)
{
    record.SetInt(prefix + L"c", int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const std::wstring base = Key(prefix, int(i));
        record.SetString(base + L"n", values[i].name)
            .SetString(base + L"v", values[i].value)
            .SetInt(base + L"t", values[i].type);
    }
}

void CProjectSerializer::WriteTagComponents(CRecord& record, const std::vector<TagComponentRef>& components)
{
    for (size_t i = 0; i < components.size(); ++i)
        record.SetString(Key(L"tagtcn", int(i)), components[i].name)
            .SetInt(Key(L"tagtct", int(i)), components[i].type);
}

void CProjectSerializer::WriteTransitions(const std::vector<TransitionRecord>* transitions, CRecordFile& file)
{
    if (!transitions)
        return;
    CRecord record(file);
    for (size_t i = 0; i < transitions->size(); ++i) {
        const TransitionRecord& transition = (*transitions)[i];
        const int n = int(i);
        record.SetString(Key(L"t", n), transition.title)
            .SetString(Key(L"p", n), transition.property)
            .SetString(Key(L"f", n), transition.timing)
            .SetFloat(Key(L"du", n), transition.duration)
            .SetFloat(Key(L"d", n), transition.delay);
    }
    record.Commit();
}
