#pragma once
// The SQL Server dialect. No SQL Server runs on this system, so it builds
// SQL text only: connecting and running always fail with a text that says
// so, after filling the statement texts the callers log.
#include "storelink/CDataSQL.h"

class CSqlServerDataSQL : public CDataSQL {
public:
    static constexpr const wchar_t* kUnreachable = L"无法连接到 SQL Server：本系统上没有可用的 SQL Server 数据库服务器";

    int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                   const std::wstring& password, int databaseRequired) override;
    int UpdateVersion(std::int64_t stamp) override;
    int ExecSQL(const std::wstring& script) override;
    bool IsConnected() const override { return false; }
    int EndSession(std::uint64_t session) override;

protected:
    std::string QuoteName(const std::string& name) const override { return "[" + name + "]"; }
    // N'...' with quotes doubled; T-SQL has no backslash escapes.
    std::string QuoteText(const std::string& text) const override;
    bool NamedParameters() const override { return true; }
    std::string Placeholder(const std::string& parameterName) const override { return "@" + parameterName; }
    std::string CurrentTime() const override { return "GETDATE()"; }
    std::string CurrentCatalogCondition() const override { return "TABLE_CATALOG = DB_NAME()"; }
    std::string ColumnType(std::int32_t type, std::int32_t length) const override;
    std::string IdColumn() const override;
    std::string TableOptions() const override { return std::string(); }
    std::string LimitedSelect(const std::string& columns, const std::string& rest, int rowLimit) const override;
    std::vector<std::string> AlterTable(const std::string& table, const std::vector<std::string>& added,
                                        const std::vector<std::string>& dropped) const override;
    std::string CreateDatabaseText(const std::string& name) const override;

    int RunStatements(const std::vector<std::string>& statements) override;
    SQLRows* QueryRows(const std::string& query) override;
    int ListDatabases(std::vector<std::wstring>& names) override;
};
