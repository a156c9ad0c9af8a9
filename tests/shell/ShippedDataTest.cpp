/*
 * Checks the data folder that goes with the program: the files named here must be present and not
 * empty, and the PHP script must run on a real MariaDB server. The folder is found from the test
 * program's own place, not the working directory. The script runs through the product's SQL class,
 * and the result is read back through the server helper.
 */
#include "platform/os/CodePage.h"
#include "storelink/CDataSQL.h"
#include "storelink/SQLType.h"
#include "support/MariaDbServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace shipped_data_test {

// The program folder's data/ of the build tree (the test program sits in tests/).
fs::path ShippedData()
{
    // Two steps up from the running program: build/tests/program leads to build/data.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "data";
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedData, TheProgramFolderHoldsWhatNewProjectsAreMadeOf)
{
    // file_size throws for a missing file, which fails the test as well.
    for (const char* file : {"Lan1.zip", "Lan2.zip", "sqlscript/1.sql", "sqlscript/2.sql", "default.png", "jquery.min.js"})
        EXPECT_GT(fs::file_size(ShippedData() / file), 0u) << file;
}

TEST(ShippedData, ThePhpScriptMakesItsTablesOnMariaDb)
{
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared();
    if (!server)
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled;
    const std::wstring database = server->NewDatabase();
    // DeleteSQL gives the object back on each way out, a failed ASSERT included.
    std::unique_ptr<CDataSQL, decltype(&CDataSQL::DeleteSQL)> sql(CDataSQL::GetInstance(SQLType::MySql),
                                                                   &CDataSQL::DeleteSQL);
    ASSERT_EQ(sql->Connection(server->Server(), database, server->User(), server->Password(), 0), 1);
    // Run twice: a project made again over the same database keeps working.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(sql->ExecSQL(os::FromUtf8(ReadAll(ShippedData() / "sqlscript" / "2.sql"))), 1)
            << os::ToUtf8(sql->GetErrorMsg(L""));
    EXPECT_EQ(sql->UpdateVersion(1700000000), 1);
    EXPECT_EQ(server->QueryValue(database, "SELECT version FROM site_db_version WHERE id = 1"), "1700000000");
}

}
