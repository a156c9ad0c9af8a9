/*
 * Builds the separated keys for long lists and tests whether the old forms still work for a given
 * list.
 */
#include "store/ListKeyForms.h"

#include "store/RecordKeys.h"

#include <set>

namespace {

constexpr std::size_t kMaxNameBytes = 127;

}

std::wstring NumberedListKey(const std::wstring& prefix, int index)
{
    return Key(prefix + L"n", index);
}

bool GrowingKeysFit(const std::wstring& prefix, std::size_t count)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The growing key contains every earlier index: with tbef, 22 texts take 10 * 5 + 12 * 6 =
        // 122, and the 23rd makes 128, over the limit.
        length += prefix.size() + std::to_wstring(i).size();
        if (length > kMaxNameBytes)
            return false;
    }
    return true;
}

bool SampleKeysCollide(const std::vector<std::map<std::wstring, std::wstring>>& rows)
{
    std::set<std::wstring> joined;
    // Repeats the old join of row and column, so a failed insert means that two cells share a key.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            if (!joined.insert(std::to_wstring(i) + std::to_wstring(j)).second)
                return true;
    return false;
}

std::wstring SampleKey(const std::wstring& prefix, int row, int column, bool separated)
{
    return Key(prefix, row, separated ? L"_" : L"", column);
}
