#pragma once
// What the connection dialog asks of a database server once the user has
// typed the login: the server's databases, a new database made there, and
// whether the chosen database takes the login. Each connects anew, runs
// behind the shared wait (DatabaseWait.h, saying "正在连接数据库服务器…")
// and ends its connection; nothing of a project changes.
#include <cstdint>
#include <string>
#include <vector>

#include "store/CDBConnectInfo.h"

enum class DatabaseServerOutcome {
    Done,
    NoServer,      // the login names no server
    BadName,       // a new database's name is not letters and digits of more than three
    NotConnected,  // the server could not be reached with the login
    Refused,       // connected, the server refused the statement (a name taken, no right)
    GaveUp,        // the user gave the wait up: nothing to tell
};

struct DatabaseServerResult {
    DatabaseServerOutcome outcome = DatabaseServerOutcome::Done;
    std::wstring message;                // what to tell the user; empty for nothing
    std::vector<std::wstring> databases;  // the server's databases, listed
};

// What the waiting box says while the server is reached.
constexpr const wchar_t* kConnectingText = L"正在连接数据库服务器…";

// kind: the project kind, which names the server's dialect.
DatabaseServerResult ListServerDatabases(std::int32_t kind, const CDBConnectInfo& login);
// Done tells "创建数据库成功".
DatabaseServerResult CreateServerDatabase(std::int32_t kind, const CDBConnectInfo& login, const std::wstring& name);
// Connects to login.databaseName, which must be there.
DatabaseServerResult CheckDatabaseConnection(std::int32_t kind, const CDBConnectInfo& login);
