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
    // shorter text in a larger buffer would carry its trailing NULs. The
    // check looks at the array's end only, so that it costs nothing per key.
    static_assert(N >= 1);
    assert(key[N - 1] == L'\0' && (N == 1 || key[N - 2] != L'\0'));
    return {key, N - 1};
}

inline std::wstring_view RecordFieldKey(std::wstring_view key)
{
    return key;
}
