// Generated ASP.NET data classes: the files of a run, their text against
// goldens, and a compile with mcs against the framework stand-in in
// tests/generate/aspnet, run under mono on a recording data layer.
#include "generate/CAspNetWrite.h"

#include "SiteFixture.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "platform/os/CWnd.h"
#include "platform/os/TestHarness.h"
#include "support/TempDir.h"

#include "ProgressSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

CDataFieldInfo Field(const wchar_t* name, int type, int length = 0, int editable = 1)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.editable = editable;
    return field;
}

SQLWhere Where(const wchar_t* column, int source, int op, const wchar_t* value, int type)
{
    SQLWhere item;
    item.column = column;
    item.source = source;
    item.op = op;
    item.value = value;
    item.columnType = type;
    item.parameterName = column;
    return item;
}

void AddTable(CProjectModel& project, const wchar_t* name, int category, int script, std::vector<CDataFieldInfo> fields)
{
    CDataTableInfo& table = project.GetTables()[name];
    table.name = name;
    table.guid = std::wstring(name) + L"-guid";
    table.category = category;
    table.script = script;
    table.fields = std::move(fields);
}

void AddBinding(CProjectModel& project, const wchar_t* key, const wchar_t* id, int mode, std::vector<SQLWhere> where = {},
                int paged = 0)
{
    CDataSourceBinding& binding = project.dataLists[key];
    binding.guid = id;
    binding.mode = mode;
    binding.script.tableName = L"news";
    binding.script.tableId = L"news-guid";
    binding.script.columns = {L"title", L"number"};
    binding.script.where = std::move(where);
    binding.script.pagingEnabled = paged;
    binding.script.pageSizeName = L"size";
    binding.script.totalCountName = L"pages";
    binding.script.order = {};
}

struct AspNetSite {
    AspNetSite() : site(1)
    {
        CProjectModel& project = site.Project();
        CDataFieldInfo title = Field(L"title", 1, 50);
        title.nullAllowed = 0;
        AddTable(project, L"news", 1, 1,
                 {title, Field(L"number", 0), Field(L"hot", 5), Field(L"recommend", 4), Field(L"status", 9),
                  Field(L"body", 7), Field(L"image", 6), Field(L"added", 2), Field(L"hits", 10),
                  Field(L"code", 1, 20, 0)});
        AddTable(project, L"about", 0, 1, {Field(L"text", 7)});
        AddTable(project, L"hidden", 1, 0, {Field(L"name", 1, 10)});
        AddBinding(project, L"k1", L"a1b2c3d4e5f6", 0,
                   {Where(L"number", WhereSource::QueryString, WhereOperator::Greater, L"Get", 0),
                    Where(L"title", WhereSource::None, WhereOperator::Equal, L"ABC", 1)},
                   1);
        AddBinding(project, L"k2", L"shared0001", 0);
        AddBinding(project, L"k3", L"shared0001", 0);
        AddBinding(project, L"k4", L"first00001", 2);
        AddBinding(project, L"k5", L"pageid0001", 3);
        AddBinding(project, L"k6", L"whereq0001", 5,
                   {Where(L"id", WhereSource::QueryString, WhereOperator::Equal, L"id", 0)});
    }
    sitetest::SiteFixture site;
};

}

TEST(AspNetSite, RunReportsItsCountAndEachWrittenFile)
{
    AspNetSite s;
    os::TestHarness harness;
    sitetest::ProgressSink sink;
    CAspNetWrite writer(&s.site.Project());
    sink.RunOnWorker(harness, [&] {
        writer.GenerateServerCode(sink.m_hWnd);
    });
    std::wstring got;
    for (const auto& [kind, text] : sink.got)
        got += std::to_wstring(kind) + L" " + text + L"\n";
    EXPECT_EQ(os::ToUtf8(got), "2 19\n"
                               "1 .....\\HTML\\App_Code\\Entity\\AboutInfo.cs\n"
                               "1 .....\\HTML\\App_Code\\DAL\\About.cs\n"
                               "1 .....\\HTML\\App_Code\\BLL\\About.cs\n"
                               "1 .....\\HTML\\App_Code\\Entity\\NewsInfo.cs\n"
                               "1 .....\\HTML\\App_Code\\DAL\\News.cs\n"
                               "1 .....\\HTML\\App_Code\\BLL\\News.cs\n"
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
        EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << file;
        EXPECT_EQ(text.find("\r\n") != std::string::npos, true) << file;
        size_t bare = 0;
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
    AddTable(s.site.Project(), L"zbroken", 1, 1, {Field(L"odd", 11)});
    CAspNetWrite writer(&s.site.Project());
    std::string error;
    try {
        writer.GenerateServerCode(nullptr);
    } catch (const std::runtime_error& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, "无法找到类型");
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/App_Code/DAL/News.cs")));
    EXPECT_FALSE(fs::exists(s.site.Resolve("HTML/App_Code/Entity/ZbrokenInfo.cs")));
}

TEST(AspNetSite, GeneratedClassesCompileAndGuardTheirSql)
{
    SITE_REQUIRE_TOOL("mcs");
    SITE_REQUIRE_TOOL("mono");
    AspNetSite s;
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    std::string sources;
    for (const auto& entry : fs::recursive_directory_iterator(s.site.Resolve("HTML/App_Code")))
        if (entry.path().extension() == ".cs")
            sources += " '" + entry.path().string() + "'";
    const fs::path standIn = sitetest::SourceDir() / "tests/generate/aspnet";
    const fs::path program = s.site.Folder() / "classes.exe";
    int status = -1;
    const std::string compiled =
        sitetest::RunTool("mcs -nologo -target:exe -r:System.Data.dll -out:'" + program.string() + "' '" +
                              (standIn / "Framework.cs").string() + "' '" + (standIn / "Driver.cs").string() + "'" +
                              sources + " 2>&1",
                          &status);
    ASSERT_EQ(status, 0) << compiled;
    const std::string run = sitetest::RunTool("LANG=C mono '" + program.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << run;
    EXPECT_TRUE(sitetest::MatchesGolden("aspnet_data_run.txt", run));
}
