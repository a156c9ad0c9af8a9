#include "storelink/CMySqlDataSQL.h"

#include <mysql.h>

#include <algorithm>
#include <optional>

#include "platform/os/CodePage.h"

namespace {

constexpr const wchar_t* kNotConnected = L"未连接到数据库";
constexpr const wchar_t* kBadServer = L"数据库服务器地址无效：";

struct ServerAddress {
    std::wstring host;
    unsigned port = 0;  // 0: the client library's default
};

bool IsDecimal(const std::wstring& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
}

std::optional<unsigned> ParsePort(const std::wstring& text)
{
    if (!IsDecimal(text) || text.size() > 5)
        return std::nullopt;
    const unsigned port = static_cast<unsigned>(std::stoul(text));
    if (port == 0 || port > 65535)
        return std::nullopt;
    return port;
}

// "host,port" first (the SQL Server habit), then "host:port"; a text with
// several colons is an IPv6 address without a port.
std::optional<ServerAddress> ParseServerAddress(const std::wstring& server)
{
    std::size_t split = server.rfind(L',');
    if (split == std::wstring::npos && std::count(server.begin(), server.end(), L':') == 1)
        split = server.find(L':');
    if (split == std::wstring::npos)
        return ServerAddress{server, 0};
    const std::optional<unsigned> port = ParsePort(server.substr(split + 1));
    if (!port)
        return std::nullopt;
    return ServerAddress{server.substr(0, split), *port};
}

void RemoveAll(std::wstring& text, const std::wstring& secret)
{
    if (secret.empty())
        return;
    for (std::size_t at = text.find(secret); at != std::wstring::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), L"***");
}

// The user name the server quotes in a refusal ("user 'name'@'host'"), even
// a part of it that the server cut off.
void HideEchoedUser(std::wstring& text)
{
    const std::wstring opening = L"user '";
    const std::size_t start = text.find(opening);
    if (start == std::wstring::npos)
        return;
    const std::size_t from = start + opening.size();
    const std::size_t end = text.find(L"'@", from);
    text.replace(from, end == std::wstring::npos ? std::wstring::npos : end - from, L"***");
}

// Options of every connection: no local files for the server, full UTF-8,
// and a bounded wait for an unreachable server.
void SetConnectionOptions(MYSQL* connection)
{
    const unsigned localInfile = 0;
    const unsigned timeout = CMySqlDataSQL::kConnectTimeoutSeconds;
    mysql_options(connection, MYSQL_OPT_LOCAL_INFILE, &localInfile);
    mysql_options(connection, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(connection, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
}

// False only when a required database cannot be opened; a database that
// is not required and missing leaves the connection on the server alone.
bool UseDatabase(MYSQL* connection, const std::wstring& database, int databaseRequired)
{
    return database.empty() || mysql_select_db(connection, os::ToUtf8(database).c_str()) == 0 || !databaseRequired;
}

struct CloseStatement {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};

std::wstring ServerError(unsigned number, const char* text)
{
    return L"MySQL 错误 " + std::to_wstring(number) + L"：" + os::FromUtf8(text);
}

}

void CMySqlDataSQL::CloseConnection::operator()(MYSQL* connection) const
{
    mysql_close(connection);
}

int CMySqlDataSQL::Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                              const std::wstring& password, int databaseRequired)
{
    ClearError();
    connection_.reset();
    const std::optional<ServerAddress> address = ParseServerAddress(server);
    if (!address)
        return Fail(kBadServer + server);
    ConnectionPtr connection(mysql_init(nullptr));
    if (!connection)
        return Fail(kNotConnected);
    SetConnectionOptions(connection.get());
    const std::string host = os::ToUtf8(address->host);
    const bool connected =
        mysql_real_connect(connection.get(), host.empty() ? nullptr : host.c_str(), os::ToUtf8(user).c_str(),
                           os::ToUtf8(password).c_str(), nullptr, address->port, nullptr, 0) != nullptr;
    if (!connected || !UseDatabase(connection.get(), database, databaseRequired)) {
        // The server echoes names it was sent, and a password may have been
        // typed into any of them.
        std::wstring error = ServerError(mysql_errno(connection.get()), mysql_error(connection.get()));
        HideEchoedUser(error);
        RemoveAll(error, password);
        RemoveAll(error, user);
        return Fail(std::move(error));
    }
    connection_ = std::move(connection);
    return 1;
}

int CMySqlDataSQL::UpdateVersion(std::int64_t stamp)
{
    ClearError();
    if (!RequireConnection())
        return 0;
    const std::string table = QuoteIdentifier(kVersionTable);
    if (!Run("CREATE TABLE IF NOT EXISTS " + table + " (`id` INT NOT NULL PRIMARY KEY, `version` BIGINT NOT NULL)"))
        return 0;
    return RunWithInt64("INSERT INTO " + table +
                            " (`id`, `version`) VALUES (1, ?) ON DUPLICATE KEY UPDATE `version` = VALUES(`version`)",
                        stamp);
}

int CMySqlDataSQL::ExecSQL(const std::wstring& script)
{
    ClearError();
    if (!RequireConnection())
        return 0;
    return Run(os::ToUtf8(script));
}

std::string CMySqlDataSQL::QuoteIdentifier(const std::string& name)
{
    std::string quoted = "`";
    for (char ch : name) {
        quoted += ch;
        if (ch == '`')
            quoted += '`';
    }
    return quoted + "`";
}

int CMySqlDataSQL::FailFromServer(MYSQL* connection)
{
    return Fail(ServerError(mysql_errno(connection), mysql_error(connection)));
}

int CMySqlDataSQL::RequireConnection()
{
    return connection_ ? 1 : Fail(kNotConnected);
}

int CMySqlDataSQL::Run(const std::string& statement)
{
    MYSQL* connection = connection_.get();
    if (mysql_real_query(connection, statement.data(), statement.size()) != 0)
        return FailFromServer(connection);
    if (MYSQL_RES* rows = mysql_store_result(connection))
        mysql_free_result(rows);
    else if (mysql_field_count(connection) != 0)
        return FailFromServer(connection);
    return 1;
}

int CMySqlDataSQL::RunWithInt64(const std::string& statement, std::int64_t value)
{
    std::unique_ptr<MYSQL_STMT, CloseStatement> prepared(mysql_stmt_init(connection_.get()));
    if (!prepared)
        return FailFromServer(connection_.get());
    MYSQL_BIND parameter{};
    parameter.buffer_type = MYSQL_TYPE_LONGLONG;
    parameter.buffer = &value;
    if (mysql_stmt_prepare(prepared.get(), statement.data(), statement.size()) != 0 ||
        mysql_stmt_bind_param(prepared.get(), &parameter) || mysql_stmt_execute(prepared.get()) != 0)
        return Fail(ServerError(mysql_stmt_errno(prepared.get()), mysql_stmt_error(prepared.get())));
    return 1;
}
