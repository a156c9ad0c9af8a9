/*
 * Checks which SQL dialect a project kind gets, and how OpenProjectDatabase turns the current
 * project's connection texts into a database object. The current project is shared state in
 * StoreServices: a test sets it through OpenProject, and TearDown takes it away so the next test
 * starts without one. The returned object belongs to the caller, who releases it with
 * CDataSQL::DeleteSQL. The test that really connects is skipped where no MariaDB server is
 * installed.
 */
#include "dynamic/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "support/MariaDbServer.h"
#include "support/TempDir.h"

namespace project_database_test {

class ProjectDatabaseTest : public ::testing::Test {
protected:
    // Opening a project records it among the recent projects of the data
    // folder and makes its version folders: both stay in temporary folders.
    static void SetUpTestSuite()
    {
        // Static, so the folder outlives the suite's tests while the environment variable names
        // it. The variable is set before CreateDataFolders so that the folders are made inside it.
        static tavrotest::TempDir dataFolder;
        setenv("TAVRO_DATA_DIR", dataFolder.Path().c_str(), 1);
        StoreServices().CreateDataFolders();
    }

    void TearDown() override { StoreServices().SetCurrentProject(nullptr); }

    void OpenProject(int kind, const CDBConnectInfo& connection)
    {
        auto model = std::make_unique<CProjectModel>();
        model->folder = os::FromUtf8(projectFolder_.Path().string());
        model->kind = kind;
        model->connection = connection;
        // Ownership moves to StoreServices, so the model lives until another project, or none, is
        // set.
        StoreServices().SetCurrentProject(std::move(model));
    }

    tavrotest::TempDir projectFolder_;
};

TEST_F(ProjectDatabaseTest, OnlyAspNetProjectsUseSqlServer)
{
    EXPECT_EQ(ProjectKindToSQLType(kProjectAspNet), SQLType::SqlServer);
    // Unknown kinds, here 0, 3 and -1, fall back to MySQL and are not reported as errors.
    for (int kind : std::initializer_list<int>{0, kProjectPhp, 3, -1})
        EXPECT_EQ(ProjectKindToSQLType(kind), SQLType::MySql) << kind;
}

TEST_F(ProjectDatabaseTest, OpensTheCurrentProjectsDatabaseWithItsConnectionTexts)
{
    // Without a current project there are no connection texts, and the result is null. This
    // differs from a failed connection, which still gives an object.
    EXPECT_EQ(OpenProjectDatabase(), nullptr);
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    const std::wstring database = server->NewDatabase();
    OpenProject(kProjectPhp, {server->Server(), server->User(), server->Password(), database});

    CDataSQL* sql = OpenProjectDatabase();
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->ExecSQL(L"CREATE TABLE `opened_here` (`id` INT)"), 1) << os::ToUtf8(sql->GetErrorMsg(L""));
    CDataSQL::DeleteSQL(sql);
    // Asks through the test server, not through the released object, which proves that the table
    // went into the database named in the project.
    EXPECT_EQ(server->QueryValue(database, "SHOW TABLES"), "opened_here");
}

TEST_F(ProjectDatabaseTest, AFailedConnectionStillGivesTheObject)
{
    OpenProject(kProjectAspNet, {L"db.example", L"sa", L"pw", L"site"});
    CDataSQL* sql = OpenProjectDatabase();
    ASSERT_NE(sql, nullptr);
    // The object is returned so that the caller can read the reason from it, which means a
    // non-null result alone does not prove a connection. It still has to be released.
    EXPECT_NE(sql->GetErrorMsg(L""), L"");
    CDataSQL::DeleteSQL(sql);
}

}
