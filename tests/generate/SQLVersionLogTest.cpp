/*
 * Checks how schema statements are recorded as versioned SQL scripts below the current project's
 * folder. A test opens a project in a temporary folder, calls BeginVersion and adds statements;
 * the script, named after the version number, and version.txt are then compared byte for byte.
 * BeginVersion alone writes nothing, and the first statement after it brings both files into
 * being. Other tests make writes fail, or use a real MariaDB server to follow the version stored
 * in the database.
 */
#include "generate/CSQLVersionLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "generate/CSiteServices.h"
#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/FailNthFileOp.h"
#include "support/MariaDbServer.h"
#include "support/TempDir.h"
#include "support/TestDataFolder.h"

namespace sql_version_log_test {

class SQLVersionLogTest : public ::testing::Test {
protected:
    void SetUp() override { tavrotest::TestDataFolder(); }
    // The current project is shared state outside the fixture. Without this reset the next test
    // would start with a project whose temporary folder is gone.
    void TearDown() override { SiteServices().SetCurrentProject(nullptr); }

    void OpenProject(const tavrotest::TempDir& dir, int kind, const CDBConnectInfo& connection = {})
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir.Path().string());
        model->kind = kind;
        model->connection = connection;
        SiteServices().SetCurrentProject(std::move(model));
    }

    // The file name contains the version, so this gives the right path only after BeginVersion and
    // until the next call of it.
    static std::filesystem::path ScriptOf(const tavrotest::TempDir& dir, const CSQLVersionLog& log)
    {
        return dir / ("html/App_Data/VersionSQL/" + std::to_string(static_cast<int32_t>(log.GetVersion())) + ".sql");
    }
};

TEST_F(SQLVersionLogTest, StatementsEndWithALoneSemicolonLineUnlessTheyHaveOne)
{
    tavrotest::TempDir dir;
    OpenProject(dir, 1);
    CSQLVersionLog log;
    log.BeginVersion();
    log.AddStatement(L"CREATE TABLE news (id int)");
    log.AddStatement(L"DROP TABLE old;");
    // The blank after the semicolon does not hide it: no extra ; line is added, and the blank
    // itself is kept in the script. Only the first statement, which has none, gets one.
    log.AddStatement(L"DELETE FROM t; ");
    EXPECT_EQ(tavrotest::ReadFileBytes(ScriptOf(dir, log)),
              "\xEF\xBB\xBF" "CREATE TABLE news (id int)\r\n;\r\nDROP TABLE old;\r\nDELETE FROM t; \r\n");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "html/App_Data/VersionSQL/version.txt"),
              "\xEF\xBB\xBF" + std::to_string(static_cast<int32_t>(log.GetVersion())));
}

TEST_F(SQLVersionLogTest, AVersionWithoutStatementsWritesNoFile)
{
    tavrotest::TempDir dir;
    OpenProject(dir, 0);
    CSQLVersionLog log;
    log.BeginVersion();
    EXPECT_FALSE(std::filesystem::exists(dir / "html/App_Data/VersionSQL/version.txt"));
    EXPECT_FALSE(std::filesystem::exists(ScriptOf(dir, log)));
}

TEST_F(SQLVersionLogTest, ANewVersionStartsWithNoStatementsUnderTheNewProject)
{
    tavrotest::TempDir first;
    tavrotest::TempDir second;
    OpenProject(first, 1);
    CSQLVersionLog log;
    log.BeginVersion();
    log.AddStatement(L"CREATE TABLE a (id int);");

    // The same log object is used again. BeginVersion has to drop the statements of the first
    // project, or they would be written into the second one's script.
    OpenProject(second, 1);
    log.BeginVersion();
    log.AddStatement(L"CREATE TABLE b (id int);");
    EXPECT_EQ(log.GetStatements(), L"CREATE TABLE b (id int);\r\n");
    EXPECT_EQ(tavrotest::ReadFileBytes(ScriptOf(second, log)), "\xEF\xBB\xBF" "CREATE TABLE b (id int);\r\n");
    EXPECT_TRUE(std::filesystem::exists(second / "html/App_Data/VersionSQL/version.txt"));
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = tavrotest::ReadFileBytes(entry.path());
    return files;
}

TEST_F(SQLVersionLogTest, AFailedWriteIsReportedLeavesTheFilesAndGoesOutWithTheNextStatement)
{
    // A folder where a file should go: nothing can be written there.
    const auto block = [](const std::filesystem::path& path) {
        std::filesystem::create_directories(path / "blocker");
        return [path] { std::filesystem::remove_all(path); };
    };
    const std::filesystem::path versionFile = "html/App_Data/VersionSQL/version.txt";
    struct Case {
        const char* what;
        bool earlierStatement;
        std::function<std::function<void()>(const tavrotest::TempDir&, const CSQLVersionLog&)> fail;
    };
    const Case cases[] = {
        {"the first statement's script", false,
         [&](const tavrotest::TempDir& dir, const CSQLVersionLog& log) { return block(ScriptOf(dir, log)); }},
        {"the version file", false,
         [&](const tavrotest::TempDir& dir, const CSQLVersionLog&) { return block(dir / versionFile.string()); }},
        {"a later statement's script", true,
         [](const tavrotest::TempDir&, const CSQLVersionLog&) {
             // The failure lasts as long as this object lives. The returned function holds the
             // last reference to it, so calling that function ends the failure.
             auto failing = std::make_shared<recordtest::FailNthFileOp>(os::FileOp::Write, 1);
             return [failing]() mutable { failing.reset(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tavrotest::TempDir dir;
        OpenProject(dir, 1);
        CSQLVersionLog log;
        log.BeginVersion();
        std::string expected = "\xEF\xBB\xBF";
        if (c.earlierStatement) {
            ASSERT_TRUE(log.AddStatement(L"CREATE TABLE a (id int);"));
            expected += "CREATE TABLE a (id int);\r\n";
        }
        // This comes after BeginVersion because the script path depends on the version. The
        // snapshot follows it and lists regular files only, so the blocking folders do not count
        // as a difference.
        const std::function<void()> unblock = c.fail(dir, log);
        const auto before = FilesBelow(dir.Path());
        EXPECT_FALSE(log.AddStatement(L"CREATE TABLE b (id int)"));
        EXPECT_EQ(FilesBelow(dir.Path()), before);
        EXPECT_EQ(std::filesystem::is_regular_file(dir / versionFile.string()), c.earlierStatement);

        unblock();
        // The refused statement was kept in memory, so this call writes both: CREATE TABLE b with
        // its added ; line, then DROP TABLE b. A caller must not add the failed statement again,
        // or it would be in the script twice.
        EXPECT_TRUE(log.AddStatement(L"DROP TABLE b;"));
        EXPECT_EQ(tavrotest::ReadFileBytes(ScriptOf(dir, log)),
                  expected + "CREATE TABLE b (id int)\r\n;\r\nDROP TABLE b;\r\n");
        EXPECT_EQ(tavrotest::ReadFileBytes(dir / versionFile.string()),
                  "\xEF\xBB\xBF" + std::to_string(static_cast<int32_t>(log.GetVersion())));
    }
}

TEST_F(SQLVersionLogTest, WithoutAVersionNothingIsRecorded)
{
    CSQLVersionLog log;
    EXPECT_FALSE(log.AddStatement(L"CREATE TABLE a (id int)"));
}

TEST_F(SQLVersionLogTest, TheProjectDatabaseGetsTheVersionAtItsFirstStatementOnly)
{
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    const std::wstring database = server->NewDatabase();
    const auto storedVersion = [&] { return server->QueryValue(database, "SELECT `version` FROM `site_db_version`"); };
    tavrotest::TempDir dir;
    OpenProject(dir, kProjectPhp, {server->Server(), server->User(), server->Password(), database});
    CSQLVersionLog log;
    log.BeginVersion();
    // A query without a row gives nullopt, so this shows that the version table is not created
    // until a statement arrives.
    EXPECT_EQ(server->QueryValue(database, "SHOW TABLES"), std::nullopt) << "no statement, no version";

    log.AddStatement(L"CREATE TABLE a (id int)");
    EXPECT_EQ(storedVersion(), std::to_string(log.GetVersion()));
    // Marked so that a second write would show, even within the same second.
    server->Execute(database, "UPDATE `site_db_version` SET `version` = 1");
    log.AddStatement(L"DROP TABLE a;");
    EXPECT_EQ(storedVersion(), "1");

    // The new version leaves the marker 1 in place until its own first statement replaces it.
    log.BeginVersion();
    EXPECT_EQ(storedVersion(), "1");
    log.AddStatement(L"CREATE TABLE b (id int)");
    EXPECT_EQ(storedVersion(), std::to_string(log.GetVersion()));
}

}
