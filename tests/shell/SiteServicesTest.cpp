/*
 * Tests the application object's services for site files and system variables against a temporary
 * folder. Text is written in the project's charset, a file that already holds the same bytes is
 * left alone, and a batch joins names that differ only in case. Variables are read from the
 * program folder's var.tc and chosen by the project's kind. Each test opens a project first, as
 * the charset and the kind come from it; only the parser test works without an application.
 */
#include "shell/CTAVROSoftApp.h"

#include "platform/os/CodePage.h"
#include "store/CProjectModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace site_services_test {

// An application with its own data and program folders and a project of
// the given kind and charset.
class SiteServices : public ::testing::Test {
protected:
    // The order of these members matters: both variables are built from root, and app comes last
    // so that it is constructed with them set and destroyed before they are restored.
    tavrotest::TempDir root;
    tavrotest::ScopedEnv data{"TAVRO_DATA_DIR", (root / "user").string()};
    tavrotest::ScopedEnv program{"TAVRO_PROGRAM_DIR", (root / "program").string()};
    CTAVROSoftApp app;

    void OpenProject(int kind, const std::wstring& charset)
    {
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8((root / "site").string());
        project->kind = kind;
        project->charset = charset;
        app.SetCurrentProject(std::move(project));
    }
    std::wstring Target(const char* name) const { return os::FromUtf8((root / name).string()); }
};

TEST_F(SiteServices, TextFilesFollowTheProjectCharset)
{
    struct Case {
        std::wstring charset;
        std::wstring text;
        bool withBom;
        std::string bytes;
    };
    // The first charset has blanks and capitals and must still count as UTF-8. The literal with
    // the mark is split before "a" because a is a hex digit and would be drawn into the escape.
    const Case cases[] = {
        {L" UTF-8 ", L"中文", false, "\xE4\xB8\xAD\xE6\x96\x87"},
        {L"utf-8", L"a", true, "\xEF\xBB\xBF" "a"},
        {L"gb2312", L"中文", false, "\xD6\xD0\xCE\xC4"},
        {L"gb2312", L"x", true, "x"},  // the system code page never takes a mark
        {L"utf-8", L"", false, ""},    // an empty text is an empty file
    };
    for (const Case& c : cases) {
        OpenProject(0, c.charset);
        // Old content is there first, so the check also shows that the file is replaced and not
        // added to; the empty text has to leave zero bytes.
        tavrotest::WriteFileBytes(root / "out.txt", "old text");
        EXPECT_TRUE(app.WriteTextFile(Target("out.txt"), c.text, c.withBom));
        EXPECT_EQ(tavrotest::ReadFileBytes(root / "out.txt"), c.bytes) << os::ToUtf8(c.charset);
    }
    // A missing folder is not created: the write fails and says so.
    EXPECT_FALSE(app.WriteTextFile(Target("missing/out.txt"), L"x", false));
}

TEST_F(SiteServices, AFileHoldingTheSameBytesIsLeftAsItIs)
{
    // Longer than one read of the comparison, so that a difference in a
    // later piece counts.
    const std::string longBytes(100000, 'a');
    const std::wstring longText(100000, L'a');
    struct Case {
        std::wstring charset;
        std::string old;
        std::wstring text;
        bool kept;
    };
    // Two of the changed cases keep the length, so sizes alone cannot decide. The long one differs
    // only in its last character, at position 100000.
    const Case cases[] = {
        {L"utf-8", "same text", L"same text", true},
        {L"gb2312", "\xD6\xD0\xCE\xC4", L"中文", true},  // compared in the bytes written
        {L"utf-8", "", L"", true},
        {L"utf-8", longBytes, longText, true},
        {L"utf-8", "same texT", L"same text", false},
        {L"utf-8", "same", L"same text", false},
        {L"utf-8", "same text and more", L"same text", false},
        {L"utf-8", longBytes, longText.substr(1) + L"b", false},
        {L"gb2312", "\xE4\xB8\xAD\xE6\x96\x87", L"中文", false},
    };
    const fs::path file = root / "out.txt";
    // A day back, so that a rewrite, which sets the present time, cannot be mistaken for an
    // untouched file.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const Case& c : cases) {
        SCOPED_TRACE(os::ToUtf8(c.charset) + " " + c.old.substr(0, 20));
        OpenProject(0, c.charset);
        tavrotest::WriteFileBytes(file, c.old);
        // Has to follow the write above, which sets the time itself.
        fs::last_write_time(file, longAgo);
        EXPECT_TRUE(app.WriteTextFile(Target("out.txt"), c.text, false));
        EXPECT_EQ(fs::last_write_time(file) == longAgo, c.kept);
        EXPECT_EQ(tavrotest::ReadFileBytes(file) == c.old, c.kept);
    }
}

// Within one batch a file's names under other letter cases reach the file
// the batch will write, as they reach one already on the disk.
TEST_F(SiteServices, ABatchWritesOneFileForNamesDifferingInCase)
{
    OpenProject(0, L"utf-8");
    fs::create_directories(root / "out");
    tavrotest::WriteFileBytes(root / "out" / "Old.html", "old");
    app.BeginWriteBatch();
    EXPECT_TRUE(app.WriteTextFile(Target("out/Page.html"), L"first", false));
    EXPECT_TRUE(app.WriteTextFile(Target("out/PAGE.HTML"), L"second", false));
    // Asked in a third spelling while the batch is still open, so the answer must count files the
    // batch has yet to write.
    EXPECT_TRUE(app.FileExists(Target("out/page.html")));
    EXPECT_TRUE(app.WriteTextFile(Target("out/OLD.HTML"), L"new", false));
    EXPECT_TRUE(app.EndWriteBatch().files.empty());
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / "out"))
        names.insert(entry.path().filename().string());
    // The first spelling wins: PAGE.HTML goes into Page.html, and OLD.HTML into the Old.html
    // already on the disk. In both the later text is what remains.
    EXPECT_EQ(names, (std::set<std::string>{"Old.html", "Page.html"}));
    EXPECT_EQ(tavrotest::ReadFileBytes(root / "out" / "Page.html"), "second");
    EXPECT_EQ(tavrotest::ReadFileBytes(root / "out" / "Old.html"), "new");
}

TEST_F(SiteServices, SystemVariablesByServerLanguage)
{
    fs::create_directories(root / "program" / "Data");
    // The digit after a name is the project kind it serves. Records are found between other text
    // and with either line ending. For sys_rand2 the pieces after the fourth are parameter kinds:
    // 1 is taken, the empty piece ends the record, and the 2 is left out.
    tavrotest::WriteFileBytes(root / "program" / "Data" / "var.tc",
                              "sys_now0,Now,0,0\r\nsys_now1,DateTime_Now,0,1\r\nsys_now2,date_now,0,2\n"
                              "junk sys_rand2,mt_rand,1,0,1,,2 more junk\n"
                              "sys_now2,second_record,0,0\n");
    // Kind 7 has no record of its own and falls back to the one for kind 0.
    const std::pair<int, std::wstring> kinds[] = {{0, L"Now"}, {1, L"DateTime_Now"}, {2, L"date_now"}, {7, L"Now"}};
    for (const auto& [kind, expression] : kinds) {
        OpenProject(kind, L"utf-8");
        const CTAVROSoftApp::SysVariable* now = app.FindSysVariable(L"sys_now");
        ASSERT_NE(now, nullptr) << kind;
        EXPECT_EQ(now->expression, expression);  // the first record of a name wins
    }
    OpenProject(2, L"utf-8");
    const CTAVROSoftApp::SysVariable* rand = app.FindSysVariable(L"sys_rand");
    ASSERT_NE(rand, nullptr);
    EXPECT_EQ(rand->callable, 1);
    EXPECT_EQ(rand->paramKinds, (std::vector<int>{1}));  // the match ends at the empty piece
    EXPECT_EQ(app.FindSysVariable(L"sys_missing"), nullptr);
}

TEST_F(SiteServices, MissingVariableFileLoadsNothingAndIsReadAgainLater)
{
    OpenProject(0, L"utf-8");
    // The failed lookup must not be remembered as an empty table, or the file written next would
    // never be seen.
    EXPECT_EQ(app.FindSysVariable(L"sys_now"), nullptr);
    fs::create_directories(root / "program" / "Data");
    tavrotest::WriteFileBytes(root / "program" / "Data" / "var.tc", "sys_now0,Now,0,0");
    EXPECT_NE(app.FindSysVariable(L"sys_now"), nullptr);
}

TEST(SysVariableScan, LongParameterRunsScanInOnePass)
{
    std::wstring text = L"sys_many0,f,1,0";
    // A run this long would exhaust the stack of a scanner that recurses for each piece, or take
    // far too long in one that starts over.
    for (int i = 0; i < 200000; ++i)
        text += L",7";
    text += L"\nsys_next0,g,0,0";
    CTAVROSoftApp::SysVariableTable table;
    CTAVROSoftApp::ParseSysVariables(text, table);
    ASSERT_EQ(table.size(), 2u);
    // The parser keeps the digit in the table's keys, while FindSysVariable is asked without it.
    EXPECT_EQ(table.at(L"sys_many0").paramKinds.size(), 200000u);
    EXPECT_EQ(table.at(L"sys_next0").expression, L"g");
}

}
