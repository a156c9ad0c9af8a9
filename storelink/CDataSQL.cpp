/*
 * Implements the part of a database connection that all dialects share: it checks names, assembles
 * statements from pieces supplied by the virtual dialect hooks, and hands them to the virtual
 * RunStatements and QueryRows. The public operations clear the error state first, so the error
 * text and the unanswered flag describe the latest one. Names pass CheckName before they are
 * quoted into a statement. The calls that create, change or drop a table write out their SQL text
 * before running it.
 */
#include "storelink/CDataSQL.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const wchar_t* kNoColumns = L"数据表至少需要一个字段";
constexpr const wchar_t* kNoChanges = L"没有要修改的字段";

// Two statements A and B become "A;", a line break and "B;". The text is for the caller's log;
// RunStatements receives the separate statements.
std::wstring JoinStatements(const std::vector<std::string>& statements)
{
    std::string joined;
    for (const std::string& statement : statements) {
        if (!joined.empty())
            joined += "\r\n";
        joined += statement + ";";
    }
    return os::FromUtf8(joined);
}

// Accepts "id" in any letter case, so a field cannot repeat the implicit key under another
// spelling.
bool IsIdColumn(const std::wstring& name)
{
    return name.size() == 2 && (name[0] == L'i' || name[0] == L'I') && (name[1] == L'd' || name[1] == L'D');
}

}

// An unknown code gives an empty string, which ColumnDefinition passes on and its callers turn
// into an error.
std::string CDataSQL::MapColumnType(std::int32_t type, std::int32_t length, const TextTypeNames& names)
{
    // Longer strings take the dialect's unsized text, as a sized one that
    // long would not fit a row.
    constexpr std::int32_t kLongestVarchar = 4000;
    constexpr std::int32_t kDefaultVarchar = 50;
    constexpr std::int32_t kMaxDecimalScale = 8;
    constexpr std::int32_t kFixedVarchar = 255;
    switch (type) {
    case 0:
    case 10:
        return "INT";
    case 1:
        // Length 4000 is still sized, 4001 takes the overlong type, and 0 or a negative length
        // becomes 50.
        if (length > kLongestVarchar)
            return names.overlong;
        return std::string(names.varchar) + "(" + std::to_string(length > 0 ? length : kDefaultVarchar) + ")";
    case 2:
        return "DATETIME";
    case 3:
        // The scale is forced into 0..8: a length of 12 gives DECIMAL(18,8), and -1 gives
        // DECIMAL(18,0).
        return "DECIMAL(18," + std::to_string(std::clamp(length, 0, kMaxDecimalScale)) + ")";
    case 4:
    case 5:
    case 9:
        return "TINYINT";
    case 6:
        return std::string(names.varchar) + "(" + std::to_string(kFixedVarchar) + ")";
    case 7:
        return names.longText;
    case 8:
        return names.text;
    default:
        return std::string();
    }
}

void CDataSQL::DeleteSQL(CDataSQL* sql)
{
    delete sql;
}

void CDataSQL::DeleteVectorStrings(std::vector<std::wstring>* names)
{
    delete names;
}

void CDataSQL::DeleteTable(SQLRows* rows)
{
    FreeRows(rows);
}

void CDataSQL::FreeRows(SQLRows* rows)
{
    delete rows;
}

std::wstring CDataSQL::GetErrorMsg(const std::wstring& fallback) const
{
    return error_.empty() ? fallback : error_;
}

// Also resets the unanswered state, so an ordinary failure never looks like a statement that may
// still have run.
int CDataSQL::Fail(std::wstring text)
{
    error_ = std::move(text);
    unanswered_ = false;
    unansweredSession_ = 0;
    return 0;
}

// Fail has to run first, because it clears the two fields set after it.
int CDataSQL::FailUnanswered(std::wstring text, std::uint64_t session)
{
    Fail(std::move(text));
    unanswered_ = true;
    unansweredSession_ = session;
    return 0;
}

// The list is allocated only once ListDatabases has succeeded, so a failure leaves nothing for the
// caller to free.
int CDataSQL::GetDataBase(std::vector<std::wstring>*& names)
{
    ClearError();
    names = nullptr;
    std::vector<std::wstring> found;
    if (!ListDatabases(found))
        return 0;
    names = new std::vector<std::wstring>(std::move(found));
    return 1;
}

int CDataSQL::CreateDataBase(const std::wstring& name)
{
    ClearError();
    std::string checked;
    if (!CheckName(name, checked, L"数据库"))
        return 0;
    return RunStatements({CreateDatabaseText(checked)});
}

// Validates all fields before running anything. The parameter sql is assigned only after the
// checks pass, so on an earlier failure it keeps its old content.
int CDataSQL::CreateTable(const std::wstring& name, const std::vector<SQLTableField>& fields, std::wstring& sql)
{
    ClearError();
    std::string table;
    if (!CheckName(name, table, L"数据表"))
        return 0;
    // Starting with the id column keeps the column list valid even when no field is given or the
    // only field is "id"; it also lets each later column begin with a comma.
    std::string columns = IdColumn();
    for (const SQLTableField& field : fields) {
        // Every table has its "id" key already.
        if (IsIdColumn(field.name))
            continue;
        std::string column;
        if (!CheckName(field.name, column, L"字段"))
            return 0;
        const std::string definition = ColumnDefinition(column, field.type, field.length, field.allowNull != 0);
        if (definition.empty())
            return Fail(L"字段“" + field.name + L"”的类型无效：" + std::to_wstring(field.type));
        columns += ", " + definition;
    }
    const std::vector<std::string> statements{"CREATE TABLE " + QuoteName(table) + " (" + columns + ")" +
                                              TableOptions()};
    sql = JoinStatements(statements);
    return RunStatements(statements);
}

// Sorts the changes into additions and drops, then lets the dialect build the statements. Since
// the whole list is checked first, one invalid change means that none is run.
int CDataSQL::ChangeTableField(const std::wstring& name, const std::vector<DBChangeField>& changes,
                               std::wstring& sql)
{
    ClearError();
    std::string table;
    if (!CheckName(name, table, L"数据表"))
        return 0;
    if (changes.empty())
        return Fail(kNoChanges);
    std::vector<std::string> added;
    std::vector<std::string> dropped;
    for (const DBChangeField& change : changes) {
        std::string column;
        if (!CheckName(change.name, column, L"字段"))
            return 0;
        // Unlike CreateTable, which skips an "id" field, this refuses it: adding it would repeat
        // the key and dropping it would remove the key.
        if (IsIdColumn(change.name))
            return Fail(L"不能修改主键字段“" + change.name + L"”");
        if (change.action == DBChangeField::Drop) {
            // Dropped entries are bare quoted names, while added entries are full column
            // definitions; AlterTable relies on that difference.
            dropped.push_back(QuoteName(column));
            continue;
        }
        if (change.action != DBChangeField::Add)
            return Fail(L"字段“" + change.name + L"”的修改方式无效");
        // Rows already in the table have no value for a new column.
        const std::string definition = ColumnDefinition(column, change.type, change.length, true);
        if (definition.empty())
            return Fail(L"字段“" + change.name + L"”的类型无效：" + std::to_wstring(change.type));
        added.push_back(definition);
    }
    const std::vector<std::string> statements = AlterTable(QuoteName(table), added, dropped);
    sql = JoinStatements(statements);
    return RunStatements(statements);
}

// Drops a table on the server; the static overload of the same name only frees a row list in
// memory.
int CDataSQL::DeleteTable(const std::wstring& name, std::wstring& sql)
{
    return DropTable(name, sql);
}

int CDataSQL::DropTable(const std::wstring& name, std::wstring& sql)
{
    ClearError();
    std::string table;
    if (!CheckName(name, table, L"数据表"))
        return 0;
    const std::vector<std::string> statements{"DROP TABLE " + QuoteName(table)};
    sql = JoinStatements(statements);
    return RunStatements(statements);
}

SQLRows* CDataSQL::GetTables(const std::wstring& sql)
{
    ClearError();
    if (sql.empty()) {
        Fail(L"查询语句为空");
        return nullptr;
    }
    return QueryRows(os::ToUtf8(sql));
}

// An unknown table yields no rows, so the result is 1 with an empty list; on failure columns is
// left as it was.
int CDataSQL::GetTableColumns(const std::wstring& name, std::vector<std::wstring>& columns)
{
    ClearError();
    std::string table;
    if (!CheckName(name, table, L"数据表"))
        return 0;
    // The table name is quoted as text here, since it is compared as a value and not used as an
    // identifier. The alias fixes the key read below, where at() would throw if it were absent.
    const std::string query = "SELECT COLUMN_NAME AS column_name FROM INFORMATION_SCHEMA.COLUMNS WHERE " +
                              CurrentCatalogCondition() + " AND TABLE_NAME = " + QuoteText(table) +
                              " ORDER BY ORDINAL_POSITION";
    // QueryRows hands over ownership, so the rows are released on each way out.
    const std::unique_ptr<SQLRows> rows(QueryRows(query));
    if (!rows)
        return 0;
    columns.clear();
    for (const SQLRow& row : *rows)
        columns.push_back(row.at(L"column_name").ToText());
    return 1;
}

std::string CDataSQL::ColumnDefinition(const std::string& name, std::int32_t type, std::int32_t length,
                                       bool allowNull) const
{
    const std::string columnType = ColumnType(type, length);
    if (columnType.empty())
        return std::string();
    return QuoteName(name) + " " + columnType + (allowNull ? " NULL" : " NOT NULL");
}
