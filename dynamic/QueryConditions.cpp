/*
 * Maps WHERE operators between the texts offered for choice, their integer codes and the texts
 * shown in the condition list, and builds the display and parameter names of conditions. A code is
 * simply a position in two parallel arrays, one searched to get the code, the other indexed to get
 * the shown text.
 */
#include "dynamic/QueryConditions.h"

#include <algorithm>
#include <array>

#include "model/helpers/Catalogues.h"

namespace {

// The position is the operator code, so both arrays must keep the same order: "<>" is found at 5
// below and shown as "!=" from 5 here.
constexpr std::array<const wchar_t*, 9> kOperatorTexts = {L"=",  L">",    L"<",       L">=",         L"<=",
                                                          L"!=", L"Like", L"IS NULL", L"IS NOT NULL"};
// The offered texts differ from the shown ones for "<>" and "IS Not NULL".
constexpr std::array<const wchar_t*, 9> kOfferedTexts = {L"=",  L">",    L"<",       L">=",         L"<=",
                                                         L"<>", L"Like", L"IS NULL", L"IS Not NULL"};

bool IsNullTest(int code)
{
    return code == WhereOperator::IsNull || code == WhereOperator::IsNotNull;
}

}

std::vector<std::wstring> WhereOperatorsOfType(int type)
{
    switch (type) {
    case kFieldNumber:
    case kFieldDate:
    case kFieldDecimal:
    case kFieldCount: return {L"=", L">", L"<", L"<=", L">=", L"<>", L"IS NULL", L"IS Not NULL"};
    case kFieldString:
    case kFieldImage:
    case kFieldText:
    case kFieldTextImage: return {L"=", L"<>", L"Like", L"IS NULL", L"IS Not NULL"};
    case kFieldRecommended:
    case kFieldPopular:
    case kFieldState: return {L"="};
    default: return {L"=", L"IS NULL", L"IS Not NULL"};
    }
}

int WhereOperatorCode(const std::wstring& text)
{
    // The match is exact, case included. Shown spellings such as "!=" are not in this array and
    // end up as Equal, so pass only offered texts.
    const auto found = std::find(kOfferedTexts.begin(), kOfferedTexts.end(), text);
    return found == kOfferedTexts.end() ? WhereOperator::Equal : int(found - kOfferedTexts.begin());
}

std::wstring WhereOperatorText(int code)
{
    // A code outside 0 to 8 is shown as "=".
    return code >= 0 && code < int(kOperatorTexts.size()) ? kOperatorTexts[std::size_t(code)] : kOperatorTexts[0];
}

std::wstring WhereExpression(const SQLWhere& where)
{
    const std::wstring head = where.column + L" " + WhereOperatorText(where.op);
    // A null test takes no value, hence no parameter: "age > @age", but "age IS NULL".
    return IsNullTest(where.op) ? head : head + L" @" + where.column;
}

std::wstring WhereValueDisplay(const SQLWhere& where)
{
    if (where.source == WhereSource::None)
        return where.value;
    return ValueSourceName(where.source) + L"(\"" + where.value + L"\")";
}

bool CheckWhereValue(SQLWhere& where, std::wstring& message)
{
    // The default is overwritten even when the check below then fails.
    if (where.source == WhereSource::None)
        where.defaultValue = where.value;
    return CheckValueOfFieldType(where.columnType, where.defaultValue, message);
}

std::wstring NewWhereParamName(const std::vector<SQLWhere>& list, const std::wstring& column)
{
    const auto taken = [&list](const std::wstring& name) {
        return std::any_of(list.begin(), list.end(), [&name](const SQLWhere& where) {
            // A condition without a parameter name of its own occupies its column name.
            return (where.parameterName.empty() ? where.column : where.parameterName) == name;
        });
    };
    // With "id" and "id1" taken, the loop tries both and returns "id2".
    std::wstring name = column;
    for (int n = 1; taken(name); ++n)
        name = column + std::to_wstring(n);
    return name;
}
