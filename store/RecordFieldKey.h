#pragma once
// The keys visitors name. A key written as a literal has its length known
// where it is written, so looking it up or storing it measures nothing.
#include <cstddef>
#include <string_view>

template <std::size_t N>
constexpr std::wstring_view RecordFieldKey(const wchar_t (&key)[N])
{
    return {key, N - 1};
}

inline std::wstring_view RecordFieldKey(std::wstring_view key)
{
    return key;
}
