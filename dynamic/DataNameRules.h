#pragma once
// The name rules of databases and data-source columns and tables, checked
// before any name reaches the database library. ASCII only: "新闻" is as
// malformed as "1abc".
#include <string>

// An ASCII letter, then at least one ASCII letter, digit or "_".
bool IsDataFieldName(const std::wstring& text);
// An ASCII letter, digit or "_", then letters, digits or "_"; more than
// three characters in all.
bool IsDatabaseName(const std::wstring& text);
