#pragma once
// The MySQL/MariaDB dialect through the MariaDB client library. The server
// is named by the project file, so the connection refuses the server's
// requests for local files, and no error text carries the password.
#include <memory>
#include <string>

#include "storelink/CDataSQL.h"

typedef struct st_mysql MYSQL;

class CMySqlDataSQL : public CDataSQL {
public:
    static constexpr unsigned kConnectTimeoutSeconds = 10;

    // The server text is "host", "host:port" or "host,port"; an IPv6 address
    // is given without a port.
    int Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                   const std::wstring& password, int databaseRequired) override;
    int UpdateVersion(std::int64_t stamp) override;
    int ExecSQL(const std::wstring& script) override;

    // The name in back-quotes, inner back-quotes doubled.
    static std::string QuoteIdentifier(const std::string& name);

private:
    struct CloseConnection {
        void operator()(MYSQL* connection) const;
    };
    using ConnectionPtr = std::unique_ptr<MYSQL, CloseConnection>;

    // The server's text of the last failure on the connection.
    int FailFromServer(MYSQL* connection);
    int RequireConnection();
    int Run(const std::string& statement);
    int RunWithInt64(const std::string& statement, std::int64_t value);

    ConnectionPtr connection_;
};
