#pragma once
// The rules of a query's WHERE conditions as the conditions dialog offers
// and checks them: the operators a column type allows, how a condition is
// shown, the check of its default value and its unique parameter name.
#include <string>
#include <vector>

#include "model/SQLWhere.h"

// The key column every data source has; it compares as a number.
inline constexpr const wchar_t* kWhereKeyColumn = L"id";

// The operator texts offered for a column of that type, in order.
std::vector<std::wstring> WhereOperatorsOfType(int type);
// The code of an offered operator text; 0 for any other text.
int WhereOperatorCode(const std::wstring& text);
// The text of a code as the condition list shows it.
std::wstring WhereOperatorText(int code);
// "column op @column", or "column op" for the null tests.
std::wstring WhereExpression(const SQLWhere& where);
// `Source("value")` for a request source, the literal otherwise.
std::wstring WhereValueDisplay(const SQLWhere& where);
// A literal condition takes its value as default first. False with the
// message to show when the default is not a value of the column's type.
bool CheckWhereValue(SQLWhere& where, std::wstring& message);
// The column name, or the column name followed by the first free number,
// so that no condition of the list shares it.
std::wstring NewWhereParamName(const std::vector<SQLWhere>& list, const std::wstring& column);
