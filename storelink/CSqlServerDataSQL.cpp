/*
 * Builds SQL Server statement text and refuses whatever would need a server. The text methods are
 * const and keep no state, so they can be called in any order. The methods that would connect, run
 * or read all go through Fail with one shared message.
 */
#include "storelink/CSqlServerDataSQL.h"

namespace {

// The separator goes in only once joined holds text, so {"a", "b"} gives "a, b" and an empty list
// gives an empty string.
std::string JoinColumns(const std::vector<std::string>& columns)
{
    std::string joined;
    for (const std::string& column : columns)
        joined += (joined.empty() ? "" : ", ") + column;
    return joined;
}

}

int CSqlServerDataSQL::Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                                  const std::wstring& password, int databaseRequired)
{
    return Fail(kUnreachable);
}

int CSqlServerDataSQL::UpdateVersion(std::int64_t stamp)
{
    return Fail(kUnreachable);
}

int CSqlServerDataSQL::ExecSQL(const std::wstring& script)
{
    return Fail(kUnreachable);
}

int CSqlServerDataSQL::EndSession(std::uint64_t session)
{
    return Fail(kUnreachable);
}

// The quote is copied and then added again, so O'Brien becomes N'O''Brien'.
std::string CSqlServerDataSQL::QuoteText(const std::string& text) const
{
    std::string quoted = "N'";
    for (char ch : text) {
        quoted += ch;
        if (ch == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string CSqlServerDataSQL::ColumnType(std::int32_t type, std::int32_t length) const
{
    return MapColumnType(type, length, {"NVARCHAR", "NVARCHAR(MAX)", "NVARCHAR(MAX)", "NVARCHAR(MAX)"});
}

// IDENTITY(1,1) numbers rows from 1 in steps of 1.
std::string CSqlServerDataSQL::IdColumn() const
{
    return "[id] INT IDENTITY(1,1) NOT NULL PRIMARY KEY";
}

// Nothing is put between columns and rest, so rest must bring its own leading space: "[a]", " FROM
// [t]" and 5 give "SELECT TOP 5 [a] FROM [t]". A limit of 0 or less means none.
std::string CSqlServerDataSQL::LimitedSelect(const std::string& columns, const std::string& rest,
                                             int rowLimit) const
{
    return "SELECT " + (rowLimit > 0 ? "TOP " + std::to_string(rowLimit) + " " : std::string()) + columns + rest;
}

// T-SQL cannot add and drop in one statement.
std::vector<std::string> CSqlServerDataSQL::AlterTable(const std::string& table, const std::vector<std::string>& added,
                                                       const std::vector<std::string>& dropped) const
{
    // Names go in as given, so they must arrive quoted. Adding comes first, so a table whose old
    // columns are all replaced is never left without one.
    std::vector<std::string> statements;
    if (!added.empty())
        statements.push_back("ALTER TABLE " + table + " ADD " + JoinColumns(added));
    if (!dropped.empty())
        statements.push_back("ALTER TABLE " + table + " DROP COLUMN " + JoinColumns(dropped));
    return statements;
}

std::string CSqlServerDataSQL::CreateDatabaseText(const std::string& name) const
{
    return "CREATE DATABASE " + QuoteName(name);
}

int CSqlServerDataSQL::RunStatements(const std::vector<std::string>& statements)
{
    return Fail(kUnreachable);
}

SQLRows* CSqlServerDataSQL::QueryRows(const std::string& query)
{
    Fail(kUnreachable);
    return nullptr;
}

int CSqlServerDataSQL::ListDatabases(std::vector<std::wstring>& names)
{
    return Fail(kUnreachable);
}
