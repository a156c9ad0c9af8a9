#pragma once
// Keys of repeated items: a literal joined with decimal positions, no
// separators, as the stored files have them.
#include <string>

inline std::wstring Key(const std::wstring& prefix, int index)
{
    return prefix + std::to_wstring(index);
}

inline std::wstring Key(const std::wstring& prefix, int index, const std::wstring& suffix)
{
    return prefix + std::to_wstring(index) + suffix;
}

inline std::wstring Key(const std::wstring& prefix, int first, const std::wstring& middle, int second)
{
    return prefix + std::to_wstring(first) + middle + std::to_wstring(second);
}
