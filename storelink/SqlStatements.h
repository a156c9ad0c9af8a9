#pragma once
// Splits a script of SQL statements at the semicolons that end them:
// semicolons inside quoted text, quoted names and comments do not count.
// Statements holding nothing but comments and spaces are dropped.
#include <string>
#include <vector>

std::vector<std::string> SplitSqlStatements(const std::string& script, bool backslashEscapes);
