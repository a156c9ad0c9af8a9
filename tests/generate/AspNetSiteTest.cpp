// Generated ASP.NET data classes: the files of a run, their text against
// goldens, and a compile with mcs against the shipped skeleton's framework.
#include "generate/CAspNetWrite.h"

#include "AspNetFixture.h"
#include "ShippedSkeleton.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "support/TempDir.h"

#include "ProgressSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <stdexcept>

namespace fs = std::filesystem;

using aspnettest::AddTable;
using aspnettest::AspNetSite;
using aspnettest::Field;

TEST(AspNetSite, RunReportsItsCountAndEachWrittenFile)
{
    AspNetSite s;
    sitetest::ProgressSink sink;
    CAspNetWrite writer(&s.site.Project());
    // The run happens on another thread while the messages collect in the sink. got is read
    // without a lock straight afterwards, so the test depends on RunOnWorker coming back only when
    // the run has ended.
    sink.RunOnWorker([&] {
        writer.GenerateServerCode(sink.Listener());
    });
    // Joining all messages into one string checks kind, text and order in a single comparison; the
    // pair 2 and "19" becomes the line "2 19".
    std::wstring got;
    for (const auto& [kind, text] : sink.got)
        got += std::to_wstring(kind) + L" " + text + L"\n";
    // The run announces 19 first, yet sixteen file lines follow, so the announced number must not
    // be taken as the count of kind 1 messages. Upper and lower case in the paths is compared
    // exactly.
    EXPECT_EQ(os::ToUtf8(got), "2 19\n"
                               "1 .....\\HTML\\App_Code\\Entity\\AboutInfo.cs\n"
                               "1 .....\\HTML\\App_Code\\DAL\\About.cs\n"
                               "1 .....\\HTML\\App_Code\\BLL\\About.cs\n"
                               "1 .....\\html\\admin\\pages\\about.aspx\n"
                               "1 .....\\html\\admin\\pages\\about.aspx.cs\n"
                               "1 .....\\HTML\\App_Code\\Controllers\\AboutController.cs\n"
                               "1 .....\\HTML\\App_Code\\Entity\\NewsInfo.cs\n"
                               "1 .....\\HTML\\App_Code\\DAL\\News.cs\n"
                               "1 .....\\HTML\\App_Code\\BLL\\News.cs\n"
                               "1 .....\\html\\admin\\pages\\news_option.aspx\n"
                               "1 .....\\html\\admin\\pages\\news_option.aspx.cs\n"
                               "1 .....\\html\\admin\\pages\\news.aspx\n"
                               "1 .....\\HTML\\App_Code\\Controllers\\NewsController.cs\n"
                               "1 .....\\html\\admin\\default.aspx.cs\n"
                               "1 .....\\html\\admin\\tools\\post.ashx\n"
                               "1 .....\\HTML\\App_Code\\DAL\\ToList.cs\n");
}

TEST(AspNetSite, DataClassesOfAProjectRun)
{
    AspNetSite s;
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    const char* written[] = {"HTML/App_Code/Entity/NewsInfo.cs", "HTML/App_Code/DAL/News.cs",
                             "HTML/App_Code/BLL/News.cs",       "HTML/App_Code/Entity/AboutInfo.cs",
                             "HTML/App_Code/DAL/About.cs",      "HTML/App_Code/BLL/About.cs",
                             "HTML/App_Code/DAL/ToList.cs"};
    for (const char* file : written) {
        const std::string text = s.site.Read(file);
        // The UTF-8 byte order mark must open each file. An empty file gives an empty substr and
        // fails here instead of throwing.
        EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << file;
        // Without this check a file with no line breaks at all would pass the bare count below.
        EXPECT_EQ(text.find("\r\n") != std::string::npos, true) << file;
        size_t bare = 0;
        // Counts line feeds that lack a carriage return before them: "a\r\nb\n" gives 1. The test
        // for i == 0 keeps text[i - 1] from reading before the start.
        for (size_t i = 0; i < text.size(); ++i)
            bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        EXPECT_EQ(bare, 0u) << file;
    }
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_Code/Entity/HiddenInfo.cs")));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_Code/DAL/Hidden.cs")));
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_news_entity.cs", s.site.Read("HTML/App_Code/Entity/NewsInfo.cs")));
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_news_dal.cs", s.site.Read("HTML/App_Code/DAL/News.cs")));
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_news_bll.cs", s.site.Read("HTML/App_Code/BLL/News.cs")));
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_about_dal.cs", s.site.Read("HTML/App_Code/DAL/About.cs")));
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_tolist.cs", s.site.Read("HTML/App_Code/DAL/ToList.cs")));
}

TEST(AspNetSite, UnknownFieldTypeStopsTheRunAndKeepsEarlierFiles)
{
    AspNetSite s;
    // Code 11 is one past the last code the writer's type table knows, which is 10.
    AddTable(s.site.Project(), L"zbroken", 1, 1, {Field(L"odd", 11)});
    CAspNetWrite writer(&s.site.Project());
    std::string error;
    // If nothing is thrown, error stays empty and the comparison below fails. An exception not
    // derived from runtime_error leaves the test body.
    try {
        writer.GenerateServerCode(nullptr);
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, "无法找到类型");
    // The run does not roll back: classes of a table handled before the failure stay on disk,
    // while the failing table does not even get its entity class.
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/App_Code/DAL/News.cs")));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_Code/Entity/ZbrokenInfo.cs")));
}

TEST(AspNetSite, GeneratedClassesCompileOnTheShippedFramework)
{
    SITE_REQUIRE_TOOL("mcs");
    AspNetSite s;
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    // Each path goes into single quotes so that the shell keeps a folder name with spaces as one
    // argument.
    std::string sources;
    for (const auto& entry : fs::recursive_directory_iterator(s.site.Resolve("HTML/App_Code")))
        if (entry.path().extension() == ".cs")
            sources += " '" + entry.path().string() + "'";
    // Starting at -1 makes the assertion fail if the call never stores an exit status.
    int status = -1;
    const std::string compiled = sitetest::RunTool(
        "mcs -nologo -target:library -r:System.Data.dll -r:System.Web.dll -out:'" +
            (s.site.Folder() / "classes.dll").string() + "'" + sitetest::FrameworkReference() + sources + " 2>&1",
        &status);
    // A failed compile ends the test here, because looking for warnings means little in the output
    // of a build that broke off.
    ASSERT_EQ(status, 0) << compiled;
    // CS0168 reports a variable that is declared but never used, CS0219 one that is assigned but
    // never used. Both are warnings and leave the exit status at 0, so the text has to be
    // searched; 2>&1 in the command brings them into it.
    EXPECT_EQ(compiled.find("CS0168"), std::string::npos) << compiled;
    EXPECT_EQ(compiled.find("CS0219"), std::string::npos) << compiled;
}
