#pragma once
// The MySQL/MariaDB dialect through the MariaDB client library. The server
// is named by the project file, so the connection refuses the server's
// requests for local files, and no error text carries the password.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "storelink/CDataSQL.h"

typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

class CMySqlDataSQL : public CDataSQL {
public:
    // One wait of the library while connecting, and the whole of making a
    // connection: the handshake and the session's first statements.
    static constexpr unsigned kConnectTimeoutSeconds = 10;
    static constexpr unsigned kConnectLimitSeconds = 10;
    // One wait for the server once connected; a raised cancel flag ends
    // the wait within a moment, and the connection with it.
    static constexpr unsigned kReadWriteTimeoutSeconds = 30;
    // How often a wait for another session to stop its statement looks.
    static constexpr std::chrono::milliseconds kStopPollInterval{100};

    // What a connection that ran past its limit reports.
    static std::wstring TimedOutText();

    // The server text is "host", "host:port" or "host,port"; an IPv6 address
    // is given without a port.
    int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                   const std::wstring& password, int databaseRequired) override;
    int UpdateVersion(std::int64_t stamp) override;
    int ExecSQL(const std::wstring& script) override;
    bool IsConnected() const override { return connection_ != nullptr; }
    // KILL on the session, then a look at the server's process list, for
    // that session only, until it is gone.
    int EndSession(std::uint64_t session) override;

    // The name in back-quotes, inner back-quotes doubled.
    static std::string QuoteIdentifier(const std::string& name);
    // Whether the client library's error number for a failed statement
    // means no answer came: the connection lost while waiting (a read
    // time-out reports the same) or found gone on sending. A server's
    // refusal, or a connection never made, is an answer.
    static bool IsUnansweredError(unsigned errorNumber);

protected:
    std::string QuoteName(const std::string& name) const override;
    // Quotes doubled and backslashes escaped; the session never has
    // NO_BACKSLASH_ESCAPES, so the server reads the text back unchanged.
    std::string QuoteText(const std::string& text) const override;
    bool NamedParameters() const override { return false; }
    std::string Placeholder(const std::string& parameterName) const override { return "?"; }
    std::string CurrentTime() const override { return "NOW()"; }
    std::string CurrentCatalogCondition() const override { return "TABLE_SCHEMA = DATABASE()"; }
    std::string ColumnType(std::int32_t type, std::int32_t length) const override;
    std::string IdColumn() const override;
    std::string TableOptions() const override { return " DEFAULT CHARSET=utf8mb4"; }
    std::string LimitedSelect(const std::string& columns, const std::string& rest, int rowLimit) const override;
    std::vector<std::string> AlterTable(const std::string& table, const std::vector<std::string>& added,
                                        const std::vector<std::string>& dropped) const override;
    std::string CreateDatabaseText(const std::string& name) const override;

    int RunStatements(const std::vector<std::string>& statements) override;
    SQLRows* QueryRows(const std::string& query) override;
    int ListDatabases(std::vector<std::wstring>& names) override;

private:
    struct CloseConnection {
        void operator()(MYSQL* connection) const;
    };
    using ConnectionPtr = std::unique_ptr<MYSQL, CloseConnection>;
    struct FreeResult {
        void operator()(MYSQL_RES* result) const;
    };
    using ResultPtr = std::unique_ptr<MYSQL_RES, FreeResult>;

    // The connection made and its session set up, within the limit.
    struct Opening;
    int OpenSession(MYSQL* connection, const Opening& opening);
    // The server's text of the last failure on the connection.
    int FailFromServer(MYSQL* connection);
    // As FailFromServer, for a statement sent on the session: one that got
    // no answer is marked so, and its connection dropped.
    int FailStatement(MYSQL* connection, std::uint64_t session);
    int RequireConnection();
    // Drives one non-blocking call of the library on the connection of the
    // session to its end; a raised cancel flag cuts the connection, drops
    // it and fails.
    int Await(const std::function<int()>& start, const std::function<int(int)>& resume, std::uint64_t session);
    // Sends the statement and waits for the server's first answer; failed
    // is set when the server refused it. 0 when the wait was cut.
    int Send(const std::string& statement, std::uint64_t session, int& failed);
    int KillSession(std::uint64_t session);
    // Whether the server still holds the session; none when the look fails.
    std::optional<bool> IsListed(std::uint64_t session);
    // Runs the statement; result holds its rows, all stored, if it has any.
    int Query(const std::string& statement, ResultPtr& result);
    int Run(const std::string& statement);

    ConnectionPtr connection_;
};
