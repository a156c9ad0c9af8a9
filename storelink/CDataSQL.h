#pragma once
// One connection to a database, speaking the dialect of its SQL type. Made
// by GetInstance and released by DeleteSQL. Every operation first forgets the
// last error, and every failure leaves a non-empty text, so an empty
// GetErrorMsg("") after a call means it succeeded.
//
// Names of databases, tables, columns and parameters must be plain
// identifiers (an ASCII letter, then ASCII letters, digits or '_', at most
// 64 characters); they are quoted for the dialect. Column types by code:
//
//   code                MySQL / MariaDB              SQL Server
//   (implicit "id")     INT AUTO_INCREMENT PK        INT IDENTITY(1,1) PK
//   0 number            INT                          INT
//   1 string (length)   VARCHAR(n), TEXT above 4000  NVARCHAR(n), NVARCHAR(MAX)
//                       (n is 50 when the length is not above 0)
//   2 date              DATETIME                     DATETIME
//   3 decimal (scale)   DECIMAL(18,n), n 0..8        DECIMAL(18,n)
//   4 recommend, 5 hot  TINYINT                      TINYINT
//   6 picture           VARCHAR(255)                 NVARCHAR(255)
//   7 text              LONGTEXT                     NVARCHAR(MAX)
//   8 text pictures     TEXT                         NVARCHAR(MAX)
//   9 status            TINYINT                      TINYINT
//   10 count            INT                          INT
//
// Query texts come in three forms, chosen by GetSQLScript's two ints:
//   (0, 0) the design-time query, run by GetTables: condition values appear
//          as quoted literals and the rows are bounded (kDesignRowLimit when
//          the script asks for all rows; the first page when it pages);
//   (1, 0) the same text without the row bound, to compare two scripts;
//   (0, 1) the text for generated code: no double quotes, values as
//          parameters ("?" in condition order for MySQL, "@" + parameter
//          name for SQL Server), the script's own row limit.
// A request-sourced condition takes its default value at design time and is
// left out when that is empty. Date values "mindate", "maxdate" and "now"
// mean 1753-01-01, 5000-01-01 and the server's clock.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/SQLScript.h"
#include "storelink/DBChangeField.h"
#include "storelink/SQLTableField.h"
#include "storelink/SQLType.h"
#include "storelink/SQLValue.h"

using SQLRow = std::map<std::wstring, SQLValue>;
using SQLRows = std::vector<SQLRow>;

class CDataSQL {
public:
    // The one-row table that holds the version of the database's scripts.
    static constexpr const char* kVersionTable = "site_db_version";
    // Rows of a design-time query that asks for all rows.
    static constexpr int kDesignRowLimit = 1000;
    static constexpr std::size_t kMaxNameLength = 64;
    // The error text of a wait given up through the cancel flag.
    static constexpr const wchar_t* kCancelledText = L"已取消连接数据库";

    // A new object for the SQL type; null for a type this library lacks.
    static CDataSQL* GetInstance(std::int32_t sqlType);
    static void DeleteSQL(CDataSQL* sql);
    static void DeleteVectorStrings(std::vector<std::wstring>* names);
    // Frees the rows of GetTables.
    static void DeleteTable(SQLRows* rows);

    virtual ~CDataSQL() = default;

    // Non-zero when connected. With databaseRequired the named database must
    // exist; without it a database the server lacks (such as "master" when
    // listing) leaves the connection on the server alone.
    virtual int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                           const std::wstring& password, int databaseRequired) = 0;
    // A flag another thread may set to give up a wait on the server, while
    // connecting or running a statement: the call then ends within a moment
    // with a failure saying so (kCancelledText), and a connection cut in a
    // statement is dropped. Null (the default) for none; the flag must
    // outlive the calls.
    void SetCancelFlag(const std::atomic<bool>* cancel) { cancel_ = cancel; }
    // Records the stamp as the database's version; non-zero on success.
    virtual int UpdateVersion(std::int64_t stamp) = 0;
    // Runs a script of statements separated by ';' (comments and quoted
    // text understood), stopping at the first failure; non-zero on success.
    virtual int ExecSQL(const std::wstring& script) = 0;

    // The server's databases, system schemas left out; names is a new list
    // (freed by DeleteVectorStrings) on success and null on failure.
    int GetDataBase(std::vector<std::wstring>*& names);
    int CreateDataBase(const std::wstring& name);
    // Each sql receives the statements run, ';'-terminated, for the SQL log;
    // it is filled even when running them fails.
    int CreateTable(const std::wstring& name, const std::vector<SQLTableField>& fields, std::wstring& sql);
    int ChangeTableField(const std::wstring& name, const std::vector<DBChangeField>& changes, std::wstring& sql);
    int DeleteTable(const std::wstring& name, std::wstring& sql);
    // The rows of a query, column name to value; null on failure.
    SQLRows* GetTables(const std::wstring& sql);
    // The names of the table's columns in order, none when the connected
    // database has no such table; non-zero when the server answered.
    int GetTableColumns(const std::wstring& name, std::vector<std::wstring>& columns);

    // Empty, with an error text, when a name or code of the script is bad.
    std::wstring GetSQLScript(const SQLScript& script, int comparison, int generated);
    // The conditions joined by AND, without the WHERE keyword.
    std::wstring GetWhere(const std::vector<SQLWhere>& where, int generated);
    // The order items, without the ORDER BY keywords unless withKeyword.
    std::wstring GetOrder(const std::vector<OrderType>& order, int withKeyword);

    // The last error text, else the fallback.
    std::wstring GetErrorMsg(const std::wstring& fallback) const;
    // Whether the last failure left a statement without its answer: it was
    // sent, or may have been, and the wait was given up, ran past the read
    // time-out or lost the connection. The statement may have run all the
    // same; only the server can tell.
    bool StatementUnanswered() const { return unanswered_; }
    // The server's number of the session that was sent the unanswered
    // statement, taken when it was sent; 0 when none is known.
    std::uint64_t UnansweredSession() const { return unansweredSession_; }
    // Whether a live connection is held: none before Connection succeeds,
    // and none once a wait was cut or the connection lost.
    virtual bool IsConnected() const = 0;
    // On this connection, ends the other session (the session of an
    // unanswered statement, whose connection is of no more use) and waits,
    // within the read time-out, until the server holds it no more; non-zero
    // once it has ended. A statement still on its way to that session then
    // never runs. A failure, the cancel flag included, leaves the statement
    // possibly still running or still to run.
    virtual int EndSession(std::uint64_t session) = 0;

protected:
    CDataSQL() = default;
    CDataSQL(const CDataSQL&) = delete;
    CDataSQL& operator=(const CDataSQL&) = delete;

    void ClearError()
    {
        error_.clear();
        unanswered_ = false;
        unansweredSession_ = 0;
    }
    const std::atomic<bool>* CancelFlag() const { return cancel_; }
    // Always 0, the failure result of the operations.
    int Fail(std::wstring text);
    // As Fail, for a statement sent on the session that got no answer.
    int FailUnanswered(std::wstring text, std::uint64_t session);

    // The dialect. Names given to the hooks are already checked.
    virtual std::string QuoteName(const std::string& name) const = 0;
    // A string literal holding the text.
    virtual std::string QuoteText(const std::string& text) const = 0;
    // Whether generated code names its parameters (else they go by position).
    virtual bool NamedParameters() const = 0;
    virtual std::string Placeholder(const std::string& parameterName) const = 0;
    virtual std::string CurrentTime() const = 0;
    // The condition keeping INFORMATION_SCHEMA rows to the connected database.
    virtual std::string CurrentCatalogCondition() const = 0;
    // "" for a code outside 0..10.
    virtual std::string ColumnType(std::int32_t type, std::int32_t length) const = 0;
    // What the dialects name differently in the column types.
    struct TextTypeNames {
        const char* varchar;   // sized string, e.g. "VARCHAR"
        const char* overlong;  // a string longer than a sized one may be
        const char* longText;  // type code 7
        const char* text;      // type code 8
    };
    // The column type for a design type code, shared by the dialects.
    static std::string MapColumnType(std::int32_t type, std::int32_t length, const TextTypeNames& names);
    virtual std::string IdColumn() const = 0;
    virtual std::string TableOptions() const = 0;
    virtual std::string LimitedSelect(const std::string& columns, const std::string& rest, int rowLimit) const = 0;
    virtual std::vector<std::string> AlterTable(const std::string& table, const std::vector<std::string>& added,
                                                const std::vector<std::string>& dropped) const = 0;
    virtual std::string CreateDatabaseText(const std::string& name) const = 0;

    // The connection. Each sets the error text on failure.
    virtual int RunStatements(const std::vector<std::string>& statements) = 0;
    virtual SQLRows* QueryRows(const std::string& query) = 0;
    virtual int ListDatabases(std::vector<std::wstring>& names) = 0;

private:
    // The name in UTF-8 when it is a plain identifier; else sets the error.
    bool CheckName(const std::wstring& name, std::string& checked, const wchar_t* what);
    std::string ColumnDefinition(const std::string& name, std::int32_t type, std::int32_t length,
                                 bool allowNull) const;
    bool BuildWhere(const std::vector<SQLWhere>& where, bool generated, std::string& text);
    bool BuildCondition(const SQLWhere& where, bool generated, std::string& text);
    std::string DesignValue(const SQLWhere& where, const std::wstring& value) const;
    bool BuildOrder(const std::vector<OrderType>& order, std::string& text);
    bool BuildSelect(const SQLScript& script, bool bounded, bool generated, std::string& text);
    int DropTable(const std::wstring& name, std::wstring& sql);
    static void FreeRows(SQLRows* rows);

    std::wstring error_;
    bool unanswered_ = false;
    std::uint64_t unansweredSession_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;
};
