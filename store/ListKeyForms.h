#pragma once
// Two key schemes of the stored files break down on long lists: the growing
// keys of a string list pass the 127-byte name limit (a "tbef" list after 22
// texts), and the "dlCK%d%d" keys of sample rows join two numbers without a
// separator, so row 1 column 10 and row 11 column 0 meet. Lists that the old
// keys hold are written with them unchanged; longer ones get a flag and
// separated keys, which the readers also understand.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Flag key suffix of a string list written with numbered keys, and the key
// of text i in that form.
inline constexpr const wchar_t* kNumberedListSuffix = L"cn";
std::wstring NumberedListKey(const std::wstring& prefix, int index);
// Whether the growing key of the last of `count` texts fits the name limit.
bool GrowingKeysFit(const std::wstring& prefix, std::size_t count);

// Flag key of sample rows written with separated keys.
inline constexpr const wchar_t* kSampleKeysSeparated = L"dlCs";
bool SampleKeysCollide(const std::vector<std::map<std::wstring, std::wstring>>& rows);
std::wstring SampleKey(const std::wstring& prefix, int row, int column, bool separated);
