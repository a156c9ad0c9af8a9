/*
 * Makes the pieces of generated C# data code: type words, name parts, SQL statements with their
 * parameter blocks, and the parameter lists and constant values of query methods. A field's type
 * code picks a row of one table, from which DbTypeOf makes the type and size in each field's
 * parameter line. BuildBllParams and BuildDalParams walk the same conditions in the same order,
 * because the arguments listed by the first have to fit the declarations made by the second.
 * Results leave as return values or through output strings; nothing is kept in the object.
 */
#include "generate/CAspNetWrite.h"

#include <algorithm>
#include <stdexcept>

#include "model/SQLScript.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"

namespace {

constexpr size_t kBindingIdLength = 6;
constexpr size_t kElementIdLength = 10;
constexpr int kImageNameLength = 60;
// Must list the same parameters in the same order as kPagedArguments. Both end in a comma so that
// conditions can follow; the builders trim the last one.
constexpr const wchar_t* kPagedDeclarations = L"int pageID, int pageSize,ref int dataCount,";
constexpr const wchar_t* kPagedArguments = L"pageID,pageSize,ref dataCount,";
// Stops inside the C# string, right after the @, so the parameter name has to follow directly.
constexpr const wchar_t* kParLineStart = L"                        MakeInParam(\"@";
constexpr const wchar_t* kParBlockStart = L"            DbParameter[] par = {\r\n";
constexpr const wchar_t* kParBlockEnd = L"            };\r\n";

[[noreturn]] void ThrowText(const wchar_t* text)
{
    // The exception carries narrow text, so whoever shows the message has to read it as UTF-8.
    throw std::runtime_error(os::ToUtf8(text));
}

// DbType sizes: 0 none, -1 the field's length, -60 the length times 60,
// anything else that fixed size.
constexpr int kNoSize = 0;
constexpr int kFieldLength = -1;
constexpr int kLengthTimesImages = -kImageNameLength;

// A row's position in kFieldTypes is its field type code, so rows must not be reordered or
// removed.
struct FieldTypeRow {
    const wchar_t* typeName;
    const wchar_t* defaultValue;
    const wchar_t* converter;
    const wchar_t* dbType;
    int dbSize;
};

// Numbers are Int32 in the database: a 16-bit parameter would refuse
// values above 32767.
constexpr FieldTypeRow kFieldTypes[] = {
    {L"int", L"0", L"ToInt", L"Int32", kNoSize},
    {L"string", L"string.Empty", L"ToString", L"String", kFieldLength},
    {L"DateTime", L"DateTime.MinValue", L"ToDateTime", L"DateTime", kNoSize},
    {L"double", L"0.0", L"ToDouble", L"Double", kNoSize},
    {L"int", L"0", L"ToInt", L"Int16", kNoSize},
    {L"int", L"0", L"ToInt", L"Int16", kNoSize},
    {L"string", L"string.Empty", L"ToString", L"String", kImageNameLength},
    {L"string", L"string.Empty", L"ToString", L"String", kNoSize},
    {L"string", L"string.Empty", L"ToString", L"String", kLengthTimesImages},
    {L"int", L"0", L"ToInt", L"Int16", kNoSize},
    {L"int", L"0", L"ToInt", L"Int32", kNoSize},
};

const FieldTypeRow& RowOrThrow(int code, const wchar_t* error)
{
    // kFieldCount is not a number of types but the last valid code, that of count fields, hence
    // the test with > instead of >=.
    if (code < 0 || code > kFieldCount)
        ThrowText(error);
    return kFieldTypes[code];
}

bool IsNullTest(const SQLWhere& item)
{
    // These tests compare with no value, so the parameter builders pass over them.
    return item.op == WhereOperator::IsNull || item.op == WhereOperator::IsNotNull;
}

const CDataFieldInfo* FindField(const TableCodeContext& context, const std::wstring& name)
{
    const auto it = context.fieldsByName.find(name);
    return it == context.fieldsByName.end() ? nullptr : it->second;
}

// The pointers lead into table.fields and hold only as long as the table and that list stay
// unchanged.
std::vector<const CDataFieldInfo*> StoredFields(const CDataTableInfo& table)
{
    std::vector<const CDataFieldInfo*> fields;
    for (const CDataFieldInfo& field : table.fields)
        if (field.editable && field.type != kFieldCount)
            fields.push_back(&field);
    return fields;
}

std::wstring InfoParLines(const std::vector<const CDataFieldInfo*>& fields)
{
    std::wstring lines;
    for (size_t i = 0; i < fields.size(); ++i) {
        const CDataFieldInfo& field = *fields[i];
        // A string field "title" of length 50 gives MakeInParam("@title",DbType.String,
        // 50,info.title).
        lines += kParLineStart + field.name + L"\",DbType." + CAspNetWrite::DbTypeOf(field) + L",info." +
                 field.name + L")";
        lines += i + 1 < fields.size() ? L",\r\n" : L"\r\n";
    }
    return lines;
}

}

CAspNetWrite::CAspNetWrite(const CProjectModel* project) : CLanBaseWrite(project) {}

CAspNetWrite::~CAspNetWrite() = default;

std::wstring CAspNetWrite::GetTypeName(int fieldType) { return CSharpTypeName(fieldType); }

std::wstring CAspNetWrite::CSharpTypeName(int fieldType)
{
    return RowOrThrow(fieldType, L"无法找到类型").typeName;
}

std::wstring CAspNetWrite::DefaultValueOf(int fieldType)
{
    return RowOrThrow(fieldType, L"无法找到类型").defaultValue;
}

std::wstring CAspNetWrite::ConverterName(int fieldType)
{
    return RowOrThrow(fieldType, L"无法找到类型").converter;
}

std::wstring CAspNetWrite::DbTypeOf(const CDataFieldInfo& field)
{
    const FieldTypeRow& row = RowOrThrow(field.type, L"无效类型");
    std::wstring name = row.dbType;
    // The size follows the type after a comma, so the result fills two arguments of the generated
    // call. With field length 5, a kFieldLength row gives "String, 5" and a kLengthTimesImages row
    // "String, 300".
    if (row.dbSize == kFieldLength)
        name += L", " + std::to_wstring(field.length);
    else if (row.dbSize == kLengthTimesImages)
        name += L", " + std::to_wstring(field.length * kImageNameLength);
    else if (row.dbSize != kNoSize)
        name += L", " + std::to_wstring(row.dbSize);
    return name;
}

std::wstring CAspNetWrite::ClassNameOf(const std::wstring& tableName) { return Capitalize(tableName); }

std::wstring CAspNetWrite::BindingShortId(const std::wstring& bindingId)
{
    return UpperPrefix(bindingId, kBindingIdLength);
}

std::wstring CAspNetWrite::ElementShortId(const std::wstring& elementId)
{
    // An id shorter than ten characters comes back whole.
    return elementId.substr(0, kElementIdLength);
}

std::wstring CAspNetWrite::EscapeLiteral(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    for (wchar_t ch : text) {
        if (ch == L'\\' || ch == L'"')
            escaped += L'\\';
        escaped += ch;
    }
    return escaped;
}

std::wstring CAspNetWrite::BuildUpdateSql(const CDataTableInfo& table, std::wstring& parBlock)
{
    // The statement and the parameter block come from one list, so each @name in the SET part has
    // its parameter. Fields title and price give "SET [title] = @title,[price] = @price".
    const std::vector<const CDataFieldInfo*> fields = StoredFields(table);
    std::wstring sql = L"UPDATE [" + table.name + L"] SET ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i ? L"," : L"") + (L"[" + fields[i]->name + L"] = @" + fields[i]->name);
    sql += L" WHERE ID = @ID";
    parBlock = kParBlockStart;
    // The row key is not taken from the field list, so its line is added here; BuildInsertSql
    // passes no id.
    parBlock += kParLineStart + std::wstring(L"id\",DbType.Int32,info.id),\r\n");
    parBlock += InfoParLines(fields) + kParBlockEnd;
    return sql;
}

std::wstring CAspNetWrite::BuildInsertSql(const CDataTableInfo& table, std::wstring& parBlock)
{
    const std::vector<const CDataFieldInfo*> fields = StoredFields(table);
    std::wstring columns;
    std::wstring values;
    // SQL pairs columns and values by position, so both lists grow in the same step:
    // "([title],[price])VALUES(@title,@price)".
    for (size_t i = 0; i < fields.size(); ++i) {
        columns += (i ? L",[" : L"[") + fields[i]->name + L"]";
        values += (i ? L",@" : L"@") + fields[i]->name;
    }
    parBlock = kParBlockStart + InfoParLines(fields) + kParBlockEnd;
    return L"Insert [" + table.name + L"] (" + columns + L")VALUES(" + values + L")";
}

std::wstring CAspNetWrite::BuildBllParams(const SQLScript& script, std::wstring& args, const TableCodeContext& context)
{
    std::wstring declarations;
    args.clear();
    if (script.pagingEnabled) {
        declarations = kPagedDeclarations;
        args = kPagedArguments;
    }
    for (const SQLWhere& item : script.where) {
        // A condition without a source has a constant value, which BuildDalParams writes into the
        // data-access code, so callers pass nothing for it.
        if (IsNullTest(item) || item.source == WhereSource::None)
            continue;
        const CDataFieldInfo* field = FindField(context, item.column);
        if (!field)
            continue;
        // With paging and one int condition named id, the declarations end as "int pageID, int
        // pageSize,ref int dataCount,int m_id" and the arguments as "pageID,pageSize,ref
        // dataCount,m_id".
        declarations += CSharpTypeName(field->type) + L" m_" + item.parameterName + L",";
        args += L"m_" + item.parameterName + L",";
    }
    args = TrimChars(args, L",");
    return TrimChars(declarations, L",");
}

std::wstring CAspNetWrite::BuildDalParams(const SQLScript& script, std::wstring& parBlock, const TableCodeContext& context)
{
    std::wstring declarations = script.pagingEnabled ? kPagedDeclarations : L"";
    parBlock.clear();
    // An empty parBlock means the script has no conditions at all; if each one is skipped below,
    // the block is still written, with no lines in it.
    if (script.where.empty())
        return TrimChars(declarations, L",");
    std::wstring lines;
    for (const SQLWhere& item : script.where) {
        if (IsNullTest(item))
            continue;
        const CDataFieldInfo* field = FindField(context, item.column);
        if (!field)
            continue;
        std::wstring value;
        if (item.source != WhereSource::None) {
            declarations += CSharpTypeName(field->type) + L" m_" + item.parameterName + L",";
            value = L"m_" + item.parameterName;
            // The value is known only when the generated code runs, so the wildcards are joined on
            // there: "%" + m_name + "%".
            if (item.op == WhereOperator::Like)
                value = L"\"%\" + " + value + L" + \"%\"";
        } else {
            value = ConstantWhereValue(item);
        }
        // The last line keeps its comma too, which C# allows in an array initializer.
        lines += kParLineStart + item.parameterName + L"\",DbType." + DbTypeOf(*field) + L"," + value + L"),\r\n";
    }
    parBlock = kParBlockStart + lines + kParBlockEnd;
    return TrimChars(declarations, L",");
}

std::wstring CAspNetWrite::ConstantWhereValue(const SQLWhere& item)
{
    const std::wstring& text = item.value;
    const std::wstring quoted = L"\"" + EscapeLiteral(text) + L"\"";
    switch (item.columnType) {
    case kFieldNumber:
    case kFieldDecimal:
    case kFieldCount:
        // For a whole-number column "12" becomes the number 12, while "12a" falls back to the
        // string literal "12a".
        return NumberLiteral(item.columnType, text).value_or(quoted);
    case kFieldDate:
        // Written as an expression, so the time is taken when the generated code runs, not when
        // the site is generated.
        if (IsSameTextNoCase(text, L"now"))
            return L"DateTime.Now";
        // 1753 is the first year SQL Server's datetime type can hold.
        if (IsSameTextNoCase(text, L"mindate"))
            return L"\"1753/1/1\"";
        if (IsSameTextNoCase(text, L"maxdate"))
            return L"\"5000/1/1\"";
        return quoted;
    case kFieldRecommended:
    case kFieldPopular:
        // Whatever IsFalseWord does not recognise counts as 1.
        return IsFalseWord(text, L"否") ? L"0" : L"1";
    case kFieldState:
        return IsFalseWord(text, L"锁定") ? L"0" : L"1";
    case kFieldString:
    case kFieldImage:
    case kFieldText:
    case kFieldTextImage: {
        // For constants the wildcards go inside the literal, so "abc" becomes "%abc%";
        // BuildDalParams adds its own only to values passed in.
        const std::wstring wildcard = item.op == WhereOperator::Like ? L"%" : L"";
        return L"\"" + wildcard + EscapeLiteral(text) + wildcard + L"\"";
    }
    default:
        return quoted;
    }
}

std::optional<std::wstring> CAspNetWrite::NumberLiteral(int fieldType, const std::wstring& text)
{
    const bool negative = !text.empty() && text[0] == L'-';
    const std::wstring digits = text.substr(negative ? 1 : 0);
    const size_t point = digits.find(L'.');
    const bool decimal = fieldType == kFieldDecimal;
    const std::wstring whole = digits.substr(0, point);
    const std::wstring fraction = point == std::wstring::npos ? std::wstring() : digits.substr(point + 1);
    const auto allDigits = [](const std::wstring& part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
    };
    // Empty text, "+5", ".5", "5." and "1e3" are refused; "3.5" passes for a decimal column only.
    if (!allDigits(whole) || (point != std::wstring::npos && (!decimal || !allDigits(fraction))))
        return std::nullopt;
    if (!decimal) {
        // An int parameter takes nothing wider.
        const std::wstring significant = whole.substr(std::min(whole.find_first_not_of(L'0'), whole.size()));
        // The length is tested first, so std::stoll gets at most ten significant digits and cannot
        // overflow. The added "0" gives it something to read when the text was all zeros.
        // 2147483648 is refused, but -2147483648 passes.
        if (significant.size() > 10 || std::stoll(L"0" + significant) > (negative ? 2147483648LL : 2147483647LL))
            return std::nullopt;
    }
    // Returned as typed, sign and leading zeros included; C# reads 007 as decimal 7.
    return text;
}
