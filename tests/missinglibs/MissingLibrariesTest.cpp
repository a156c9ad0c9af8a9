// The database and zip libraries are opened only when first used, so a
// system without them still runs the designer: the features that need them
// fail with an error instead of the program failing to start or crashing.
// This program links neither library and runs with LD_LIBRARY_PATH naming a
// folder whose copies of them cannot be loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "packwell/CZipUtils.h"
#include "packwell/ZipLibrary.h"
#include "platform/os/CodePage.h"
#include "storelink/CDataSQL.h"
#include "storelink/MariaDbLibrary.h"
#include "storelink/SQLType.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace missing_libraries_test {

// A zip archive with no entries: only the end-of-directory record.
const std::string kEmptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

TEST(MissingLibrariesTest, TheLibrariesCannotBeLoaded)
{
    EXPECT_EQ(MariaDbLibrary::Get(), nullptr) << "run under the test's LD_LIBRARY_PATH";
    EXPECT_EQ(ZipLibrary::Get(), nullptr) << "run under the test's LD_LIBRARY_PATH";
}

TEST(MissingLibrariesTest, AMySqlConnectionFailsNamingTheLibrary)
{
    std::unique_ptr<CDataSQL> sql(CDataSQL::GetInstance(SQLType::MySql));
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->Connection(L"127.0.0.1:3306", L"site", L"root", L"secret", 1), 0);
    const std::wstring error = sql->GetErrorMsg(L"");
    EXPECT_NE(error.find(L"libmariadb.so.3"), std::wstring::npos) << os::ToUtf8(error);
    // Nothing runs on the connection that was never made.
    EXPECT_EQ(sql->ExecSQL(L"CREATE TABLE t (a INT)"), 0);
    EXPECT_EQ(sql->UpdateVersion(1), 0);
    EXPECT_FALSE(sql->GetErrorMsg(L"").empty());
}

TEST(MissingLibrariesTest, PackingFailsAndWritesNoArchive)
{
    tavrotest::TempDir temp;
    fs::create_directories(temp / "site");
    tavrotest::WriteFileBytes(temp / "site" / "index.html", "<p>x</p>");
    std::wstring source = os::FromUtf8((temp / "site").string());
    std::wstring archive = os::FromUtf8((temp / "site.zip").string());
    EXPECT_EQ(CZipUtils().Zip_PackFiles(source, archive, ""), 0);
    EXPECT_FALSE(fs::exists(temp / "site.zip"));
}

TEST(MissingLibrariesTest, UnpackingFailsAndLeavesTheDestinationAlone)
{
    tavrotest::TempDir temp;
    tavrotest::WriteFileBytes(temp / "empty.zip", kEmptyArchive);
    std::wstring archive = os::FromUtf8((temp / "empty.zip").string());
    std::wstring destination = os::FromUtf8((temp / "out").string());
    EXPECT_EQ(CZipUtils().Zip_UnPackFiles(archive, destination, ""), 0);
    EXPECT_FALSE(fs::exists(temp / "out"));
}

}
