#pragma once
// The keys visitors name. A key written as a literal has its length known
// where it is written, so looking it up or storing it measures nothing.
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
constexpr std::wstring_view RecordFieldKey(const wchar_t (&key)[N])
{
    // Only literals (or arrays filled to the end) may come this way: a
    // shorter text in a larger buffer would carry its trailing bytes.
    assert(std::char_traits<wchar_t>::length(key) == N - 1);
    return {key, N - 1};
}

inline std::wstring_view RecordFieldKey(std::wstring_view key)
{
    return key;
}
