/*
 * Answers questions about column types from one rule table and turns data-source columns into
 * SQLTableField records.
 */
#include "dynamic/DataFieldTypes.h"

#include <algorithm>
#include <array>

#include "model/helpers/Catalogues.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"

namespace {

constexpr int kDecimalScaleLimit = 8;
constexpr int kTextImageLimit = 20;

// Looked up by position, so each row must stand at the index equal to its code; a new type also
// needs kDataFieldTypeCount raised.
constexpr std::array<DataFieldTypeRule, kDataFieldTypeCount> kRules{{
    {kFieldNumber, L"0", false, nullptr},
    {kFieldString, L"50", true, nullptr},
    {kFieldDate, L"0", false, nullptr},
    {kFieldDecimal, L"5", true, nullptr},
    {kFieldRecommended, L"0", false, L"Recommend"},
    {kFieldPopular, L"0", false, L"Hot"},
    {kFieldImage, L"0", false, nullptr},
    {kFieldText, L"0", false, nullptr},
    {kFieldTextImage, L"1", true, L"TxtImages"},
    {kFieldState, L"0", false, L"Status"},
    {kFieldCount, L"0", false, L"Count"},
}};

const wchar_t* const kReservedNames[] = {L"id",        L"recommend", L"hot",       L"status",
                                         L"txtimages", L"count",     L"sourcename"};

}

const DataFieldTypeRule& DataFieldTypeRuleOf(int code)
{
    if (code < 0 || code >= kDataFieldTypeCount)
        return kRules[kFieldString];
    return kRules[std::size_t(code)];
}

bool IsNamedDataFieldType(int code)
{
    return code >= 0 && code < kDataFieldTypeCount && kRules[std::size_t(code)].forcedName != nullptr;
}

// Expects a lowered name. "hot" is free for kFieldPopular, which forces it, but reserved for
// kFieldString; "id" and "sourcename" are forced by no type and so are reserved for all.
bool IsReservedFieldName(const std::wstring& lowerName, int type)
{
    if (IsNamedDataFieldType(type) && lowerName == LowerCaseAZ(DataFieldTypeRuleOf(type).forcedName))
        return false;
    return std::find(std::begin(kReservedNames), std::end(kReservedNames), lowerName) != std::end(kReservedNames);
}

// "-3" and "abc" both give 0. "12" gives 8 for a decimal and stays 12 for a string, which has no
// upper limit here.
int ReadFieldLength(const std::wstring& text, int type)
{
    int length = std::max(ParseIntOr(text, -1), 0);
    if (type == kFieldDecimal)
        length = std::min(length, kDecimalScaleLimit);
    else if (type == kFieldTextImage)
        length = std::min(length, kTextImageLimit);
    return length;
}

SQLTableField ToSQLTableField(const CDataFieldInfo& field)
{
    return {field.name, field.type, field.length, L"", field.nullAllowed};
}

// Appends to columns without clearing what is already there.
void BuildTableFields(const CDataTableInfo& table, std::vector<SQLTableField>& columns)
{
    for (const CDataFieldInfo& field : table.fields)
        columns.push_back(ToSQLTableField(field));
}

// The column takes its name from the field itself; the map key only sets the order.
void BuildTableFields(const std::map<std::wstring, CDataFieldInfo>& fields, std::vector<SQLTableField>& columns)
{
    for (const auto& [name, field] : fields)
        columns.push_back(ToSQLTableField(field));
}
