#pragma once
// Keys of the template code cache (data.t): entry i under "k%d"; its list
// items under "k%duc%d" and "k%duj%d".
#include <string>

inline std::wstring TemplateCacheKey(int entry)
{
    return L"k" + std::to_wstring(entry);
}

inline std::wstring TemplateCacheItemKey(int entry, const wchar_t* list, int item)
{
    return TemplateCacheKey(entry) + list + std::to_wstring(item);
}
