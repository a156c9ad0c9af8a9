// A PHP site made the way the designer makes one: the new-project job
// unpacks the shipped skeleton and sets up the database on a private
// MariaDB server, the upgrade job creates the bound table, build-all writes
// the server layer and the pages, and php -S serves them on the shipped
// framework: the pages show the rows, the admin back end refuses visitors,
// signs in and changes rows, and payloads stay text.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CDataTableInfo.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/ServerEventRecord.h"

#include "PhpAdminSignIn.h"
#include "support/SiteFixture.h"
#include "support/SitePicture.h"
#include "support/CurlSession.h"
#include "support/MariaDbServer.h"
#include "support/NewsTable.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace php_project_site_test {

// Given to the table in AddNewsTable and to both bindings, which is what makes them refer to the
// same table.
constexpr const wchar_t* kNewsGuid = L"0123456789ABCDEF0123456789ABCDEF";
// Each key is used twice: as the index in the project's dataLists and inside the binding a page
// carries, so the two places have to agree.
constexpr const wchar_t* kListKey = L"list00aaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const wchar_t* kRecordKey = L"record0bbbbbbbbbbbbbbbbbbbbbbbbb";

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

CDataFieldInfo Field(const wchar_t* name, int type, int length, int nullAllowed)
{
    return tavrotest::TableField(name, type, length, nullAllowed);
}

CDataSourceBinding NewsBinding(const wchar_t* key, int mode)
{
    return tavrotest::NewsTitleBinding(key, mode, kNewsGuid);
}

// Writes both sides of the link: the element takes the row id, and the document row names the
// element as its only member and its last one. The elementId is read here, so call this once the
// element is in the view or attached to its parent. Row ids are unique within a view: r1 for the
// outer element, r2 for its child.
void InRow(CPageView& view, CElemeBaseAttrModel& element, const std::wstring& rowId)
{
    element.rowId = rowId;
    CRowIdEntry row;
    row.rowId = rowId;
    row.members[element.elementId] = {};
    row.lastElement = element.elementId;
    view.GetDocument().GetRows().InsertRow(rowId, row);
}

// The new-project job, the table, two pages and build-all.
class PhpProject {
public:
    // The members declared at the end of the class are constructed before this body runs, so both
    // environment variables are set by the time CreateDataFolders is called.
    explicit PhpProject(tavrotest::MariaDbServer& server) : server_(server), database_(server.NewDatabase())
    {
        // The application keeps the data folder it first resolved, an
        // earlier test's; this test's own folder replaces it.
        TheApp().CreateDataFolders();
        TheApp().GetConfig().startPreviewService = 0;
        // The folder carries the running test's name, so tests don't share a site. What an earlier
        // run left is removed first, and the destructor keeps the new output for inspection.
        folder_ = sitetest::BuildDir() / "generated-sites" / ("PhpProject." + std::string(Current()->name()));
        fs::remove_all(folder_);
        for (const char* sub : {"BIN", "Cache", "HTML/images", "HTML/scripts", "HTML/styles"})
            fs::create_directories(folder_ / sub);
    }
    // This body runs before the members are destroyed, so the application lets go of the project
    // while the harness, the prompts and the environment are still in place.
    ~PhpProject() { TheApp().SetCurrentProject(nullptr); }

    static const testing::TestInfo* Current() { return testing::UnitTest::GetInstance()->current_test_info(); }

    // Runs the new-project job; the model is the application's afterwards.
    bool Create()
    {
        auto model = std::make_unique<CProjectModel>();
        model->name = L"news";
        model->title = L"news";
        model->kind = 2;
        model->folder = folder_.wstring();
        model->projectFileName = L"news.snx";
        model->projectFilePath = (folder_ / "news.snx").wstring();
        model->referencedFiles.push_back(L"/scripts/jquery.min.js");
        // The order is server, user, password, database. The database is the new one this object
        // got from NewDatabase, so its tables start out absent.
        model->connection = {server_.Server(), server_.User(), server_.Password(), database_};
        CNDialogLoading dialog;
        dialog.SetCreateProject(model.get());
        // On any other result the unique_ptr still owns the model and frees it on return.
        if (dialog.RunModal(true) != os::IDOK)
            return false;
        // Ownership passes only after IDOK. Without the release the model would be freed here
        // while GetCurrentProject still hands it out to the steps that follow.
        model.release();
        return true;
    }

    // The news table as the data-source dialogs leave it, created on the
    // database by the upgrade job.
    bool AddNewsTable()
    {
        // Needs the project that Create hands to the application, which is why the tests assert
        // Create first.
        CProjectModel& project = *TheApp().GetCurrentProject();
        CDataTableInfo table;
        table.name = L"news";
        table.alias = L"新闻";
        table.guid = kNewsGuid;
        table.category = 1;
        // No id is listed although the queries and posts below use one: the column comes with the
        // table the job creates. Only title refuses null, so a row can be added without hits or
        // body, as the tests do.
        table.fields = {Field(L"title", 1, 100, 0), Field(L"hits", 0, 0, 1), Field(L"body", 7, 0, 1)};
        project.GetTables()[L"news"] = table;
        project.dataLists[kListKey] = NewsBinding(kListKey, BindingMode::List);
        project.dataLists[kRecordKey] = NewsBinding(kRecordKey, BindingMode::Source);
        // The dialog receives just an address, so this copy has to outlive RunModal.
        const CDBConnectInfo connection = project.connection;
        CNDialogLoading dialog;
        dialog.SetUpgradeConnection(&connection);
        return dialog.RunModal(true) == os::IDOK;
    }

    // list.qel: every news title; detail.qel: the title of "?id".
    void WritePages()
    {
        const std::wstring bin = folder_.wstring() + L"\\BIN\\";
        {
            CPageView view;
            CPageData& page = view.GetPageData();
            page.name = L"list.qel";
            page.width = 400;
            page.filePath = bin + L"list.qel";
            auto* box = new CElemeBaseAttrModel();
            // The list binding sits on the box itself, and the child span inside it is what gets
            // repeated for each row.
            box->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(kListKey, BindingMode::List));
            box->SetRect(0, 0, 400, 200);
            view.GetElements().push_back(box);
            InRow(view, *box, L"r1");
            auto* row = new CElemeBaseAttrModel();
            row->kind = ElemeKind::Span;
            row->text = L"row";
            // The brackets are plain text around the field, so a title of First comes out as
            // [First]. The tests search for that form to know that the text came through this
            // template.
            row->dataTextTemplate = L"[@title]";
            row->AttachAsChild(box);
            InRow(view, *row, L"r2");
            // A failed ASSERT leaves this function only, not the test that called it; here it also
            // means detail.qel is not written.
            ASSERT_TRUE(CPageLoader(&view).SavePage());
        }
        {
            CPageView view;
            CPageData& page = view.GetPageData();
            page.name = L"detail.qel";
            page.width = 400;
            page.filePath = bin + L"detail.qel";
            // Here the binding belongs to the page instead of an element: one record feeds the
            // whole page, and the span reads its field from it.
            page.dataLists.push_back(NewsBinding(kRecordKey, BindingMode::Source));
            auto* title = new CElemeBaseAttrModel();
            title->kind = ElemeKind::Span;
            title->text = L"title";
            title->dataTextTemplate = L"[@title]";
            view.GetElements().push_back(title);
            InRow(view, *title, L"r1");
            ASSERT_TRUE(CPageLoader(&view).SavePage());
        }
    }

    // typed.qel: a list whose row holds only the data text typed in the
    // object pane, never shown on the canvas, so no text of its own.
    void WriteListOfDataTextOnly()
    {
        CPageView view;
        CPageData& page = view.GetPageData();
        page.name = L"typed.qel";
        page.width = 400;
        page.filePath = folder_.wstring() + L"\\BIN\\typed.qel";
        auto* box = new CElemeBaseAttrModel();
        box->dataBinding = std::make_unique<CDataSourceBinding>(NewsBinding(kListKey, BindingMode::List));
        box->SetRect(0, 0, 400, 200);
        view.GetElements().push_back(box);
        InRow(view, *box, L"r1");
        auto* row = new CElemeBaseAttrModel();
        row->kind = ElemeKind::Span;
        row->dataTextTemplate = L"@title";
        row->AttachAsChild(box);
        InRow(view, *row, L"r2");
        ASSERT_TRUE(CPageLoader(&view).SavePage());
    }

    // Success is judged by the returned list and not by the dialog's result: an empty vector means
    // that no page failed.
    std::vector<std::wstring> BuildAll()
    {
        CNDilaogBuildAllFile dialog;
        dialog.RunModal(false);
        return dialog.GetFailedPages();
    }

    // Joins the columns with | and the rows with ; in id order, so "id, title" over two rows gives
    // "1|First;2|Second". CONCAT_WS skips nulls, so a null column leaves no empty slot.
    // GROUP_CONCAT over no rows is null, which IFNULL turns into an empty string; "?" means that
    // no value came back at all and so can't be taken for an empty table.
    std::string Rows(const std::string& columns)
    {
        return server_.QueryValue(database_, "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|'," + columns +
                                                 ") ORDER BY id SEPARATOR ';'),'') FROM news")
            .value_or("?");
    }

    fs::path Html() const { return folder_ / "HTML"; }

    tavrotest::MariaDbServer& server_;
    std::wstring database_;
    fs::path folder_;

private:
    // Declaration order matters: dataEnv_ takes its path from data_, and destruction in reverse
    // order ends the variable's scope while the folder still exists.
    tavrotest::TempDir data_;
    tavrotest::ScopedEnv dataEnv_{"TAVRO_DATA_DIR", (data_ / "user").string()};
    tavrotest::ScopedEnv programEnv_{"TAVRO_PROGRAM_DIR", sitetest::BuildDir().string()};
    os::TestHarness harness_;
    tavrotest::ScriptedPrompts prompts_;
};

// The administrator's first sign-in through the login page; the admin
// default page lists the table and its token comes back.
std::string SignIn(tavrotest::CurlSession& browser, sitetest::PhpServer& php, const fs::path& html)
{
    // An empty path gives the bare origin, to which the helper appends its own paths. Its checks
    // don't stop the test, so the token may be empty here.
    const std::string token = phpadmin::SignIn(browser, php.Url(""), html);
    EXPECT_TRUE(Has(browser.Get(php.Url("/admin/default.php")).second, "href=\"pages/news.php\""));
    return token;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and from a helper it
// would leave just the helper. It also declares the server pointer in the test's own scope, and
// the caller's semicolon ends the last statement.
#define REQUIRE_PHP_AND_MARIADB(server)                                    \
    SITE_REQUIRE_TOOL("php");                                              \
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared(); \
    if (!server)                                                           \
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled

// Follows one row through add, edit, view and delete. After the refused requests and the deletions
// the database is read directly, so a correct answer with a wrong effect would still fail.
TEST(PhpProjectSite, ANewProjectRunsOnTheShippedFrameworkAndItsAdminKeepsTheRows)
{
    REQUIRE_PHP_AND_MARIADB(server);
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    EXPECT_TRUE(fs::exists(p.Html() / "AppCode" / "QVServers" / "page.php"));
    EXPECT_FALSE(fs::exists(p.Html() / "Lan2.zip"));
    ASSERT_TRUE(p.AddNewsTable());
    p.WritePages();
    EXPECT_EQ(p.BuildAll(), std::vector<std::wstring>{});

    // Counts the linted files, because a walk that found none would otherwise pass without
    // checking anything.
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(p.Html()))
        if (entry.path().extension() == ".php") {
            // Starts at a failing value, so a tool run that sets no status is not taken for
            // success.
            int status = -1;
            const std::string out = sitetest::RunTool("php -l '" + entry.path().string() + "' 2>&1", &status);
            EXPECT_EQ(status, 0) << entry.path() << "\n" << out;
            ++checked;
        }
    EXPECT_GE(checked, 20);

    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    // Ends in "action=" so that each request appends its own action name.
    const std::string post = php.Url("/admin/tools/post.php?controller=news&action=");

    // A visitor is sent to the login page and may change nothing.
    tavrotest::CurlSession visitor;
    // The redirect's own status is compared, so the session must not follow it to the login page.
    EXPECT_EQ(visitor.Get(php.Url("/admin/default.php")).first, 302);
    EXPECT_EQ(visitor.Get(php.Url("/admin/pages/news.php")).first, 302);
    // The handler answers 401 when nobody is signed in; a signed-in session that sends no token
    // gets 403 further down.
    EXPECT_EQ(visitor.Post(post + "add", {{"title", "anon"}}).first, 401);
    EXPECT_EQ(p.Rows("id"), "");

    tavrotest::CurlSession admin;
    const std::string token = SignIn(admin, php, p.Html());
    ASSERT_FALSE(token.empty());
    // The set-up code serves once: its file is gone as soon as the administrator exists.
    EXPECT_FALSE(fs::exists(p.Html() / "App_Data" / "setup-code.php"));
    // "$2y$" opens a PHP bcrypt hash, so this shows that the password is not stored as typed.
    EXPECT_TRUE(Has(server->QueryValue(p.database_, "SELECT password FROM site_admin").value_or(""), "$2y$"));

    // Without the token nothing changes.
    EXPECT_EQ(admin.Post(post + "add", {{"title", "no token"}}).first, 403);
    EXPECT_EQ(p.Rows("id"), "");

    // Each call fetches the page anew in the visitor's session, so the checks see what the public
    // sees after every change.
    auto list = [&] { return visitor.Get(php.Url("/list.php")).second; };
    // The refused posts left no row, so this first insert gets id 1, which the edit, detail and
    // delete steps rely on.
    EXPECT_EQ(admin.Post(post + "add", {{"title", "First"}, {"hits", "1"}, {"__token", token}}).second,
              R"({"State":1})");
    EXPECT_TRUE(Has(list(), "[First]")) << list();
    EXPECT_EQ(admin.Post(post + "edit", {{"id", "1"}, {"title", "Edited"}, {"hits", "2"}, {"__token", token}}).second,
              R"({"State":1})");
    EXPECT_TRUE(Has(list(), "[Edited]")) << list();
    const auto [detailStatus, detail] = visitor.Get(php.Url("/detail.php?id=1"));
    EXPECT_EQ(detailStatus, 200) << detail;
    EXPECT_TRUE(Has(detail, "[Edited]")) << detail;
    // An id without a row has to give 404, not an empty page with status 200.
    EXPECT_EQ(visitor.Get(php.Url("/detail.php?id=99")).first, 404);
    const auto [listed, rows] = admin.Post(post + "list", {{"pageid", "1"}, {"__token", token}});
    EXPECT_TRUE(Has(rows, R"("Rows":[{"id":1,"title":"Edited")")) << rows;
    const auto [adminList, adminPage] = admin.Get(php.Url("/admin/pages/news.php"));
    EXPECT_EQ(adminList, 200);
    EXPECT_TRUE(Has(adminPage, "new TableGrid")) << adminPage;
    // Pasted unquoted into a condition such as id IN (...), this text would match every row. It
    // has to be refused whole, although it starts with the valid id 1.
    EXPECT_EQ(admin.Post(post + "delete", {{"id", "1) OR (1=1"}, {"__token", token}}).second, R"({"State":0})");
    EXPECT_EQ(p.Rows("id"), "1");
    EXPECT_EQ(admin.Post(post + "delete", {{"id", "1"}, {"__token", token}}).second, R"({"State":1,"Msg":""})");
    EXPECT_FALSE(Has(list(), "Edited"));
    EXPECT_EQ(p.Rows("id"), "");
}

// Sends the same five payloads twice, first as stored content and then as request parameters. The
// row count of 5 after each round shows that none of them ran as SQL.
TEST(PhpProjectSite, PayloadsInEveryParameterStayText)
{
    REQUIRE_PHP_AND_MARIADB(server);
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    ASSERT_TRUE(p.AddNewsTable());
    p.WritePages();
    ASSERT_EQ(p.BuildAll(), std::vector<std::wstring>{});
    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession admin;
    const std::string token = SignIn(admin, php, p.Html());
    const std::string post = php.Url("/admin/tools/post.php?controller=news&action=");

    // Only characters special to HTML differ between the two fields: ' becomes &#039; while $,
    // braces and the backslash stay. The DROP TABLE payload holds none of them, so both of its
    // fields are equal.
    struct Payload {
        const char* text;
        const char* shown;  // as the list page's source holds it
    } payloads[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"' OR '1'='1", "&#039; OR &#039;1&#039;=&#039;1"},
        {"1; DROP TABLE news; --", "1; DROP TABLE news; --"},
        {"$x {$y} \\' ?", "$x {$y} \\&#039; ?"},
    };
    for (const Payload& payload : payloads) {
        const auto [status, answer] =
            admin.Post(post + "add", {{"title", payload.text}, {"body", payload.text}, {"__token", token}});
        EXPECT_EQ(answer, R"({"State":1})") << payload.text;
        const std::string page = admin.Get(php.Url("/list.php")).second;
        EXPECT_TRUE(Has(page, payload.shown)) << payload.text << "\n" << page;
        // Rows pile up over the loop, so this page also holds the earlier payloads and the two
        // checks cover them again.
        EXPECT_FALSE(Has(page, "<script>alert")) << page;
        EXPECT_FALSE(Has(page, "<img src=x")) << page;
    }
    EXPECT_EQ(server->QueryValue(p.database_, "SELECT COUNT(*) FROM news"), "5");

    // Parameters the pages and the handler read, with the same payloads.
    for (const Payload& payload : payloads) {
        // These values are put into the URL by hand, where raw spaces and quotes would break the
        // request.
        const std::string value = tavrotest::CurlSession::Escape(payload.text);
        const auto [detailStatus, detail] = admin.Get(php.Url("/detail.php?id=" + value));
        // Both statuses are accepted, since a payload that starts with a digit may be read as that
        // number and find a row while the others match none.
        EXPECT_TRUE(detailStatus == 404 || detailStatus == 200) << payload.text << detail;
        // SQLSTATE opens PDO's error texts; seeing it would mean that the payload upset a query
        // and that the error reached the page.
        EXPECT_FALSE(Has(detail, "SQLSTATE")) << detail;
        EXPECT_FALSE(Has(detail, "<script>alert")) << detail;
        const auto [listStatus, listed] = admin.Get(php.Url("/list.php?pageid=" + value + "&id=" + value));
        EXPECT_EQ(listStatus, 200) << listed;
        const std::string answer = admin.Post(php.Url("/admin/tools/post.php?controller=" + value + "&action=" + value),
                                              {{"id", payload.text}, {"pageid", payload.text}, {"__token", token}})
                                       .second;
        EXPECT_FALSE(Has(answer, "SQLSTATE")) << answer;
        // Row 1 exists at this point, so the payload starting with "1;" shows that an id is not
        // cut down to its leading digits.
        EXPECT_EQ(admin.Post(post + "delete", {{"id", payload.text}, {"__token", token}}).second, R"({"State":0})");
    }
    EXPECT_EQ(server->QueryValue(p.database_, "SELECT COUNT(*) FROM news"), "5");
}

TEST(PhpProjectSite, ARefusedConnectionShowsAPlainMessage)
{
    REQUIRE_PHP_AND_MARIADB(server);
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    ASSERT_TRUE(p.AddNewsTable());
    p.WritePages();
    ASSERT_EQ(p.BuildAll(), std::vector<std::wstring>{});
    // Only the password is wrong. The server, database and user below are the real ones, so the
    // login is refused instead of the host being unreachable.
    const std::string secret = "Wr0ng-pa55word";
    // Written after BuildAll, so the build can't replace it. The stream is a temporary that closes
    // at the end of this statement, so the file is complete before the PHP server starts.
    std::ofstream(p.Html() / "config" / "dbconfig.php")
        << "<?php\n    define('DB_Server', '" << os::ToUtf8(server->Server()) << "');\n    define('DB_DataName', '"
        << os::ToUtf8(p.database_) << "');\n    define('DB_ID', '" << os::ToUtf8(server->User())
        << "');\n    define('DB_PWD', '" << secret << "');\n?>";
    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession browser;
    for (const char* page : {"/list.php", "/detail.php?id=1", "/admin/login.php"}) {
        const auto [status, body] = browser.Get(php.Url(page));
        EXPECT_EQ(status, 503) << page << body;
        EXPECT_TRUE(Has(body, "无法连接数据库")) << page << body;
        // The failure message prints the page name and leaves out the body, which would hold the
        // password in just that case.
        EXPECT_FALSE(Has(body, secret)) << page;
        EXPECT_FALSE(Has(body, "SQLSTATE")) << page << body;
        EXPECT_FALSE(Has(body, "Warning")) << page << body;
    }
}

TEST(PhpProjectSite, ARowHoldingOnlyItsDataTextListsTheRows)
{
    REQUIRE_PHP_AND_MARIADB(server);
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    ASSERT_TRUE(p.AddNewsTable());
    // The helper's own ASSERT ends only the helper; this wrapper stops the test as well.
    ASSERT_NO_FATAL_FAILURE(p.WriteListOfDataTextOnly());
    ASSERT_EQ(p.BuildAll(), std::vector<std::wstring>{});
    // Inserted directly, so this test needs no administrator and no token.
    server->Execute(p.database_, "INSERT INTO news (title, hits) VALUES ('Alpha', 3), ('Beta', 5)");
    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession visitor;
    const auto [status, page] = visitor.Get(php.Url("/typed.php"));
    EXPECT_EQ(status, 200) << page;
    // Allows nothing but white space between the tags and the title: "> Alpha <" matches, while
    // "[Alpha]" or a leftover "@title" beside it would not.
    EXPECT_TRUE(std::regex_search(page, std::regex(">\\s*Alpha\\s*<"))) << page;
    EXPECT_TRUE(std::regex_search(page, std::regex(">\\s*Beta\\s*<"))) << page;
}

TEST(PhpProjectSite, TheAdminListAndThePublicListAsABrowserShowsThem)
{
    REQUIRE_PHP_AND_MARIADB(server);
    SITE_REQUIRE_TOOL("chromium");
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    // Set after Create, which supplies the project, and before BuildAll, which writes the pages.
    // The pictures depend on a fixed font and size.
    TheApp().GetCurrentProject()->defaultFont.family = L"Noto Sans CJK SC";
    TheApp().GetCurrentProject()->defaultFont.size = 14;
    ASSERT_TRUE(p.AddNewsTable());
    p.WritePages();
    ASSERT_EQ(p.BuildAll(), std::vector<std::wstring>{});
    // The title with <b> shows in the pictures whether markup in a title is displayed as text.
    server->Execute(p.database_, "INSERT INTO news (title, hits) VALUES ('Alpha', 3), ('Beta <b>', 5), ('Gamma', 8)");
    // The browser signs in through a page of the test's own, which hands it
    // the session and sends it on to the list.
    tavrotest::WriteFileBytes(p.Html() / "admin" / "picture-signin.php",
                              "<?php\nrequire '../AppCode/QVServers/Common.php';\n"
                              "\\QVServers\\Security::SignIn('owner');\nheader('Location: pages/news.php');\n");
    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    const fs::path adminShot = p.folder_ / "admin-list.png";
    sitetest::TakeSitePicture(p.folder_, php.Url("/admin/picture-signin.php"), adminShot, 640, 360);
    EXPECT_TRUE(sitetest::MatchesGoldenPicture(adminShot, "php-admin-list.png"));
    const fs::path publicShot = p.folder_ / "public-list.png";
    // 400 by 200 is the size of the list box that WritePages lays out.
    sitetest::TakeSitePicture(p.folder_, php.Url("/list.php"), publicShot, 400, 200);
    EXPECT_TRUE(sitetest::MatchesGoldenPicture(publicShot, "php-public-list.png"));
}

// A GET server event of the project answers through the generated
// servers.php on the shipped framework: its values come from the query,
// typed, a missing required one is a 400 and an unknown action is null.
TEST(PhpProjectSite, AGetEventAnswersThroughTheServersHandler)
{
    REQUIRE_PHP_AND_MARIADB(server);
    PhpProject p(*server);
    ASSERT_TRUE(p.Create());
    ServerEventRecord event;
    event.name = L"Greet";
    event.requestType = EventMethod::Get;
    event.className = L"Greeting";
    event.mainFunction = L"Hello";
    // name is required and has no default. times falls back to 1, so a request without it gets a
    // single greeting.
    event.parameters = {{.name = L"name", .source = 2, .type = 1, .required = 1},
                        {.name = L"times", .source = 2, .defaultValue = L"1", .type = 0}};
    // The namespace, class and method have to match the record: Greeting is className and Hello is
    // mainFunction. The build writes the script to Greeting.php, which is linted below.
    event.logicScript = LR"(<?php
namespace QVServers\BLLEvents;

class Greeting {
    public function Hello($name, $times) {
        return array('State' => 1, 'Msg' => str_repeat('你好 ' . $name . '! ', $times));
    }
}
?>)";
    // Has to come before BuildAll, which generates servers.php from the project's events. No table
    // is needed, as the script reads none.
    TheApp().GetCurrentProject()->SetServerEvent(event.name, event);
    EXPECT_EQ(p.BuildAll(), std::vector<std::wstring>{});
    for (const fs::path& file : {p.Html() / "servers.php", p.Html() / "AppCode" / "BLL" / "Events" / "Greeting.php"}) {
        int status = -1;
        const std::string out = sitetest::RunTool("php -l '" + file.string() + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << file << "\n" << out;
    }

    sitetest::PhpServer php(p.Html());
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession visitor;
    const auto [status, answer] = visitor.Get(php.Url("/servers.php?action=greet&name=Ann&times=2"));
    EXPECT_EQ(status, 200) << answer;
    EXPECT_EQ(answer, R"({"State":1,"Msg":"你好 Ann! 你好 Ann! "})");
    // The action matches in any letter case: greet and GREET both reach Greet. %3Cb%3E arrives
    // decoded and goes into the JSON unescaped.
    EXPECT_EQ(visitor.Get(php.Url("/servers.php?action=GREET&name=%3Cb%3E")).second,
              R"({"State":1,"Msg":"你好 <b>! "})");
    const auto [missing, refused] = visitor.Get(php.Url("/servers.php?action=greet"));
    EXPECT_EQ(missing, 400) << refused;
    EXPECT_EQ(visitor.Get(php.Url("/servers.php?action=other")).second, "null");
    // The event is declared for GET, so a POST is answered like an unknown action even though name
    // is supplied.
    EXPECT_EQ(visitor.Post(php.Url("/servers.php?action=greet"), {{"name", "Ann"}}).second, "null");
}

}
