// An ASP.NET project made through X input where no SQL Server can be
// reached: the connection dialog's OK fails, the question offers to make
// the project without a connected data source, and yes makes and opens it
// with the connection as typed. A page drawn there and 生成 write the
// site, whose C# compiles with mcs against the skeleton's framework; the
// project's data settings say plainly that the server is out of reach.
#include "support/CommandsOnX.h"
#include "support/ExternalTools.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

namespace aspnet_project_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;

const char kProject[] = "aspsite";
const char kSetupCaption[] = "数据源配置";
const char kServer[] = "sqlserver.example";
const char kUser[] = "sa";
const char kWithoutQuestion[] = "确定要不连接数据源创建项目？";
const char kUnreachable[] = "无法连接到 SQL Server";
const char kSourceListCaption[] = "数据源列表";
const char kBuildQuestion[] = "生成数据需要等待很长时间，确定要重新生成？";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The menus that hold the data commands: the project menu, and the
// page-component pane's row of the page.
enum class DataMenu { Project, PageRow };

class AspNetProject : public tavrotest::CommandsOnX {
protected:
    testing::AssertionResult OpenDataMenu(DataMenu menu)
    {
        if (menu == DataMenu::Project)
            return OpenMenu({"项目(P)"});
        const std::optional<UiNode> row = WaitForSteady([](const UiMap& map) -> std::optional<UiNode> {
            if (const std::optional<UiNode> pane = map.FindClass("CUIPageModule"))
                for (const UiNode& node : map.Descendants(*pane))
                    if (node.item)
                        return node;
            return std::nullopt;
        });
        if (!row)
            return testing::AssertionFailure() << "the page-component pane shows no row";
        Click(*row);
        Click(*row, 3);
        if (!WaitForMap([](const UiMap& map) { return bool(map.FindClass("CUIMenu")); }))
            return testing::AssertionFailure() << "the pane's menu did not open";
        return testing::AssertionSuccess();
    }

    // The open menu's enabled items that work on the project's data.
    static std::vector<std::string> EnabledDataItems(const UiMap& map)
    {
        std::vector<std::string> items;
        if (const std::optional<UiNode> menu = map.FindClass("CUIMenu"))
            for (const UiNode& item : map.Items(*menu))
                if (item.enabled && Contains(item.text, "数据"))
                    items.push_back(item.text);
        return items;
    }

    testing::AssertionResult ClickMenuItem(const std::string& text)
    {
        const UiMap map = Map();
        if (const std::optional<UiNode> menu = map.FindClass("CUIMenu"))
            if (const std::optional<UiNode> item = map.ItemText(*menu, text)) {
                Click(*item);
                return testing::AssertionSuccess();
            }
        return testing::AssertionFailure() << "no item " << text;
    }

    // The alert whose text holds part shows; button answers it.
    void Answer(const std::string& part, const std::string& button)
    {
        const std::optional<UiNode> line = WaitForNode([&](const UiNode& n) { return Contains(n.text, part); });
        ASSERT_TRUE(line) << MapText();
        const UiMap map = Map();
        const std::optional<UiNode> answer = map.ItemText(map.TopLevel(*line), button);
        ASSERT_TRUE(answer) << MapText();
        Click(*answer);
        ASSERT_TRUE(WaitForMap([&](const UiMap& now) {
            return now.FindAll([&](const UiNode& n) { return Contains(n.text, part); }).empty();
        })) << MapText();
    }

    // From the start page through 新建项目 to the connection dialog, with the
    // server and the sign-in typed.
    void FillNewProject()
    {
        ASSERT_TRUE(ClickText("新建项目"));
        ASSERT_TRUE(WaitForWindow("新建项目")) << MapText();
        ASSERT_TRUE(ClickText("Asp.Net + SQLSERVER程序设计"));
        ASSERT_TRUE(TypeIntoField("名称：", kProject));
        ASSERT_TRUE(TypeIntoField("标题：", kProject));
        ASSERT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForWindow(kSetupCaption)) << MapText();
        Retype("1、请填写服务器名称(E)：", kServer);
        Retype("用户名(P)：", kUser);
        Retype("密码(P)：", "secret");
    }

    // The C# of the generated site as ASP.NET compiles it: its code files,
    // and of each drawn page its server script and its <%= %> expressions
    // as members of a class on the page's base, written beside the project.
    // The admin pages' markup is the skeleton's, with code inside loops.
    std::string SiteSources(const fs::path& html, const fs::path& pagesFolder) const
    {
        fs::create_directories(pagesFolder);
        std::string sources;
        int page = 0;
        for (const auto& entry : fs::recursive_directory_iterator(html)) {
            fs::path file = entry.path();
            const bool admin = fs::relative(file, html).string().rfind("admin", 0) == 0;
            if (file.extension() == ".aspx" && !admin) {
                file = pagesFolder / ("page" + std::to_string(++page) + ".cs");
                tavrotest::WriteFileBytes(file, PageClass(tavrotest::ReadFileBytes(entry.path()), page));
            } else if (file.extension() != ".cs") {
                continue;
            }
            sources += " '" + file.string() + "'";
        }
        return sources;
    }

    static std::string PageClass(const std::string& aspx, int number)
    {
        std::string text;
        static const std::regex import(R"re(<%@\s*Import\s+Namespace="([^"]+)")re");
        for (std::sregex_iterator m(aspx.begin(), aspx.end(), import), end; m != end; ++m)
            text += "using " + (*m)[1].str() + ";\n";
        std::smatch base;
        std::regex_search(aspx, base, std::regex(R"re(Inherits="([^"]+)")re"));
        text += "using System;\npublic class CheckedPage" + std::to_string(number) + " : " +
                (base.empty() ? std::string("System.Web.UI.Page") : base[1].str()) + " {\n";
        static const std::regex script(R"re(<script runat="server">([\s\S]*?)</script>)re");
        for (std::sregex_iterator m(aspx.begin(), aspx.end(), script), end; m != end; ++m)
            text += (*m)[1].str() + "\n";
        static const std::regex expression(R"re(<%\s*=([\s\S]*?)%>)re");
        int count = 0;
        for (std::sregex_iterator m(aspx.begin(), aspx.end(), expression), end; m != end; ++m)
            text += "object Expression" + std::to_string(++count) + "() { return " + (*m)[1].str() + "; }\n";
        return text + "}\n";
    }
};

TEST_F(AspNetProject, IsMadeWithoutItsServerAndItsGeneratedSiteCompiles)
{
    SITE_REQUIRE_TOOL("mcs");
    Start();
    ASSERT_NO_FATAL_FAILURE(FillNewProject());
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
    // The failed connection is told, with the question; Cancel keeps the
    // dialog as typed, OK goes on.
    ASSERT_NO_FATAL_FAILURE(Answer(kWithoutQuestion, "取消"));
    ASSERT_TRUE(WaitForWindow(kSetupCaption)) << MapText();
    ASSERT_TRUE(WaitForText(kServer)) << MapText();
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
    ASSERT_TRUE(WaitForNode([](const UiNode& n) { return Contains(n.text, kWithoutQuestion); })) << MapText();
    Screenshot("without-connection-question");
    ASSERT_NO_FATAL_FAILURE(Answer(kWithoutQuestion, "确定"));

    const fs::path project = sites_.Path() / kProject;
    const std::string title =
        std::string(kProject) + "[" + project.string() + "] - " + tavrotest::DesignerProcess::kTitle;
    ASSERT_TRUE(WaitForWindow(title, kStartLimit)) << MapText();
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogLoading"); })) << MapText();
    EXPECT_TRUE(Contains(tavrotest::ReadFileBytes(project / "HTML" / "Web.config"), std::string("Data Source=") + kServer))
        << "the connection was not kept as typed";

    // A page with a box, saved; 生成 writes the site again.
    AddPage(false, kProject);
    DrawBox();
    Key("ctrl+s");
    ASSERT_TRUE(WaitForMap([&](const UiMap&) { return fs::exists(project / "HTML" / "index.aspx"); })) << MapText();
    fs::remove(project / "HTML" / "index.aspx");
    ASSERT_TRUE(ClickText("生成")) << MapText();
    ASSERT_NO_FATAL_FAILURE(Answer(kBuildQuestion, "确定"));
    ASSERT_TRUE(WaitForMap([&](const UiMap& map) {
        return fs::exists(project / "HTML" / "index.aspx") && !map.FindClass("CNDilaogBuildAllFile");
    }, kStartLimit)) << MapText();
    EXPECT_FALSE(Map().FindClass("CUIAlert")) << "生成 reported: " << MapText();

    // The site's C# compiles on the skeleton's framework.
    const fs::path html = project / "HTML";
    int status = -1;
    const std::string compiled = tavrotest::RunTool(
        "mcs -nologo -target:library -r:System.Data.dll -r:System.Web.dll -r:'" +
            (html / "bin" / "QVServers.dll").string() + "' -out:'" + (project / "site.dll").string() + "'" +
            SiteSources(html, project / "checked-pages") + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << compiled;

    // Every data command tells that the server is out of reach: the
    // connection settings on 确定, the source list and the binding pickers
    // as they open.
    Desk().Click(LastBoxX(), LastBoxY() + kBoxHeight);
    std::vector<std::string> walked;
    for (const DataMenu menu : {DataMenu::Project, DataMenu::PageRow}) {
        ASSERT_TRUE(OpenDataMenu(menu)) << MapText();
        const std::vector<std::string> items = EnabledDataItems(Map());
        CloseMenus();
        for (const std::string& item : items) {
            SCOPED_TRACE(item);
            walked.push_back(item);
            ASSERT_TRUE(OpenDataMenu(menu)) << MapText();
            ASSERT_TRUE(ClickMenuItem(item)) << MapText();
            ASSERT_TRUE(WaitForMap([](const UiMap& map) {
                return map.FindWindow(kSetupCaption) ||
                       !map.FindAll([](const UiNode& n) { return Contains(n.text, kUnreachable); }).empty();
            })) << "no word of the missing server:\n" << MapText();
            if (Map().FindWindow(kSetupCaption)) {
                ASSERT_TRUE(WaitForText(kServer)) << MapText();
                ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
            }
            ASSERT_NO_FATAL_FAILURE(Answer(kUnreachable, "确定"));
            for (const char* caption : {kSetupCaption, kSourceListCaption})
                if (Map().FindWindow(caption))
                    ASSERT_TRUE(CloseWindow(caption)) << MapText();
            ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CUIAlert"); })) << MapText();
        }
    }
    for (const char* expected : {"数据连接配置(L)", "数据源列表(T)", "列表数据(L)", "详情数据(I)"})
        EXPECT_NE(std::find(walked.begin(), walked.end(), expected), walked.end()) << expected << " was not walked";
}

}
