/*
 * Runs CSQLVersionLog against a project in a scratch folder and compares the files it writes byte
 * for byte. The log finds its folder through the application's current project, so OpenProject has
 * to come before BeginVersion, and BeginVersion before AddStatement. The script is named after the
 * version number, which the tests ask of the log after the version has begun.
 */
#include "store/CSQLVersionLog.h"

#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

namespace {

class SQLVersionLogTest : public ::testing::Test {
protected:
    // The application object outlasts a test, so a project left here would be seen by the next
    // one.
    void TearDown() override { TheApp().SetCurrentProject(nullptr); }

    void OpenProject(const tavrotest::TempDir& dir, int kind)
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(dir.Path().string());
        model->kind = kind;
        TheApp().SetCurrentProject(std::move(model));
    }

    static std::filesystem::path ScriptOf(const tavrotest::TempDir& dir, const CSQLVersionLog& log)
    {
        return dir / ("html/App_Data/VersionSQL/" + std::to_string(static_cast<int32_t>(log.GetVersion())) + ".sql");
    }
};

}

TEST_F(SQLVersionLogTest, StatementsEndWithALoneSemicolonLineUnlessTheyHaveOne)
{
    tavrotest::TempDir dir;
    OpenProject(dir, 1);
    CSQLVersionLog log;
    log.BeginVersion();
    log.AddStatement(L"CREATE TABLE news (id int)");
    log.AddStatement(L"DROP TABLE old;");
    log.AddStatement(L"DELETE FROM t; ");
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow, and the C of CREATE is one. A semicolon followed by a space counts as an
    // ending, and that space is kept.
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
    // Beginning a version creates neither file; in the other tests they are there once a statement
    // has been added.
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

    OpenProject(second, 1);
    // The same log object goes on under the second project: beginning again drops the first
    // statement and moves the output to the new folder.
    log.BeginVersion();
    log.AddStatement(L"CREATE TABLE b (id int);");
    EXPECT_EQ(log.GetStatements(), L"CREATE TABLE b (id int);\r\n");
    EXPECT_EQ(tavrotest::ReadFileBytes(ScriptOf(second, log)), "\xEF\xBB\xBF" "CREATE TABLE b (id int);\r\n");
    EXPECT_TRUE(std::filesystem::exists(second / "html/App_Data/VersionSQL/version.txt"));
}
