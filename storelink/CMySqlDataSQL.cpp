#include "storelink/CMySqlDataSQL.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <thread>

#include <errmsg.h>
#include <mysqld_error.h>

#include "platform/os/CodePage.h"
#include "storelink/MariaDbDeadline.h"
#include "storelink/MariaDbLibrary.h"
#include "storelink/SqlStatements.h"

namespace {

constexpr const wchar_t* kNotConnected = L"未连接到数据库";
constexpr const wchar_t* kBadServer = L"数据库服务器地址无效：";
constexpr const wchar_t* kNoClientLibrary = L"无法加载 MySQL 客户端库 ";
constexpr const wchar_t* kNoSession = L"不知道执行该语句的数据库会话";
constexpr const wchar_t* kStillRunning = L"数据库在限定时间内没有停止被中断的语句";

// The library once connected: nothing below runs before Connection has
// found it loaded.
const MariaDbLibrary& Db()
{
    return *MariaDbLibrary::Get();
}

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

bool IsWordCharacter(wchar_t c)
{
    return std::iswalnum(c) || c == L'_';
}

// Removes the name where it stands as a word of its own: a short name
// ("e", "root") is also a part of the server's own words, which stay.
void RemoveWord(std::wstring& text, const std::wstring& name)
{
    if (name.empty())
        return;
    for (std::size_t at = text.find(name); at != std::wstring::npos;) {
        const std::size_t end = at + name.size();
        const bool alone = (at == 0 || !IsWordCharacter(text[at - 1])) && (end == text.size() || !IsWordCharacter(text[end]));
        if (!alone) {
            at = text.find(name, at + 1);
            continue;
        }
        text.replace(at, name.size(), L"***");
        at = text.find(name, at + 3);
    }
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
// bounded waits, and the non-blocking calls that let the whole of
// connecting be bounded and cancelled.
bool SetConnectionOptions(MYSQL* connection)
{
    const unsigned localInfile = 0;
    const unsigned connectTimeout = CMySqlDataSQL::kConnectTimeoutSeconds;
    const unsigned readWriteTimeout = CMySqlDataSQL::kReadWriteTimeoutSeconds;
    Db().options(connection, MYSQL_OPT_LOCAL_INFILE, &localInfile);
    Db().options(connection, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    Db().options(connection, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    Db().options(connection, MYSQL_OPT_READ_TIMEOUT, &readWriteTimeout);
    Db().options(connection, MYSQL_OPT_WRITE_TIMEOUT, &readWriteTimeout);
    return Db().options(connection, MYSQL_OPT_NONBLOCK, nullptr) == 0;
}

// Script texts escape quotes with backslashes, whatever the server's default.
constexpr const char kAllowBackslashEscapes[] =
    "SET SESSION sql_mode = REPLACE(@@SESSION.sql_mode, 'NO_BACKSLASH_ESCAPES', '')";

bool IsSystemSchema(const std::string& name)
{
    static const std::set<std::string> kSystem{"information_schema", "mysql", "performance_schema", "sys"};
    return kSystem.count(name) != 0;
}

// Whole numbers and floating numbers keep their kind; everything else,
// decimals and dates included, stays the server's text.
SQLValue FieldValue(const MYSQL_FIELD& field, const char* data, unsigned long length)
{
    if (!data)
        return SQLValue();
    const std::string text(data, length);
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_YEAR:
        return SQLValue(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
    case MYSQL_TYPE_LONGLONG:
        if (field.flags & UNSIGNED_FLAG)
            break;
        return SQLValue(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10)));
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return SQLValue(std::strtod(text.c_str(), nullptr));
    default:
        break;
    }
    return SQLValue(os::FromUtf8(text));
}


std::wstring ServerError(unsigned number, const char* text)
{
    return L"MySQL 错误 " + std::to_wstring(number) + L"：" + os::FromUtf8(text);
}

}

void CMySqlDataSQL::CloseConnection::operator()(MYSQL* connection) const
{
    Db().close(connection);
}

void CMySqlDataSQL::FreeResult::operator()(MYSQL_RES* result) const
{
    Db().freeResult(result);
}

std::wstring CMySqlDataSQL::TimedOutText()
{
    return L"连接数据库超时：服务器在 " + std::to_wstring(kConnectLimitSeconds) +
           L" 秒内没有完成连接，请检查服务器地址和端口";
}

struct CMySqlDataSQL::Opening {
    std::string host;
    unsigned port = 0;
    std::string user;
    std::string password;
    std::string database;
    bool databaseRequired = false;
};

int CMySqlDataSQL::Connection(const std::wstring& server, const std::wstring& database, const std::wstring& user,
                              const std::wstring& password, int databaseRequired)
{
    ClearError();
    connection_.reset();
    const std::optional<ServerAddress> address = ParseServerAddress(server);
    if (!address)
        return Fail(kBadServer + server);
    if (!MariaDbLibrary::Get())
        return Fail(kNoClientLibrary + os::FromUtf8(MariaDbLibrary::kSoname));
    ConnectionPtr connection(Db().init(nullptr));
    if (!connection || !SetConnectionOptions(connection.get()))
        return Fail(kNotConnected);
    const Opening opening{os::ToUtf8(address->host), address->port, os::ToUtf8(user),
                          os::ToUtf8(password), os::ToUtf8(database), databaseRequired != 0};
    if (!OpenSession(connection.get(), opening)) {
        if (!GetErrorMsg(L"").empty())
            return 0;
        // The server echoes names it was sent, and a password may have been
        // typed into any of them.
        std::wstring error = ServerError(Db().errorNumber(connection.get()), Db().error(connection.get()));
        HideEchoedUser(error);
        RemoveAll(error, password);
        RemoveWord(error, user);
        return Fail(std::move(error));
    }
    connection_ = std::move(connection);
    return 1;
}

// Fails with the library's state left for the caller to report, or with
// the text of a time-out or a cancel already set.
int CMySqlDataSQL::OpenSession(MYSQL* connection, const Opening& opening)
{
    const MariaDbDeadline deadline(connection,
                                   MariaDbDeadline::Clock::now() + std::chrono::seconds(kConnectLimitSeconds),
                                   CancelFlag());
    const auto failed = [this](MariaDbDeadline::End end) {
        return end == MariaDbDeadline::End::kTimedOut ? Fail(TimedOutText()) : Fail(kCancelledText);
    };
    MYSQL* opened = nullptr;
    MariaDbDeadline::End end = deadline.Run(
        [&] {
            return Db().realConnectStart(&opened, connection, opening.host.empty() ? nullptr : opening.host.c_str(),
                                         opening.user.c_str(), opening.password.c_str(), nullptr, opening.port,
                                         nullptr, 0);
        },
        [&](int ready) { return Db().realConnectCont(&opened, connection, ready); });
    if (end != MariaDbDeadline::End::kDone)
        return failed(end);
    if (!opened)
        return 0;
    int refused = 0;
    end = deadline.Run(
        [&] {
            return Db().realQueryStart(&refused, connection, kAllowBackslashEscapes,
                                       sizeof(kAllowBackslashEscapes) - 1);
        },
        [&](int ready) { return Db().realQueryCont(&refused, connection, ready); });
    if (end != MariaDbDeadline::End::kDone)
        return failed(end);
    if (refused)
        return 0;
    if (opening.database.empty())
        return 1;
    // A database that is not required and missing leaves the connection on
    // the server alone.
    end = deadline.Run([&] { return Db().selectDbStart(&refused, connection, opening.database.c_str()); },
                       [&](int ready) { return Db().selectDbCont(&refused, connection, ready); });
    if (end != MariaDbDeadline::End::kDone)
        return failed(end);
    return refused == 0 || !opening.databaseRequired;
}

int CMySqlDataSQL::UpdateVersion(std::int64_t stamp)
{
    ClearError();
    if (!RequireConnection())
        return 0;
    const std::string table = QuoteIdentifier(kVersionTable);
    if (!Run("CREATE TABLE IF NOT EXISTS " + table + " (`id` INT NOT NULL PRIMARY KEY, `version` BIGINT NOT NULL)"))
        return 0;
    // A number's digits need no quoting.
    return Run("INSERT INTO " + table + " (`id`, `version`) VALUES (1, " + std::to_string(stamp) +
               ") ON DUPLICATE KEY UPDATE `version` = VALUES(`version`)");
}

int CMySqlDataSQL::ExecSQL(const std::wstring& script)
{
    ClearError();
    if (!RequireConnection())
        return 0;
    const std::vector<std::string> statements = SplitSqlStatements(os::ToUtf8(script), true);
    if (statements.empty())
        return Fail(L"脚本中没有 SQL 语句");
    return RunStatements(statements);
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

bool CMySqlDataSQL::IsUnansweredError(unsigned errorNumber)
{
    return errorNumber == CR_SERVER_LOST || errorNumber == CR_SERVER_GONE_ERROR;
}

int CMySqlDataSQL::FailFromServer(MYSQL* connection)
{
    return Fail(ServerError(Db().errorNumber(connection), Db().error(connection)));
}

int CMySqlDataSQL::FailStatement(MYSQL* connection, std::uint64_t session)
{
    const unsigned number = Db().errorNumber(connection);
    std::wstring text = ServerError(number, Db().error(connection));
    if (!IsUnansweredError(number))
        return Fail(std::move(text));
    // The library has closed it: a later statement would only find it gone.
    connection_.reset();
    return FailUnanswered(std::move(text), session);
}

int CMySqlDataSQL::RequireConnection()
{
    return connection_ ? 1 : Fail(kNotConnected);
}

int CMySqlDataSQL::Await(const std::function<int()>& start, const std::function<int(int)>& resume,
                         std::uint64_t session)
{
    MYSQL* connection = connection_.get();
    const MariaDbDeadline waits(connection, MariaDbDeadline::kNoDeadline, CancelFlag());
    if (waits.RunToEnd(start, resume, [connection] { Db().cancel(connection); }) == MariaDbDeadline::End::kDone)
        return 1;
    // Cut: nothing more can run on the connection.
    connection_.reset();
    return FailUnanswered(kCancelledText, session);
}

int CMySqlDataSQL::Send(const std::string& statement, std::uint64_t session, int& failed)
{
    MYSQL* connection = connection_.get();
    return Await([&] { return Db().realQueryStart(&failed, connection, statement.data(), statement.size()); },
                 [&](int ready) { return Db().realQueryCont(&failed, connection, ready); }, session);
}

int CMySqlDataSQL::Query(const std::string& statement, ResultPtr& result)
{
    if (!RequireConnection())
        return 0;
    MYSQL* connection = connection_.get();
    // Taken before sending: a statement left without its answer is stopped
    // on the server through its session.
    const std::uint64_t session = Db().threadId(connection);
    int failed = 0;
    if (!Send(statement, session, failed))
        return 0;
    if (failed)
        return FailStatement(connection, session);
    MYSQL_RES* stored = nullptr;
    const int awaited = Await([&] { return Db().storeResultStart(&stored, connection); },
                              [&](int ready) { return Db().storeResultCont(&stored, connection, ready); }, session);
    result.reset(stored);
    if (!awaited)
        return 0;
    if (!stored && Db().fieldCount(connection) != 0)
        return FailFromServer(connection);
    return 1;
}

int CMySqlDataSQL::Run(const std::string& statement)
{
    ResultPtr ignored;
    return Query(statement, ignored);
}

// The whole session, not only its statement: a statement still on its way
// (sent, not yet read by the server) would begin after a KILL QUERY had
// found the session idle, and run unseen.
int CMySqlDataSQL::EndSession(std::uint64_t session)
{
    ClearError();
    if (!RequireConnection())
        return 0;
    if (session == 0)
        return Fail(kNoSession);
    if (!KillSession(session))
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kReadWriteTimeoutSeconds);
    for (;;) {
        const std::optional<bool> listed = IsListed(session);
        if (!listed)
            return 0;
        if (!*listed)
            return 1;
        if (std::chrono::steady_clock::now() >= deadline)
            return Fail(kStillRunning);
        if (CancelFlag() && CancelFlag()->load())
            return Fail(kCancelledText);
        std::this_thread::sleep_for(kStopPollInterval);
    }
}

// The session is the library's number, so the statement holds no text from
// outside.
int CMySqlDataSQL::KillSession(std::uint64_t session)
{
    MYSQL* connection = connection_.get();
    const std::uint64_t own = Db().threadId(connection);
    int failed = 0;
    if (!Send("KILL CONNECTION " + std::to_string(session), own, failed))
        return 0;
    // A session that has ended runs nothing.
    if (failed && Db().errorNumber(connection) != ER_NO_SUCH_THREAD)
        return FailStatement(connection, own);
    return 1;
}

// A killed session ends at the server's next look at the flag, and a
// statement that is finishing may still complete first: only the process
// list tells.
std::optional<bool> CMySqlDataSQL::IsListed(std::uint64_t session)
{
    const std::unique_ptr<SQLRows> rows(
        QueryRows("SELECT ID FROM information_schema.PROCESSLIST WHERE ID = " + std::to_string(session)));
    if (!rows)
        return std::nullopt;
    return !rows->empty();
}

std::string CMySqlDataSQL::QuoteName(const std::string& name) const
{
    return QuoteIdentifier(name);
}

std::string CMySqlDataSQL::QuoteText(const std::string& text) const
{
    std::string quoted = "'";
    for (char ch : text) {
        if (ch == '\\')
            quoted += "\\\\";
        else if (ch == '\'')
            quoted += "''";
        else if (ch == '\0')
            quoted += "\\0";
        else
            quoted += ch;
    }
    return quoted + "'";
}

std::string CMySqlDataSQL::ColumnType(std::int32_t type, std::int32_t length) const
{
    return MapColumnType(type, length, {"VARCHAR", "TEXT", "LONGTEXT", "TEXT"});
}

std::string CMySqlDataSQL::IdColumn() const
{
    return "`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY";
}

std::string CMySqlDataSQL::LimitedSelect(const std::string& columns, const std::string& rest, int rowLimit) const
{
    return "SELECT " + columns + rest + (rowLimit > 0 ? " LIMIT " + std::to_string(rowLimit) : std::string());
}

// One statement, so the table changes whole or not at all.
std::vector<std::string> CMySqlDataSQL::AlterTable(const std::string& table, const std::vector<std::string>& added,
                                                   const std::vector<std::string>& dropped) const
{
    std::string changes;
    for (const std::string& column : added)
        changes += (changes.empty() ? "ADD COLUMN " : ", ADD COLUMN ") + column;
    for (const std::string& column : dropped)
        changes += (changes.empty() ? "DROP COLUMN " : ", DROP COLUMN ") + column;
    return {"ALTER TABLE " + table + " " + changes};
}

std::string CMySqlDataSQL::CreateDatabaseText(const std::string& name) const
{
    return "CREATE DATABASE " + QuoteIdentifier(name) + " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci";
}

int CMySqlDataSQL::RunStatements(const std::vector<std::string>& statements)
{
    if (!RequireConnection())
        return 0;
    for (const std::string& statement : statements)
        if (!Run(statement))
            return 0;
    return 1;
}

SQLRows* CMySqlDataSQL::QueryRows(const std::string& query)
{
    ResultPtr result;
    if (!Query(query, result))
        return nullptr;
    if (!result) {
        Fail(L"该语句不返回数据行");
        return nullptr;
    }
    const unsigned count = Db().numFields(result.get());
    const MYSQL_FIELD* fields = Db().fetchFields(result.get());
    // Columns in name order, so each row's map is filled from its end.
    std::map<std::wstring, unsigned> byName;
    for (unsigned i = 0; i < count; ++i)
        byName.insert_or_assign(os::FromUtf8(std::string(fields[i].name, fields[i].name_length)), i);
    // The rows are all stored: fetching them waits on nothing.
    auto rows = std::make_unique<SQLRows>();
    while (MYSQL_ROW row = Db().fetchRow(result.get())) {
        const unsigned long* lengths = Db().fetchLengths(result.get());
        SQLRow& out = rows->emplace_back();
        for (const auto& [name, i] : byName)
            out.emplace_hint(out.end(), name, FieldValue(fields[i], row[i], lengths[i]));
    }
    return rows.release();
}

int CMySqlDataSQL::ListDatabases(std::vector<std::wstring>& names)
{
    std::unique_ptr<SQLRows> rows(QueryRows("SHOW DATABASES"));
    if (!rows)
        return 0;
    for (const SQLRow& row : *rows) {
        for (const auto& [column, value] : row) {
            const std::wstring name = value.ToText();
            if (!IsSystemSchema(os::ToUtf8(name)))
                names.push_back(name);
        }
    }
    return 1;
}
