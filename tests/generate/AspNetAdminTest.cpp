// The generated ASP.NET admin back end: list page, edit form, controller,
// start page and post handler of list and single-record data sources, and
// the site answering requests on the shipped framework under mono.
#include "generate/CAspNetWrite.h"

#include "AspNetFixture.h"
#include "ShippedSkeleton.h"
#include "store/CProjectModel.h"
#include "platform/os/CodePage.h"
#include "support/AspNetSiteHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using aspnettest::AddTable;
using aspnettest::Field;

namespace asp_net_admin_test {

// An exact, case-sensitive search. Expected parts often span several lines with their indentation
// and line ends, which also pins the order of the generated lines and that nothing stands between
// them.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A project whose admin back end is generated on construction. A test that changes the project
// afterwards must call Run again before reading files; each run uses a new writer, so no writer
// state carries over.
struct AdminSite {
    AdminSite() { Run(); }
    void Run()
    {
        CAspNetWrite writer(&s.site.Project());
        writer.GenerateServerCode(nullptr);
    }
    std::string Read(const std::string& file) const { return s.site.Read(file); }
    aspnettest::AspNetSite s;
};

TEST(AspNetAdmin, SingleRecordTableHasOnlyItsEditForm)
{
    AdminSite a;
    // With one record there is nothing to list, so no separate option page exists and the edit
    // form takes the plain page name.
    EXPECT_FALSE(fs::exists(a.s.site.Resolve("html/admin/pages/about_option.aspx")));
    const std::string form = a.Read("html/admin/pages/about.aspx");
    EXPECT_TRUE(Has(form, "CodeFile=\"about.aspx.cs\" Inherits=\"admin_pages_about\""));
    EXPECT_TRUE(Has(form, "_alert('编辑about成功！', function () {_toUrl('about.aspx') });\r\n"));
    const std::string controller = a.Read("HTML/App_Code/Controllers/AboutController.cs");
    // These actions only make sense for a table with many records.
    for (const char* absent : {"List()", "Delete()", "HotRecommend()", "Status()"})
        EXPECT_FALSE(Has(controller, absent)) << absent;
    // Saving adds the record when none exists yet, so the one form serves both the first save and
    // later edits.
    EXPECT_TRUE(Has(controller, "                if (!BLL.About.IsExists())\r\n                    return Add();\r\n"));
    EXPECT_TRUE(Has(a.Read("html/admin/default.aspx.cs"), "        infoPage.Add(Tuple.Create(\"about\",\"pages/about.aspx\"));\r\n"));
    // The record is loaded without an id, since the table holds just one.
    EXPECT_TRUE(Has(a.Read("html/admin/pages/about.aspx.cs"), "        PInfo = BLL.About.GetInfo();\r\n"));
}

TEST(AspNetAdmin, ListTableGridFormAndController)
{
    AdminSite a;
    const std::string list = a.Read("html/admin/pages/news.aspx");
    // Ten columns at most, never the text, text-image or long columns; the
    // status field is the fifth column after id.
    EXPECT_TRUE(Has(list, "       tg.AItem('#', 'id', 40, FSelect);\r\n"
                          "       tg.AItem('title', 'title');\r\n"
                          "       tg.AItem('number', 'number');\r\n"
                          "       tg.AItem('hot', 'hot', 50 , YN);\r\n"
                          "       tg.AItem('recommend', 'recommend', 50 , YN);\r\n"
                          "       tg.AItem('status', 'status', 40 , FStatus);\r\n"
                          "       tg.AItem('image', 'image', 40 , ShowImage);\r\n"));
    EXPECT_FALSE(Has(list, "'body'"));
    // The number in the key is the column's position after the leading id column: title 1, number
    // 2, hot 3, recommend 4, status 5.
    EXPECT_TRUE(Has(list, "       _Http['Status5'] = '../tools/post.ashx?controller=news&action=status';\r\n"));
    EXPECT_TRUE(Has(list, "tg.GetM().AS({ name: '推荐', select: [{ name: '是', type: 2, value: 1 }, { name: '否', type: 2, value: 0 }]"));
    const std::string form = a.Read("html/admin/pages/news_option.aspx");
    // A field that is not editable is still shown, but disabled. Browsers do not submit disabled
    // inputs, and the controller check below confirms the server does not read it either.
    EXPECT_TRUE(Has(form, "<input type=\"text\" name=\"code\" value=\"<% = PInfo.code%>\" disabled=\"disabled\" /><em></em>"));
    EXPECT_TRUE(Has(form, "<script id=\"editor_body\" data-name=\"body\" type=\"text/plain\""));
    const std::string controller = a.Read("HTML/App_Code/Controllers/NewsController.cs");
    EXPECT_FALSE(Has(controller, "\"code\".PostString()")) << "a field that is not editable is not read";
    EXPECT_TRUE(Has(controller, "                error = \"title 不能为空!\";\r\n"));
    // The list gets a shortened title and a formatted date rather than the raw values.
    EXPECT_TRUE(Has(controller, "                           title = n.title.GetSubString(100),\r\n"));
    EXPECT_TRUE(Has(controller, "                           added = n.added.GetShowTime(),\r\n"));
    EXPECT_TRUE(Has(a.Read("html/admin/tools/post.ashx"), "            case \"news\":\r\n"
                                                          "                bController = new NewsController();\r\n"));
}

TEST(AspNetAdmin, DisplayListChoosesTheColumns)
{
    AdminSite a;
    // A reference into the project's own table, so the edits below take effect with the next Run.
    CDataTableInfo& news = a.s.site.Project().GetTables()[L"news"];
    // The list has uneven blanks, a name that matches no field and an order unlike the table's.
    // Blanks must be trimmed, the unknown name dropped and the order kept.
    news.adminFields = L"status | nofield|id|title";
    // The quotes in the pattern and the message test two kinds of C# escaping. The pattern goes
    // into a verbatim string, where a quote is doubled and the backslash stays single; the message
    // goes into an ordinary string, where a quote gets a backslash.
    news.fields[0].pattern = L"^\"[a-z]+\\d$";
    news.fields[0].errorText = L"say \"no\"";
    a.Run();
    const std::string list = a.Read("html/admin/pages/news.aspx");
    // The leading id column stays although id is also listed, so id appears twice. Ending the
    // match at SetPage proves that no column follows title.
    EXPECT_TRUE(Has(list, "       tg.AItem('#', 'id', 40, FSelect);\r\n"
                          "       tg.AItem('status', 'status', 40 , FStatus);\r\n"
                          "       tg.AItem('id', 'id');\r\n"
                          "       tg.AItem('title', 'title');\r\n"
                          "       tg.SetPage(15, 10);\r\n"));
    // Status now comes first after the leading column, so its key changes from 5 to 1.
    EXPECT_TRUE(Has(list, "_Http['Status1']"));
    const std::string controller = a.Read("HTML/App_Code/Controllers/NewsController.cs");
    // The selected fields follow the same order as the columns, and the last one carries no comma
    // before the closing brace.
    EXPECT_TRUE(Has(controller, "                           status = n.status,\r\n"
                                "                           id = n.id,\r\n"
                                "                           title = n.title.GetSubString(100)\r\n"
                                "                       };\r\n"));
    EXPECT_TRUE(Has(controller, "            if (!value.IsRegex(@\"^\"\"[a-z]+\\d$\")) {\r\n"
                                "                error = \"say \\\"no\\\"\";\r\n"));
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong count
// therefore does not stop the test here, and callers must check the size before indexing. The last
// answer's body is read only when the counts differ.
std::vector<tavrotest::HostedAnswer> AskSite(const fs::path& html, const std::vector<std::string>& requests)
{
    std::vector<tavrotest::HostedAnswer> answers = tavrotest::AskAspNetSite(html, requests);
    EXPECT_EQ(answers.size(), requests.size()) << answers.back().body;
    return answers;
}

TEST(AspNetAdmin, TheSiteRunsOnTheShippedFrameworkAndRefusesVisitors)
{
    SITE_REQUIRE_TOOL("mcs");
    SITE_REQUIRE_TOOL("mono");
    AdminSite a;
    const fs::path html = a.s.site.Resolve("HTML");
    // A new project has the skeleton before anything is generated: the
    // handler goes into the skeleton's "tools" folder.
    fs::remove_all(html / "admin" / "tools");
    // The skeleton must be in place before the configuration and the generated files are written
    // into the same folder.
    ASSERT_TRUE(sitetest::UnpackSkeleton(1, html));
    CProjectModel& project = a.s.site.Project();
    // Port 1 on the local machine stands for a database that cannot be reached, which the login
    // page has to report. The password is a recognisable word so that a leak into the answer can
    // be searched for.
    project.connection = {L"127.0.0.1,1", L"site", L"sa", L"not-used"};
    std::wstring error;
    CAspNetWrite(&project).WriteDbConfig(error, &project);
    EXPECT_EQ(error, L"");
    // Generates again because the tools folder from the constructor's run was deleted above, and
    // the post handler has to be there for the requests.
    a.Run();
    // A page outside the admin folder shows that the framework compiles and serves pages without a
    // login. The value it asks for does not exist and must print as nothing, giving "hello
    // aspnet".
    tavrotest::WriteFileBytes(html / "plain.aspx",
                              "<%@ Page Language=\"C#\" Inherits=\"QVServers.Pages.BPage\" %>\n<!DOCTYPE html>\n"
                              "<html><body><span>hello <% = this.GetPageValue(\"none\") %>aspnet</span></body></html>\n");
    // Answers are matched to requests by position, so a new request in the middle shifts the
    // indexes used below.
    const std::vector<tavrotest::HostedAnswer> answers = AskSite(html, {
        "GET /plain.aspx",
        "GET /admin/default.aspx",
        "GET /admin/pages/news_option.aspx?option=edit&id=1",
        "GET /admin/login.aspx",
        "POST /admin/tools/post.ashx?controller=news&action=add title=x",
        "GET /admin/tools/post.ashx?controller=news&action=delete&id=1",
    });
    // Stops the test here on a short list, before the indexing below could run past its end.
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_EQ(answers[0].status, 200) << answers[0].body;
    EXPECT_TRUE(Has(answers[0].body, "<span>hello aspnet</span>")) << answers[0].body;
    // Without a login, admin pages send the browser to the login page.
    EXPECT_EQ(answers[1].status, 302) << answers[1].body;
    EXPECT_EQ(answers[1].location, "/admin/login.aspx");
    EXPECT_EQ(answers[2].status, 302) << answers[2].body;
    EXPECT_EQ(answers[2].location, "/admin/login.aspx");
    // No SQL Server here: the login page says so plainly.
    EXPECT_EQ(answers[3].status, 503) << answers[3].body;
    EXPECT_TRUE(Has(answers[3].body, "无法连接数据库")) << answers[3].body;
    EXPECT_FALSE(Has(answers[3].body, "not-used"));
    // The post handler is called by scripts, so a visitor gets a status and a JSON message instead
    // of a redirect, for the POST and the GET alike.
    for (size_t i : {4, 5}) {
        EXPECT_EQ(answers[i].status, 401) << answers[i].body;
        EXPECT_EQ(answers[i].body, "{\"State\":0,\"Msg\":\"请先登录\"}");
    }
}

TEST(AspNetAdmin, StringLengthChoosesTheControl)
{
    struct Case {
        int length;
        const char* control;
    };
    // The lengths sit on both sides of each change: 100 gives the plain input, 101 and 149 the
    // wide one, 150 the plain one and 151 a text area.
    const Case cases[] = {
        {100, "<input type=\"text\" name=\"s\" value=\"<% = PInfo.s%>\" class=\"\" /><em></em>"},
        {101, "<input type=\"text\" name=\"s\" value=\"<% = PInfo.s%>\" class=\"\" style=\"width:500px;\" /><em></em>"},
        {149, "<input type=\"text\" name=\"s\" value=\"<% = PInfo.s%>\" class=\"\" style=\"width:500px;\" /><em></em>"},
        {150, "<input type=\"text\" name=\"s\" value=\"<% = PInfo.s%>\" class=\"\" /><em></em>"},
        {151, "<textarea name=\"s\" style=\"height:70px\"><% = PInfo.s%></textarea><em></em>"},
    };
    for (const Case& c : cases) {
        // A new site for each length keeps one case's table and files out of the next.
        aspnettest::AspNetSite s;
        AddTable(s.site.Project(), L"notes", 1, 1, {Field(L"s", 1, c.length)});
        CAspNetWrite writer(&s.site.Project());
        writer.GenerateServerCode(nullptr);
        EXPECT_TRUE(Has(s.site.Read("html/admin/pages/notes_option.aspx"), c.control)) << c.length;
    }
}

TEST(AspNetAdmin, HotWithoutRecommendRefusesTheRecommendFlag)
{
    aspnettest::AspNetSite s;
    // Both spellings lead to NewsController.cs, so the lower-case table has to go before the
    // capitalised one is added.
    s.site.Project().GetTables().erase(L"news");
    AddTable(s.site.Project(), L"News", 1, 1, {Field(L"hot", 5), Field(L"status", 9)});
    CAspNetWrite writer(&s.site.Project());
    writer.GenerateServerCode(nullptr);
    const std::string controller = s.site.Read("HTML/App_Code/Controllers/NewsController.cs");
    // Type 1 is the hot flag and type 2 the recommend flag. The general check lets both through,
    // so a table without recommend needs the second check to turn type 2 away; hot exists, so type
    // 1 gets no such refusal.
    EXPECT_TRUE(Has(controller, "            if (type != 1 && type != 2)\r\n                return null;\r\n"
                                "            if (type == 2)\r\n                return null;\r\n"
                                "            string ids"));
    EXPECT_FALSE(Has(controller, "if (type == 1)"));
    // The handler's case label is lower case even though the table and its page keep the capital.
    EXPECT_TRUE(Has(s.site.Read("html/admin/tools/post.ashx"), "            case \"news\":\r\n"));
    const std::string list = s.site.Read("html/admin/pages/News.aspx");
    // Hot is column 1 and status column 2 after the leading id column.
    EXPECT_TRUE(Has(list, "_Http['Status2']"));
    // The list offers a filter for hot and none for the recommend field this table lacks.
    EXPECT_TRUE(Has(list, "name: '热门'"));
    EXPECT_FALSE(Has(list, "name: '推荐'"));
}

}
