/*
 * Checks the server file writers through the paths and bytes they leave in a temporary folder. The
 * tests fill a model with a folder and a project kind, let CLanBaseWrite::Create pick the writer,
 * and call it through the base class. The last test hands the written script to the real php
 * command and is skipped where that command does not run.
 */
#include "generate/CAspNetWrite.h"
#include "generate/CLanBaseWrite.h"
#include "generate/CPHPWrite.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

namespace server_writer_test {

void PlaceProject(CProjectModel& model, const tavrotest::TempDir& dir, int kind)
{
    model.folder = os::FromUtf8(dir.Path().string());
    model.kind = kind;
}

bool HavePhp()
{
    return std::system("php -v >/dev/null 2>&1") == 0;
}

std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    // fread gives 0 at the end of the output, which ends the loop; append takes the count, so a
    // partial last block is kept exactly.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

TEST(ServerWriter, FactoryFollowsTheProjectKind)
{
    tavrotest::TempDir dir;
    // Kinds 0, 3 and -1 must give neither writer. A null result would pass for them too, since
    // dynamic_cast of a null pointer is null.
    for (int kind : {0, 1, 2, 3, -1}) {
        CProjectModel model;
        PlaceProject(model, dir, kind);
        std::unique_ptr<CLanBaseWrite> writer = CLanBaseWrite::Create(&model);
        EXPECT_EQ(dynamic_cast<CAspNetWrite*>(writer.get()) != nullptr, kind == 1) << kind;
        EXPECT_EQ(dynamic_cast<CPHPWrite*>(writer.get()) != nullptr, kind == 2) << kind;
    }
}

TEST(ServerWriter, VersionScriptPathsByKind)
{
    tavrotest::TempDir dir;
    const int64_t version = 0x100000005LL;  // only the low 32 bits name the file
    CProjectModel asp;
    PlaceProject(asp, dir, 1);
    std::wstring versionFile, scriptFile;
    CLanBaseWrite::Create(&asp)->WriteVersionScripts(version, versionFile, scriptFile);
    EXPECT_EQ(versionFile, asp.folder + L"\\html\\App_Data\\VersionSQL\\version.txt");
    EXPECT_EQ(scriptFile, asp.folder + L"\\html\\App_Data\\VersionSQL\\5.sql");
    // The returned paths use backslashes; this looks the folder up by its native path, so they
    // must have been mapped to real directories.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "html/App_Data/VersionSQL"));

    CProjectModel php;
    PlaceProject(php, dir, 2);
    // The sign stays in the file name, and both strings still hold the first call's paths, so they
    // must be replaced, not appended to.
    CLanBaseWrite::Create(&php)->WriteVersionScripts(-2, versionFile, scriptFile);
    EXPECT_EQ(versionFile, php.folder + L"\\html\\AppData\\VersionSQL\\version.php");
    EXPECT_EQ(scriptFile, php.folder + L"\\html\\AppData\\VersionSQL\\-2.php");
}

TEST(ServerWriter, PhpValueFilesHaveNoByteOrderMark)
{
    tavrotest::TempDir dir;
    CProjectModel php;
    PlaceProject(php, dir, 2);
    auto writer = CLanBaseWrite::Create(&php);
    writer->WriteNumberValueFile(os::FromUtf8((dir / "v.php").string()), L"42");
    writer->WriteStringValueFile(os::FromUtf8((dir / "s.php").string()), L"建表");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "v.php"), "<?php return 42;?>");
    EXPECT_EQ(tavrotest::ReadFileBytes(dir / "s.php"), "<?php return '\xE5\xBB\xBA\xE8\xA1\xA8';?>");
}

TEST(ServerWriter, PhpScriptKeepsAnyStatementInsideItsLiteral)
{
    if (!HavePhp())
        GTEST_SKIP() << "php is not installed";
    tavrotest::TempDir dir;
    CProjectModel php;
    PlaceProject(php, dir, 2);
    // Mixes what could end or change a PHP literal: both kinds of quote, a dollar sign,
    // backslashes single, doubled and before a quote, and line breaks.
    const std::wstring statement =
        L"INSERT INTO t VALUES (\"a\", '$x', 'it''s', 'C:\\\\dir\\', '\\'');\r\n;\r\n";
    std::filesystem::path script = dir / "1.php";
    CLanBaseWrite::Create(&php)->WriteStringValueFile(os::FromUtf8(script.string()), statement);

    EXPECT_NE(RunCommand("php -l '" + script.string() + "' 2>&1").find("No syntax errors"), std::string::npos);
    // include yields the value the script returns, so echo prints the literal as PHP itself reads
    // it.
    std::string returned = RunCommand("php -r 'echo include $argv[1];' '" + script.string() + "'");
    EXPECT_EQ(returned, os::ToUtf8(statement));
}

}
