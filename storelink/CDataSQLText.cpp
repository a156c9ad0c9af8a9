// The SQL texts of CDataSQL: checked names, conditions, order and SELECT.
#include "storelink/CDataSQL.h"

#include <algorithm>
#include <array>

#include "platform/os/CodePage.h"

namespace {

// BuildCondition indexes this array with SQLWhere::op, so the order has to follow the numbering of
// WhereOperator. The last two entries take no value, which IsValueComparison decides.
constexpr std::array<const char*, 9> kOperators{"=", ">", "<", ">=", "<=", "<>", "LIKE", "IS NULL", "IS NOT NULL"};
// Upper bound of the range check in BuildCondition: a source numbered above it is refused until
// this moves.
constexpr std::int32_t kLastSource = WhereSource::Cookies;
constexpr std::int32_t kDateType = 2;
constexpr std::int32_t kRecommendType = 4;
constexpr std::int32_t kHotType = 5;
constexpr std::int32_t kStatusType = 9;

bool IsAsciiLetter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

// Accepts ASCII only, so the length limit counts the same in characters as in the UTF-8 bytes made
// from the name.
bool IsPlainIdentifier(const std::wstring& name)
{
    if (name.empty() || name.size() > CDataSQL::kMaxNameLength || !IsAsciiLetter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [](wchar_t ch) {
        return IsAsciiLetter(ch) || (ch >= L'0' && ch <= L'9') || ch == L'_';
    });
}

// Characters outside A to Z pass unchanged, so the Chinese words that FlagValue compares with stay
// intact.
std::wstring AsciiLower(std::wstring text)
{
    for (wchar_t& ch : text)
        if (ch >= L'A' && ch <= L'Z')
            ch = ch - L'A' + L'a';
    return text;
}

// The flag columns store 0 or 1; these words mean 0.
std::string FlagValue(const std::wstring& lower, const wchar_t* zeroWord)
{
    // Whatever is not a zero word becomes 1, an empty text or "2" included.
    return lower == L"0" || lower == L"false" || lower == zeroWord ? "0" : "1";
}

bool IsValueComparison(std::int32_t op)
{
    return op != WhereOperator::IsNull && op != WhereOperator::IsNotNull;
}

}

// Writes checked only on success. On failure the error is already set, with what naming the kind
// of name at its start, so callers just return.
bool CDataSQL::CheckName(const std::wstring& name, std::string& checked, const wchar_t* what)
{
    if (!IsPlainIdentifier(name)) {
        Fail(std::wstring(what) + L"名称“" + name + L"”无效：须以英文字母开头，只含英文字母、数字和下划线，最多 " +
             std::to_wstring(kMaxNameLength) + L" 个字符");
        return false;
    }
    checked = os::ToUtf8(name);
    return true;
}

std::string CDataSQL::DesignValue(const SQLWhere& where, const std::wstring& value) const
{
    const std::wstring lower = AsciiLower(value);
    // A column called id, in any case, is handled as type 0 whatever its columnType says. That
    // matches no case below, so its value ends as quoted text.
    switch (AsciiLower(where.column) == L"id" ? 0 : where.columnType) {
    case kDateType:
        // The date words match in any case. CurrentTime is an SQL expression and stays unquoted,
        // while any other date text falls through to the quoting at the end.
        if (lower == L"now")
            return CurrentTime();
        if (lower == L"mindate")
            return QuoteText("1753-01-01");
        if (lower == L"maxdate")
            return QuoteText("5000-01-01");
        break;
    case kRecommendType:
    case kHotType:
        // Flags return before the LIKE handling, so they get neither quotes nor percent signs.
        return FlagValue(lower, L"否");
    case kStatusType:
        return FlagValue(lower, L"锁定");
    default:
        break;
    }
    const std::string text = os::ToUtf8(value);
    // The percent signs go on before quoting so that they land inside the literal: ab under LIKE
    // becomes '%ab%'.
    return QuoteText(where.op == WhereOperator::Like ? "%" + text + "%" : text);
}

bool CDataSQL::BuildCondition(const SQLWhere& where, bool generated, std::string& text)
{
    std::string column;
    if (!CheckName(where.column, column, L"字段"))
        return false;
    // Must come before kOperators is indexed, since op is a plain number from the caller.
    if (where.op < 0 || where.op >= static_cast<std::int32_t>(kOperators.size()) || where.source < 0 ||
        where.source > kLastSource) {
        Fail(L"条件“" + where.column + L"”的运算符或取值来源无效");
        return false;
    }
    const std::string left = QuoteName(column) + " " + kOperators[where.op];
    // Decided before any value is looked at, so a null test needs no parameter and is never
    // dropped for an empty default.
    if (!IsValueComparison(where.op)) {
        text = left;
        return true;
    }
    if (generated) {
        std::string parameter;
        // A dialect with unnamed parameters skips the name check and passes Placeholder an empty
        // name; MySQL answers "?" regardless.
        if (NamedParameters() && !CheckName(where.parameterName, parameter, L"参数"))
            return false;
        text = left + " " + Placeholder(parameter);
        return true;
    }
    // At design time there is no request: a request-sourced condition
    // compares with its default value, or is left out without one.
    const std::wstring& value = where.source == WhereSource::None ? where.value : where.defaultValue;
    // Empty text with a true result tells BuildWhere to skip the condition. A fixed value that is
    // empty is still compared.
    if (where.source != WhereSource::None && value.empty()) {
        text.clear();
        return true;
    }
    text = left + " " + DesignValue(where, value);
    return true;
}

bool CDataSQL::BuildWhere(const std::vector<SQLWhere>& where, bool generated, std::string& text)
{
    text.clear();
    for (const SQLWhere& item : where) {
        std::string condition;
        if (!BuildCondition(item, generated, condition))
            return false;
        if (condition.empty())
            continue;
        // Tests the text built so far, not the position, so a skipped first condition leaves no
        // leading AND.
        if (!text.empty())
            text += " AND ";
        text += condition;
    }
    return true;
}

bool CDataSQL::BuildOrder(const std::vector<OrderType>& order, std::string& text)
{
    text.clear();
    for (const OrderType& item : order) {
        std::string column;
        if (!CheckName(item.column, column, L"排序字段"))
            return false;
        if (item.direction != 0 && item.direction != 1) {
            Fail(L"排序字段“" + item.column + L"”的排序方向无效");
            return false;
        }
        if (!text.empty())
            text += ", ";
        text += QuoteName(column) + (item.direction == 1 ? " ASC" : " DESC");
    }
    return true;
}

bool CDataSQL::BuildSelect(const SQLScript& script, bool bounded, bool generated, std::string& text)
{
    std::string table;
    if (!CheckName(script.tableName, table, L"数据表"))
        return false;
    std::string columns;
    for (const std::wstring& name : script.columns) {
        std::string column;
        if (!CheckName(name, column, L"字段"))
            return false;
        columns += (columns.empty() ? "" : ", ") + QuoteName(column);
    }
    std::string where;
    std::string order;
    if (!BuildWhere(script.where, generated, where) || !BuildOrder(script.order, order))
        return false;
    std::string rest = " FROM " + QuoteName(table);
    if (!where.empty())
        rest += " WHERE " + where;
    if (!order.empty())
        rest += " ORDER BY " + order;
    // Zero means no limit, and negatives count as zero. When bounded, a limit of 50 with pages of
    // 20 gives 20, and with pages of 100 stays 50.
    int rowLimit = std::max(script.rowLimit, 0);
    if (bounded) {
        if (rowLimit == 0)
            rowLimit = kDesignRowLimit;
        if (script.pagingEnabled && script.pageSize > 0)
            rowLimit = std::min(rowLimit, static_cast<int>(script.pageSize));
    }
    text = LimitedSelect(columns.empty() ? "*" : columns, rest, rowLimit);
    return true;
}

std::wstring CDataSQL::GetSQLScript(const SQLScript& script, int comparison, int generated)
{
    ClearError();
    std::string text;
    const bool forCode = generated != 0;
    // The design limits apply only when both flags are zero; comparison and generated texts keep
    // the script's own row limit.
    if (!BuildSelect(script, !forCode && !comparison, forCode, text))
        return std::wstring();
    return os::FromUtf8(text);
}

// An empty result can mean no conditions or a failure; the error, cleared first, tells them apart.
std::wstring CDataSQL::GetWhere(const std::vector<SQLWhere>& where, int generated)
{
    ClearError();
    std::string text;
    if (!BuildWhere(where, generated != 0, text))
        return std::wstring();
    return os::FromUtf8(text);
}

std::wstring CDataSQL::GetOrder(const std::vector<OrderType>& order, int withKeyword)
{
    ClearError();
    std::string text;
    if (!BuildOrder(order, text))
        return std::wstring();
    // The keyword is added only when there is something to sort by, so an empty order stays empty.
    return os::FromUtf8(withKeyword && !text.empty() ? "ORDER BY " + text : text);
}
