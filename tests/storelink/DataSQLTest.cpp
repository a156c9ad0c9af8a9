/*
 * Checks what CDataSQL reports against what a live MariaDB server really holds. The fixture finds
 * the server and makes fresh databases. The test then acts through a CDataSQL object, and Query
 * reads the outcome over the server helper's own path. The name in database_ links these steps, so
 * it has to be set before Query or ConnectThrough is used. Tests about lost answers put a relay
 * between client and server that holds or drops one chosen statement. The plain TEST cases do not
 * use that server.
 */
#include "storelink/CDataSQL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/os/CodePage.h"
#include "storelink/CMySqlDataSQL.h"
#include "storelink/CSqlServerDataSQL.h"
#include "support/MariaDbServer.h"
#include "support/StallingDatabaseRelay.h"
#include "support/TempDir.h"

namespace data_sql_test {

using SQLPtr = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;

// The deleter is DeleteSQL, so the object goes back through the class's own function and not
// through a plain delete. A null result is harmless here, because unique_ptr skips its deleter for
// null.
SQLPtr MakeSQL(std::int32_t sqlType)
{
    return SQLPtr(CDataSQL::GetInstance(sqlType), &CDataSQL::DeleteSQL);
}

// GoogleTest builds a new fixture object for each test, so database_ starts out empty and no name
// carries over from the test before.
class MySqlDataSQLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, which is why the tests can use server_
        // without checking it for null.
        server_ = tavrotest::MariaDbServer::Shared();
        if (!server_)
            GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    }

    // A connection to a new empty database.
    SQLPtr ConnectToNewDatabase()
    {
        // Each call moves database_ on. After a second call in one test, the first connection
        // still works on its old database while Query already looks at the new one.
        database_ = server_->NewDatabase();
        SQLPtr sql = MakeSQL(SQLType::MySql);
        // This is EXPECT because the ASSERT macros return void and cannot be used in a function
        // with a result. A failed connection is recorded and the object is still returned.
        EXPECT_EQ(sql->Connection(server_->Server(), database_, server_->User(), server_->Password(), 1), 1)
            << os::ToUtf8(sql->GetErrorMsg(L""));
        return sql;
    }

    // Connected to the current database through the relay, cut by 取消
    // when the flag is set.
    SQLPtr ConnectThrough(const tavrotest::StallingDatabaseRelay& relay, const std::atomic<bool>& cancel)
    {
        SQLPtr sql = MakeSQL(SQLType::MySql);
        EXPECT_EQ(sql->Connection(L"127.0.0.1:" + std::to_wstring(relay.Port()), database_, server_->User(),
                                  server_->Password(), 1),
                  1)
            << os::ToUtf8(sql->GetErrorMsg(L""));
        // The flag is set only after Connection, so a flag that is already up stops the later
        // statement and not the connecting. Callers declare the flag before the SQLPtr, so it is
        // destroyed after the connection.
        sql->SetCancelFlag(&cancel);
        return sql;
    }

    // An optional without a value never equals a string, so a query that gave no value fails the
    // comparisons in the tests.
    std::optional<std::string> Query(const std::string& sql) { return server_->QueryValue(database_, sql); }

    tavrotest::MariaDbServer* server_ = nullptr;
    // The database that Query and ConnectThrough work on. The relay tests assign it directly, the
    // others through ConnectToNewDatabase.
    std::wstring database_;
};

TEST(DataSQLTest, SqlServerDialectReportsThatNoServerIsReachable)
{
    SQLPtr sql = MakeSQL(SQLType::SqlServer);
    EXPECT_EQ(sql->Connection(L"127.0.0.1", L"site", L"sa", L"secret", 1), 0);
    // The text passed in is only a fallback: once an error is recorded, the recorded text wins.
    EXPECT_EQ(sql->GetErrorMsg(L"无法连接到数据库"), CSqlServerDataSQL::kUnreachable);
    EXPECT_EQ(sql->UpdateVersion(1700000000), 0);
    EXPECT_EQ(sql->ExecSQL(L"SELECT 1"), 0);
    // A number that belongs to no dialect gives null and not some default dialect, so a caller
    // with an unchecked number has to test the result.
    EXPECT_EQ(CDataSQL::GetInstance(7), nullptr);
}

TEST_F(MySqlDataSQLTest, ConnectsWithTheRightPasswordAndNoErrorTextShowsAPassword)
{
    SQLPtr sql = MakeSQL(SQLType::MySql);
    // An empty database name is accepted even with the last argument 1, which otherwise makes a
    // missing database an error.
    EXPECT_EQ(sql->Connection(server_->Server(), L"", server_->User(), server_->Password(), 1), 1);
    EXPECT_EQ(sql->GetErrorMsg(L""), L"");

    struct Case {
        std::wstring user;
        std::wstring password;
        std::wstring secret;  // what must not be shown
    };
    // The server repeats the user name it was sent: the password may have
    // been typed there, with or without the password field.
    const std::vector<Case> cases = {
        {server_->User(), L"wrong-Secret-7781", L"wrong-Secret-7781"},
        {L"same-as-pw-x9", L"same-as-pw-x9", L"same-as-pw-x9"},
        {L"pw-typed-as-user-Q7", L"", L"pw-typed"},
        {L"pw-typed-as-user-Q8", L"root", L"pw-typed"},
    };
    // In the last two cases the secret is only the start of the user name, so a message that
    // merely shortened the name would still be caught.
    for (const Case& c : cases) {
        EXPECT_EQ(sql->Connection(server_->Server(), L"", c.user, c.password, 1), 0);
        const std::wstring error = sql->GetErrorMsg(L"");
        // 1045 is the server's number for a denied login. It has to survive the masking, or the
        // user could not tell a wrong password from other failures.
        EXPECT_NE(error.find(L"1045"), std::wstring::npos) << os::ToUtf8(error);
        EXPECT_EQ(error.find(c.secret), std::wstring::npos) << os::ToUtf8(error);
        EXPECT_EQ(sql->ExecSQL(L"SELECT 1"), 0) << "a failed connection must drop the earlier one";
    }
    // A short user name is hidden where it stands alone, never cut out of
    // the server's own words.
    EXPECT_EQ(sql->Connection(server_->Server(), L"", L"e", L"wrong-pw-3310", 1), 0);
    const std::wstring error = sql->GetErrorMsg(L"");
    // Replacing each letter e would also spoil "Access", "denied" and "user". The expected text
    // keeps those words whole and masks just the quoted name.
    EXPECT_NE(error.find(L"Access denied for user '***'"), std::wstring::npos) << os::ToUtf8(error);
}

TEST_F(MySqlDataSQLTest, ServerTextTakesAPortAfterAColonOrAComma)
{
    SQLPtr sql = MakeSQL(SQLType::MySql);
    std::wstring withComma = server_->Server();
    // The last colon is the one before the port. This relies on Server() containing a colon, since
    // rfind would otherwise give an index outside the string.
    withComma[withComma.rfind(L':')] = L',';
    EXPECT_EQ(sql->Connection(withComma, L"", server_->User(), server_->Password(), 1), 1)
        << os::ToUtf8(sql->GetErrorMsg(L""));
    // 99999 is above the highest port 65535, the second text has no digits after the colon, 33a6
    // has a letter among them, and 0 is not a port one can connect to.
    for (const wchar_t* bad : {L"127.0.0.1:99999", L"127.0.0.1:", L"127.0.0.1:33a6", L"127.0.0.1:0"}) {
        EXPECT_EQ(sql->Connection(bad, L"", server_->User(), server_->Password(), 1), 0) << os::ToUtf8(bad);
        EXPECT_EQ(sql->GetErrorMsg(L""), std::wstring(L"数据库服务器地址无效：") + bad);
    }
}

TEST_F(MySqlDataSQLTest, AMissingDatabaseFailsOnlyWhenRequired)
{
    SQLPtr sql = MakeSQL(SQLType::MySql);
    // "master" is a system database of SQL Server that MariaDB does not have. With 0 as the last
    // argument the login alone is enough, and no error text is left behind.
    EXPECT_EQ(sql->Connection(server_->Server(), L"master", server_->User(), server_->Password(), 0), 1);
    EXPECT_EQ(sql->GetErrorMsg(L""), L"");
    EXPECT_EQ(sql->Connection(server_->Server(), L"master", server_->User(), server_->Password(), 1), 0);
    EXPECT_NE(sql->GetErrorMsg(L"").find(L"master"), std::wstring::npos) << os::ToUtf8(sql->GetErrorMsg(L""));
}

TEST_F(MySqlDataSQLTest, UpdateVersionKeepsOneRowWithTheLatestStamp)
{
    SQLPtr sql = ConnectToNewDatabase();
    // 5,000,000,123 is above 4,294,967,295, the largest unsigned 32-bit number, so a narrower
    // column or conversion on the way would change the value read back.
    const std::int64_t beyond32Bits = 5'000'000'123;
    // The database is new and empty, so the first call also has to create the table. The second
    // call finds a row there and must replace it, even though its stamp is smaller.
    EXPECT_EQ(sql->UpdateVersion(beyond32Bits), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    EXPECT_EQ(Query("SELECT `version` FROM `site_db_version`"), std::to_string(beyond32Bits));
    EXPECT_EQ(sql->UpdateVersion(1700000000), 1);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM `site_db_version`"), "1");
    EXPECT_EQ(Query("SELECT `version` FROM `site_db_version`"), "1700000000");
}

TEST_F(MySqlDataSQLTest, OperationsWithoutAConnectionFail)
{
    SQLPtr sql = MakeSQL(SQLType::MySql);
    EXPECT_EQ(sql->UpdateVersion(1), 0);
    EXPECT_EQ(sql->GetErrorMsg(L""), L"未连接到数据库");
    // A refused login leaves its own error text. ExecSQL must then replace it with the "not
    // connected" text checked below, so the message fits the last call.
    EXPECT_EQ(sql->Connection(server_->Server(), L"", server_->User(), L"wrong", 1), 0);
    EXPECT_EQ(sql->ExecSQL(L"SELECT 1"), 0);
    EXPECT_EQ(sql->GetErrorMsg(L""), L"未连接到数据库");

    // Starts as null and must still be null after the failed GetDataBase, so a caller gets no list
    // to release.
    std::vector<std::wstring>* names = nullptr;
    std::vector<std::wstring> columns;
    std::wstring statement;
    // One well-formed field, so that CreateTable fails for want of a connection and not because of
    // its arguments.
    std::vector<SQLTableField> fields{{L"title", 1, 20, L"", 1}};
    const std::vector<std::function<bool()>> calls{
        [&] { return sql->GetDataBase(names) == 0 && names == nullptr; },
        [&] { return sql->CreateDataBase(L"site") == 0; },
        [&] { return sql->CreateTable(L"news", fields, statement) == 0; },
        [&] { return sql->ChangeTableField(L"news", {{L"hot", DBChangeField::Drop, 0, 0}}, statement) == 0; },
        [&] { return sql->DeleteTable(L"news", statement) == 0; },
        [&] { return sql->GetTables(L"SELECT 1") == nullptr; },
        [&] { return sql->GetTableColumns(L"news", columns) == 0; },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_TRUE(calls[i]()) << i;
        EXPECT_EQ(sql->GetErrorMsg(L""), L"未连接到数据库") << i;
    }
}

TEST_F(MySqlDataSQLTest, ExecSQLRunsAScriptOfSeveralStatementsAndStopsAtTheFirstFailure)
{
    SQLPtr sql = ConnectToNewDatabase();
    // Semicolons stand in comments, in both kinds of quotes and after an escaped quote, and none
    // of them may end a statement. The apostrophe in "site's" is inside a comment and must not
    // open a string. The last statement has no semicolon and must still run.
    const wchar_t* script = LR"sql(
-- the site's tables; a ';' in a comment ends nothing
CREATE TABLE `notes` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `text` VARCHAR(50)) DEFAULT CHARSET=utf8mb4;
/* seed rows; two of them */
INSERT INTO `notes` (`text`) VALUES ('a;b'), ('it''s \'; fine');
# done;
INSERT INTO `notes` (`text`) VALUES ("中;文")
)sql";
    EXPECT_EQ(sql->ExecSQL(script), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    // Both ways of escaping arrive as one plain quote, so 'it''s \'; fine' is stored as it's ';
    // fine. Ordering by id also shows that the inserts ran in script order.
    EXPECT_EQ(Query("SELECT GROUP_CONCAT(`text` ORDER BY `id` SEPARATOR '|') FROM `notes`"), "a;b|it's '; fine|中;文");
    EXPECT_EQ(sql->ExecSQL(L"INSERT INTO `notes` (`text`) VALUES ('x'); nonsense; INSERT INTO `notes` (`text`) VALUES ('y')"), 0);
    EXPECT_NE(sql->GetErrorMsg(L"").find(L"1064"), std::wstring::npos);
    // Three rows from the first script plus 'x' make 4. The insert before the bad statement stays,
    // as nothing is rolled back, and the one after it never runs.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM `notes`"), "4");
    // A script that holds no statement counts as a failure with an error text, so doing nothing is
    // not mistaken for success.
    EXPECT_EQ(sql->ExecSQL(L"-- nothing but a comment"), 0);
    EXPECT_NE(sql->GetErrorMsg(L""), L"");
}

TEST_F(MySqlDataSQLTest, ExecSQLRunsAStatementAndASuccessClearsTheLastError)
{
    SQLPtr sql = ConnectToNewDatabase();
    // The column needs utf8mb4, because MySQL's older utf8 character set stops at three bytes and
    // could not store the emoji.
    EXPECT_EQ(sql->ExecSQL(L"CREATE TABLE `t` (`v` TEXT) CHARACTER SET utf8mb4"), 1);
    EXPECT_EQ(sql->ExecSQL(L"no such statement"), 0);
    EXPECT_NE(sql->GetErrorMsg(L"").find(L"MySQL 错误 1064"), std::wstring::npos) << os::ToUtf8(sql->GetErrorMsg(L""));
    // The bytes expected below are E695B0 and E68DAE for the two Chinese characters and F09F9880
    // for the emoji. Comparing them through HEX keeps the character set of Query's own connection
    // out of the result.
    EXPECT_EQ(sql->ExecSQL(L"INSERT INTO `t` VALUES ('数据😀')"), 1);
    EXPECT_EQ(sql->GetErrorMsg(L""), L"");
    EXPECT_EQ(sql->ExecSQL(L"SELECT * FROM `t`"), 1);
    // Full UTF-8 arrives unchanged, four-byte characters included.
    EXPECT_EQ(Query("SELECT HEX(`v`) FROM `t`"), "E695B0E68DAEF09F9880");
}

TEST_F(MySqlDataSQLTest, TableColumnsAreTheConnectedDatabasesOnlyAndANameIsNeverPartOfTheQuery)
{
    // This second database has a table of the same name. A lookup by table name alone would also
    // return its column "elsewhere".
    SQLPtr other = ConnectToNewDatabase();
    ASSERT_EQ(other->ExecSQL(L"CREATE TABLE `news` (`elsewhere` INT)"), 1);
    SQLPtr sql = ConnectToNewDatabase();
    ASSERT_EQ(sql->ExecSQL(L"CREATE TABLE `news` (`id` INT, `title` TEXT, `hits` INT)"), 1);
    struct Case {
        const wchar_t* table;
        int result;
        std::vector<std::wstring> columns;
    };
    // An absent table is a success with no columns, while an empty name or one with quotes in it
    // is an error. Callers can therefore tell "no such table" from a name that was refused.
    const Case cases[] = {
        {L"news", 1, {L"id", L"title", L"hits"}},
        {L"absent", 1, {}},
        {L"news' OR '1'='1", 0, {}},
        {L"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(os::ToUtf8(c.table));
        // The old entry shows that the list is emptied first: for the absent table it would
        // otherwise be left in the result.
        std::vector<std::wstring> columns{L"stale"};
        EXPECT_EQ(sql->GetTableColumns(c.table, columns), c.result);
        if (c.result) {
            EXPECT_EQ(columns, c.columns);
            EXPECT_EQ(sql->GetErrorMsg(L""), L"");
        } else {
            EXPECT_NE(sql->GetErrorMsg(L""), L"");
        }
    }
}

TEST_F(MySqlDataSQLTest, TheServerGetsNoLocalFile)
{
    SQLPtr sql = ConnectToNewDatabase();
    tavrotest::TempDir dir;
    // The file exists before the statement runs, so the failure below does not come from a missing
    // file.
    tavrotest::WriteFileBytes(dir / "secret.txt", "private\n");
    ASSERT_EQ(sql->ExecSQL(L"CREATE TABLE `f` (`line` TEXT)"), 1);
    const std::wstring file = os::FromUtf8((dir / "secret.txt").string());
    EXPECT_EQ(sql->ExecSQL(L"LOAD DATA LOCAL INFILE '" + file + L"' INTO TABLE `f`"), 0);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM `f`"), "0");
}

// A statement that got no answer may have run, unlike one the server
// refused or one never sent: the caller must ask the server which.
TEST_F(MySqlDataSQLTest, AStatementWithoutItsAnswerIsToldFromARefusal)
{
    using Hold = tavrotest::StallingDatabaseRelay::Hold;
    const std::wstring address = server_->Server();
    // The digits after the last colon are the real server's port, which the relay is given as its
    // target.
    const int port = std::stoi(os::ToUtf8(address.substr(address.rfind(L':') + 1)));
    const std::optional<std::string> maybe;  // the server may or may not have run it
    struct Case {
        const char* what;
        std::optional<Hold> hold;  // of the CREATE TABLE, at the relay
        bool existing;             // the table is on the server already
        bool cancel;               // the cancel flag is up when the statement goes
        bool unanswered;
        std::optional<std::string> tables;  // the tables afterwards
    };
    // The two lost cases look alike to the client, yet one leaves 0 tables and the other 1. That
    // is why an unanswered statement must not be taken as one that did not run.
    const Case cases[] = {
        {"refused by the server", std::nullopt, true, false, false, "1"},
        {"lost before the server had it", Hold::kDropUnsent, false, false, true, "0"},
        {"lost after the server ran it", Hold::kResetAnswered, false, false, true, "1"},
        {"given up", std::nullopt, false, true, true, maybe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case keeps the table count from including tables of the case
        // before.
        database_ = server_->NewDatabase();
        if (c.existing)
            server_->Execute(database_, "CREATE TABLE `t` (`v` INT)");
        tavrotest::StallingDatabaseRelay relay(port);
        if (c.hold)
            relay.HoldStatement("CREATE TABLE", *c.hold);
        const std::atomic<bool> cancel{c.cancel};
        SQLPtr sql = ConnectThrough(relay, cancel);
        ASSERT_TRUE(sql->IsConnected());
        EXPECT_EQ(sql->ExecSQL(L"CREATE TABLE `t` (`v` INT)"), 0);
        EXPECT_NE(sql->GetErrorMsg(L""), L"");
        EXPECT_EQ(sql->StatementUnanswered(), c.unanswered) << os::ToUtf8(sql->GetErrorMsg(L""));
        if (c.tables)
            EXPECT_EQ(Query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                      *c.tables);
        // A connection left without an answer is not used again: the next
        // statement is never sent, so it is not unanswered.
        sql->SetCancelFlag(nullptr);
        // Only the refused case still has a working connection: a refusal is an answer, so the
        // session stays in step and DO 1 succeeds.
        EXPECT_EQ(sql->ExecSQL(L"DO 1"), c.unanswered ? 0 : 1);
        // The result describes the latest statement only, so it has to be read before the next one
        // is tried.
        EXPECT_FALSE(sql->StatementUnanswered()) << os::ToUtf8(sql->GetErrorMsg(L""));
    }
}

// A statement whose answer was lost may still be running on the server: its
// session is ended, from a fresh connection, before anyone looks at what it
// did. A session that cannot be ended says so.
TEST_F(MySqlDataSQLTest, AStatementLeftRunningIsStoppedByEndingItsSession)
{
    using Hold = tavrotest::StallingDatabaseRelay::Hold;
    using Clock = std::chrono::steady_clock;
    const std::wstring address = server_->Server();
    const int port = std::stoi(os::ToUtf8(address.substr(address.rfind(L':') + 1)));
    const std::wstring stranger = L"stranger";
    const std::wstring strangerPassword = L"stranger-pass";
    server_->Execute(L"", "CREATE USER IF NOT EXISTS 'stranger'@'127.0.0.1' IDENTIFIED BY 'stranger-pass'");
    // SELECT lets this user open the test database, but it does not include the right to end
    // another user's session.
    server_->Execute(L"", "GRANT SELECT ON *.* TO 'stranger'@'127.0.0.1'");
    struct Case {
        const char* what;
        Hold hold;               // of the statement, at the relay
        bool cancel;             // the cancel flag is up when it goes
        bool byStranger;         // the stop comes from a user who does not own the session
        bool stopped;
    };
    // Dropping the statement unsent also ends the server's session. Stopping a session that is
    // already gone counts as success, so that case expects true as well.
    const Case cases[] = {
        {"given up while the server runs it", Hold::kSwallowAnswer, true, false, true},
        {"lost while the server runs it", Hold::kResetSent, false, false, true},
        {"given up before the server had it", Hold::kSwallow, true, false, true},
        {"lost before the server had it: the session ended", Hold::kDropUnsent, false, false, true},
        {"not the stopper's session", Hold::kSwallowAnswer, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database_ = server_->NewDatabase();
        tavrotest::StallingDatabaseRelay relay(port);
        relay.HoldStatement("SELECT SLEEP", c.hold);
        const std::atomic<bool> cancel{c.cancel};
        SQLPtr sql = ConnectThrough(relay, cancel);
        ASSERT_TRUE(sql->IsConnected());
        // The sleep is far longer than the five seconds allowed below, so a statement cannot pass
        // as stopped by simply finishing.
        EXPECT_EQ(sql->ExecSQL(L"SELECT SLEEP(60)"), 0);
        ASSERT_TRUE(sql->StatementUnanswered()) << os::ToUtf8(sql->GetErrorMsg(L""));
        EXPECT_FALSE(sql->IsConnected());
        const std::string session = std::to_string(sql->UnansweredSession());
        const std::string listed = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + session;

        // The stopper connects straight to the server and not through the relay, whose hold would
        // otherwise affect it too.
        SQLPtr stopper = MakeSQL(SQLType::MySql);
        ASSERT_EQ(stopper->Connection(address, database_, c.byStranger ? stranger : server_->User(),
                                      c.byStranger ? strangerPassword : server_->Password(), 1),
                  1)
            << os::ToUtf8(stopper->GetErrorMsg(L""));
        const Clock::time_point asked = Clock::now();
        EXPECT_EQ(stopper->EndSession(sql->UnansweredSession()), c.stopped ? 1 : 0);
        EXPECT_EQ(stopper->GetErrorMsg(L"").empty(), c.stopped) << os::ToUtf8(stopper->GetErrorMsg(L""));
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(5));
        // The list is read at once, without waiting, so EndSession may report 1 only when the
        // session has really gone.
        EXPECT_EQ(Query(listed), c.stopped ? "0" : "1");
        // Here the sleep is still running after the refused stop, so the server helper ends it.
        // Otherwise it could go on for the rest of its 60 seconds.
        if (!c.stopped)
            server_->Execute(L"", "KILL QUERY " + session);
    }
    SQLPtr sql = ConnectToNewDatabase();
    EXPECT_EQ(sql->EndSession(0), 0);
    EXPECT_NE(sql->GetErrorMsg(L""), L"");
}

// The client library reports a read time-out as a lost connection, so the
// 30 s wait is told by its number as the others are.
TEST(DataSQLTest, ClientErrorsWithoutAnAnswerAreToldFromTheServersAnswers)
{
    // The number range does not decide the matter: 2002 and 2003 come from the client library just
    // like 2006 and 2013, but they arise before a statement could be sent.
    const struct {
        unsigned number;
        bool unanswered;
    } cases[] = {
        {2013, true},   // lost during the statement, or past the read time-out
        {2006, true},   // found gone when the statement was sent
        {1050, false},  // the server refused it: the table exists
        {1064, false},  // the server refused it: bad syntax
        {2003, false},  // no connection made: nothing was sent
        {2002, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMySqlDataSQL::IsUnansweredError(c.number), c.unanswered) << c.number;
}

TEST(DataSQLTest, QuoteIdentifierDoublesInnerBackQuotes)
{
    EXPECT_EQ(CMySqlDataSQL::QuoteIdentifier("news"), "`news`");
    // The inner back quote is doubled and so stays part of the name. Everything after it, the
    // semicolons included, remains inside the quotes.
    EXPECT_EQ(CMySqlDataSQL::QuoteIdentifier("a`; DROP TABLE b; --"), "`a``; DROP TABLE b; --`");
}

}
