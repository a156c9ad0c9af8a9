// What the connection dialog asks of a database server, on the tests'
// private MariaDB server: each refusal says why and leaves the server's
// databases as they were; a new database is the one thing a done step adds.
#include "dynamic/DatabaseServerActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "support/MariaDbServer.h"

namespace database_server_actions_test {

// The tests share one server, so a check cannot assume which databases it holds; it compares the
// whole list before and after a step instead. SetUp has to pass its requirement check before
// anything dereferences server_.
class DatabaseServerActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = tavrotest::MariaDbServer::Shared();
        SITE_REQUIRE_MARIADB(server_);
    }

    CDBConnectInfo Login(const std::wstring& database = L"") const
    {
        return {server_->Server(), server_->User(), server_->Password(), database};
    }

    // The server's databases, whole, in order.
    std::string Databases() const
    {
        // GROUP_CONCAT yields NULL over no rows, which IFNULL turns into empty text. The fixed
        // order makes two results comparable as plain strings.
        return server_
            ->QueryValue(L"", "SELECT IFNULL(GROUP_CONCAT(SCHEMA_NAME ORDER BY SCHEMA_NAME SEPARATOR '/'), '') "
                              "FROM information_schema.SCHEMATA")
            .value_or("");
    }

    tavrotest::MariaDbServer* server_ = nullptr;
};

TEST_F(DatabaseServerActionsTest, ARefusedStepSaysWhyAndLeavesTheServersDatabasesAsTheyWere)
{
    const std::wstring taken = server_->NewDatabase();
    CDBConnectInfo noServer = Login();
    // Keeps the user and password, so the empty server name is the only thing to refuse.
    noServer.server.clear();
    CDBConnectInfo wrongPassword = Login();
    wrongPassword.password += L"x";
    // Made of letters and digits and longer than three characters, so the name itself is
    // acceptable; a seed of 42 gives fresh42db.
    const std::wstring fresh = L"fresh" + std::to_wstring(::testing::UnitTest::GetInstance()->random_seed()) + L"db";
    struct Case {
        const char* what;
        std::function<DatabaseServerResult()> run;
        DatabaseServerOutcome outcome;
        std::wstring message;  // "*": any text of the server's
        bool makesFresh;       // the step makes the database fresh
    };
    // The lambdas run later, in the loop, and use the locals above by reference. The row that
    // makes fresh comes first and the loop drops it again, so the later rows asking for fresh are
    // refused for their server or password and not for a taken name.
    const Case cases[] = {
        {"made", [&] { return CreateServerDatabase(kProjectPhp, Login(), fresh); }, DatabaseServerOutcome::Done,
         L"创建数据库成功", true},
        {"name taken", [&] { return CreateServerDatabase(kProjectPhp, Login(), taken); },
         DatabaseServerOutcome::Refused, L"*", false},
        {"name of three characters", [&] { return CreateServerDatabase(kProjectPhp, Login(), L"abc"); },
         DatabaseServerOutcome::BadName, L"数据库名称必须为数字+字母组合(大于3个字符)", false},
        {"no server to make it on", [&] { return CreateServerDatabase(kProjectPhp, noServer, fresh); },
         DatabaseServerOutcome::NoServer, L"请填写有效的服务器名称", false},
        {"made with a wrong password", [&] { return CreateServerDatabase(kProjectPhp, wrongPassword, fresh); },
         DatabaseServerOutcome::NotConnected, L"无法连接到数据库", false},
        {"listed with a wrong password", [&] { return ListServerDatabases(kProjectPhp, wrongPassword); },
         DatabaseServerOutcome::NotConnected, L"无法连接到数据库", false},
        {"checked with a wrong password", [&] { return CheckDatabaseConnection(kProjectPhp, wrongPassword); },
         DatabaseServerOutcome::NotConnected, L"*", false},
        {"checked on a missing database", [&] { return CheckDatabaseConnection(kProjectPhp, Login(L"nosuchdb")); },
         DatabaseServerOutcome::NotConnected, L"*", false},
        {"checked without a server", [&] { return CheckDatabaseConnection(kProjectPhp, noServer); },
         DatabaseServerOutcome::NoServer, L"请填写有效的服务器名称", false},
        {"checked", [&] { return CheckDatabaseConnection(kProjectPhp, Login(taken)); }, DatabaseServerOutcome::Done,
         L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = Databases();
        const DatabaseServerResult result = c.run();
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.message == L"*")
            EXPECT_FALSE(result.message.empty());
        else
            EXPECT_EQ(result.message, c.message) << os::ToUtf8(result.message);
        // A changed list alone would not show which database appeared, so the name is counted as
        // well. Dropping it lets the check below hold for this row too, and shows that nothing
        // else was added.
        if (c.makesFresh) {
            EXPECT_NE(Databases(), before);
            EXPECT_EQ(server_->QueryValue(L"", "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                                                   os::ToUtf8(fresh) + "'"),
                      "1");
            server_->Execute(L"", "DROP DATABASE `" + os::ToUtf8(fresh) + "`");
        }
        EXPECT_EQ(Databases(), before);
    }
}

TEST_F(DatabaseServerActionsTest, ListsTheServersDatabases)
{
    const std::wstring made = server_->NewDatabase();
    // The login names no database, so the listing is asked of the server as a whole.
    const DatabaseServerResult listed = ListServerDatabases(kProjectPhp, Login());
    ASSERT_EQ(listed.outcome, DatabaseServerOutcome::Done) << os::ToUtf8(listed.message);
    EXPECT_NE(std::find(listed.databases.begin(), listed.databases.end(), made), listed.databases.end());
    // Checked one way: each listed name must occur in the server's own list, while a database the
    // listing leaves out is no failure here.
    for (const std::wstring& name : listed.databases)
        EXPECT_NE(Databases().find(os::ToUtf8(name)), std::string::npos) << os::ToUtf8(name);
}

}
