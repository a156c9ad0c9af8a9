// Connecting to a server that accepts and then stalls: the whole of the
// connection has one limit, however the server dribbles, and a cancel from
// another thread ends it at once, as it ends a statement the server holds.
#include "storelink/CMySqlDataSQL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/os/CodePage.h"
#include "support/MariaDbServer.h"
#include "support/StallingDatabasePeer.h"

namespace connection_limit_test {

using Clock = std::chrono::steady_clock;
using Manner = tavrotest::StallingDatabasePeer::Manner;
using SQLPtr = std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)>;

constexpr auto kWaitBound = std::chrono::seconds(15);
constexpr auto kCancelBound = std::chrono::seconds(1);
constexpr auto kCancelAfter = std::chrono::milliseconds(300);

struct Outcome {
    int result = -1;
    std::wstring error;
    Clock::time_point ended;
};

Outcome Connect(const std::wstring& server, const std::atomic<bool>* cancel,
                const std::wstring& password = L"secret")
{
    SQLPtr sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
    sql->SetCancelFlag(cancel);
    Outcome outcome;
    outcome.result = sql->Connection(server, L"shop", L"admin", password, 1);
    outcome.error = sql->GetErrorMsg(L"");
    outcome.ended = Clock::now();
    return outcome;
}

std::wstring Address(const tavrotest::StallingDatabasePeer& peer)
{
    return L"127.0.0.1:" + std::to_wstring(peer.Port());
}

// A silent server held the caller for the library's one wait, and one that
// sends a byte every 2 s for minutes: both now end at the limit, together.
TEST(MySqlConnectionLimitTest, AStalledHandshakeEndsAtTheLimitWithATimeOutText)
{
    tavrotest::StallingDatabasePeer silent(Manner::kSilent);
    tavrotest::StallingDatabasePeer trickling(Manner::kTrickling);
    const Clock::time_point start = Clock::now();
    std::future<Outcome> fromSilent = std::async(std::launch::async, Connect, Address(silent), nullptr, L"secret");
    std::future<Outcome> fromTrickling =
        std::async(std::launch::async, Connect, Address(trickling), nullptr, L"secret");
    for (std::future<Outcome>* future : {&fromSilent, &fromTrickling}) {
        const Outcome outcome = future->get();
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.error, CMySqlDataSQL::TimedOutText()) << os::ToUtf8(outcome.error);
        EXPECT_LT(outcome.ended - start, kWaitBound);
        EXPECT_GE(outcome.ended - start, std::chrono::seconds(CMySqlDataSQL::kConnectLimitSeconds));
    }
    EXPECT_EQ(silent.Accepted(), 1);
    EXPECT_EQ(trickling.Accepted(), 1);
}

TEST(MySqlConnectionLimitTest, ACancelEndsAStalledConnectionWithinASecond)
{
    for (const Manner manner : {Manner::kSilent, Manner::kTrickling}) {
        tavrotest::StallingDatabasePeer peer(manner);
        std::atomic<bool> cancel{false};
        std::future<Outcome> connecting = std::async(std::launch::async, Connect, Address(peer), &cancel, L"");
        std::this_thread::sleep_for(kCancelAfter);
        const Clock::time_point cancelled = Clock::now();
        cancel = true;
        const Outcome outcome = connecting.get();
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.error, CMySqlDataSQL::kCancelledText);
        EXPECT_LT(outcome.ended - cancelled, kCancelBound);
    }
}

// The bounded, cancellable handshake still opens a real server's database,
// and a cancel flag left clear changes nothing.
TEST(MySqlConnectionLimitTest, ARealServerConnectsWithTheCancelFlagClear)
{
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::wstring database = server->NewDatabase();
    std::atomic<bool> cancel{false};
    SQLPtr sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
    sql->SetCancelFlag(&cancel);
    ASSERT_EQ(sql->Connection(server->Server(), database, server->User(), server->Password(), 1), 1)
        << os::ToUtf8(sql->GetErrorMsg(L""));
    EXPECT_EQ(sql->ExecSQL(L"CREATE TABLE `t` (`v` TEXT); INSERT INTO `t` VALUES ('a\\'b')"), 1)
        << os::ToUtf8(sql->GetErrorMsg(L""));
    EXPECT_EQ(server->QueryValue(database, "SELECT `v` FROM `t`"), "a'b");
    EXPECT_EQ(sql->Connection(server->Server(), L"no_such_db_here", server->User(), server->Password(), 1), 0);
    EXPECT_EQ(sql->Connection(server->Server(), L"no_such_db_here", server->User(), server->Password(), 0), 1);
}

// A statement the server holds (SLEEP stands for a stalled server) was
// bounded only by the 30 s read time-out: the cancel flag cuts it within a
// moment, and the cut connection is dropped, not used again half-read.
TEST(MySqlConnectionLimitTest, ACancelCutsAStatementTheServerHoldsWithinASecond)
{
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::wstring database = server->NewDatabase();
    // other is a second session, to hold what the statement waits for.
    const struct {
        const char* what;
        std::function<int(CDataSQL& sql, CDataSQL& other)> run;
    } statements[] = {
        {"a query", [](CDataSQL& sql, CDataSQL&) {
             std::unique_ptr<SQLRows, void (*)(SQLRows*)> rows(sql.GetTables(L"SELECT SLEEP(20) AS `s`"),
                                                               &CDataSQL::DeleteTable);
             return rows ? 1 : 0;
         }},
        {"a script", [](CDataSQL& sql, CDataSQL&) { return sql.ExecSQL(L"DO SLEEP(20)"); }},
        {"the version stamp behind a lock", [](CDataSQL& sql, CDataSQL& other) {
             other.UpdateVersion(1);
             other.ExecSQL(L"LOCK TABLES `site_db_version` WRITE");
             return sql.UpdateVersion(2);
         }},
    };
    for (const auto& statement : statements) {
        SCOPED_TRACE(statement.what);
        std::atomic<bool> cancel{false};
        SQLPtr sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
        SQLPtr other(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
        sql->SetCancelFlag(&cancel);
        for (CDataSQL* session : {sql.get(), other.get()})
            ASSERT_EQ(session->Connection(server->Server(), database, server->User(), server->Password(), 1), 1)
                << os::ToUtf8(session->GetErrorMsg(L""));
        std::future<Outcome> running = std::async(std::launch::async, [&] {
            Outcome outcome;
            outcome.result = statement.run(*sql, *other);
            outcome.error = sql->GetErrorMsg(L"");
            outcome.ended = Clock::now();
            return outcome;
        });
        std::this_thread::sleep_for(kCancelAfter);
        const Clock::time_point cancelled = Clock::now();
        cancel = true;
        const Outcome outcome = running.get();
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.error, CMySqlDataSQL::kCancelledText) << os::ToUtf8(outcome.error);
        EXPECT_LT(outcome.ended - cancelled, kCancelBound);
        cancel = false;
        EXPECT_EQ(sql->ExecSQL(L"DO 1"), 0) << "a cut connection was used again";
        ASSERT_EQ(sql->Connection(server->Server(), database, server->User(), server->Password(), 1), 1);
        EXPECT_EQ(sql->ExecSQL(L"DO 1"), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    }
}

}
