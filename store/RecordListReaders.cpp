/*
 * Rebuilds lists from numbered keys of an open record: the count under the prefix plus "c" passes
 * through the shared budget, and that many items are then read and added to what the container
 * already holds.
 */
#include "store/RecordListReaders.h"

#include "store/CountBudget.h"
#include "store/CRecord.h"
#include "store/RecordKeys.h"
#include "store/StoredCodes.h"

void ReadNamedValueKeys(CRecord& record, std::vector<NamedValue>& values, const std::wstring& prefix,
                        CountBudget& budget)
{
    const int count = budget.Take(IntOrZero(record, prefix + L"c"));
    for (int i = 0; i < count; ++i) {
        // With prefix "p", item 2 is read from "p2n", "p2v" and "p2t".
        const std::wstring base = Key(prefix, i);
        NamedValue value;
        record.GetString(base + L"n", value.name).GetString(base + L"v", value.value).GetInt(base + L"t", value.type);
        values.push_back(std::move(value));
    }
}

void ReadStringSetKeys(CRecord& record, std::set<std::wstring>& texts, const std::wstring& prefix,
                       CountBudget& budget)
{
    const int count = budget.Take(IntOrZero(record, prefix + L"c"));
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        record.GetString(Key(prefix, i), text);
        // Equal texts collapse, so the set can grow by fewer than count.
        texts.insert(std::move(text));
    }
}
