// A generated PHP site end to end on the shipped framework and a private
// MariaDB: the admin back end through html/admin/tools/post.php (login,
// POST-only changes, encoded texts, id checks), the filtered paged list
// page, the record page, and the server events through servers.php.
#include "generate/CPHPWrite.h"
#include "generate/CPageWrite.h"

#include "ShippedSkeleton.h"
#include "support/SiteFixture.h"
#include "model/helpers/FileHelpers.h"
#include "model/helpers/PathHelpers.h"
#include "platform/os/CodePage.h"
#include "store/CDataTableInfo.h"
#include "storelink/CDataSQL.h"
#include "support/CurlSession.h"
#include "support/MariaDbServer.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace php_admin_site_test {

// These ids join the parts of the project: a table and the bindings that read it carry the same
// table guid, and a list is stored under the key that it also holds as its own guid.
constexpr const wchar_t* kNewsGuid = L"NEWSNEWSNEWSNEWSNEWSNEWSNEWSNEWS";
constexpr const wchar_t* kAboutGuid = L"ABOUTABOUTABOUTABOUTABOUTABOUTAB";
constexpr const wchar_t* kFilterKey = L"filterbbbbbbbbbbbbbbbbbbbbbbbbbb";
constexpr const wchar_t* kRecordKey = L"recordcccccccccccccccccccccccccc";

// Fields accept null unless told otherwise. The last argument is 0 for the news title alone, which
// is the field the empty value test expects to be refused.
CDataFieldInfo Field(const wchar_t* name, int type, int length = 0, int nullAllowed = 1)
{
    CDataFieldInfo field;
    field.name = name;
    field.type = type;
    field.length = length;
    field.nullAllowed = nullAllowed;
    return field;
}

// The main table, with one field for each of ten type numbers. The id is not listed here, though
// the queries below rely on the created table having one.
CDataTableInfo NewsTable()
{
    CDataTableInfo table;
    table.name = L"news";
    table.alias = L"新闻";
    table.guid = kNewsGuid;
    // News gets a list page and a separate edit page, while the table with category 0 gets a
    // single page for its one record.
    table.category = 1;
    CDataFieldInfo title = Field(L"title", 1, 100, 0);
    // The alias is what messages show: an empty title is reported under it, whereas hits, which
    // has no alias, is reported by its column name.
    title.alias = L"标题";
    table.fields = {title,           Field(L"hits", 0),   Field(L"cat", 0),    Field(L"hot", 5),
                    Field(L"recommend", 4), Field(L"status", 9), Field(L"body", 7), Field(L"pic", 6, 200),
                    Field(L"added", 2),     Field(L"count", 10)};
    return table;
}

CDataTableInfo AboutTable()
{
    CDataTableInfo table;
    table.name = L"about";
    table.guid = kAboutGuid;
    table.category = 0;
    table.fields = {Field(L"title", 1, 100), Field(L"body", 7)};
    return table;
}

// The part common to both bindings. The mode decides whether the page shows a list or one record,
// and the columns are the ones the text templates and the filter use.
CDataSourceBinding NewsList(const wchar_t* key, int mode)
{
    CDataSourceBinding list;
    list.guid = key;
    list.mode = mode;
    list.script.tableName = L"news";
    list.script.tableId = kNewsGuid;
    list.script.columns = {L"id", L"title", L"cat"};
    return list;
}

// The list of news of the "cat" in the address, paged by 15.
CDataSourceBinding FilteredList()
{
    CDataSourceBinding list = NewsList(kFilterKey, BindingMode::List);
    SQLWhere where;
    where.column = L"cat";
    where.source = WhereSource::QueryString;
    where.op = WhereOperator::Equal;
    where.value = L"cat";
    where.parameterName = L"cat";
    where.columnType = 0;
    // The one condition compares the column with the address parameter of the same name, so
    // list.php?cat=2 shows the rows whose cat is 2.
    list.script.where = {where};
    list.script.pagingEnabled = 1;
    list.script.totalCountName = L"total";
    list.script.pageSizeName = L"size";
    list.script.pageSize = 15;
    return list;
}

// Creates the table in the database from the same description the generator gets. It returns void
// because ASSERT_EQ needs that; a failure ends this helper but not the constructor that called it.
void CreateTable(CDataSQL& sql, const CDataTableInfo& table)
{
    std::vector<SQLTableField> columns;
    // The field's nullAllowed is not passed on; every column gets the same last value. That the
    // title is required is therefore tested on the generated code, and rows can be inserted with a
    // title and cat alone.
    for (const CDataFieldInfo& field : table.fields)
        columns.push_back({field.name, field.type, field.length, L"", 1});
    std::wstring script;
    ASSERT_EQ(sql.CreateTable(table.name, columns, script), 1) << os::ToUtf8(sql.GetErrorMsg(L""));
}

// Builds an event record from the parts that differ between tests. Parameters are added by the
// caller, and everything else keeps its default.
ServerEventRecord Event(const wchar_t* name, int kind, const wchar_t* cls, const wchar_t* function,
                        const std::wstring& logic)
{
    ServerEventRecord event;
    event.name = name;
    event.requestType = kind;
    event.className = cls;
    event.mainFunction = function;
    event.logicScript = logic;
    return event;
}

// Wraps a function in a complete PHP file with namespace, include and class. Events of the shared
// class pass just their function, because several of them go into one file.
std::wstring EventClass(const std::wstring& cls, const std::wstring& body)
{
    return L"<?php\nnamespace QVServers\\BLLEvents;\nrequire_once (ROOT . 'AppCode/QVServers/SYSBLL.php');\n"
           L"class " + cls + L" extends \\QVServers\\Pages\\SYSBLL {\n" + body + L"}\n";
}

// Events of every kind: a GET greeting with a "Get" parameter, a LOAD event,
// and two events of the shared class with one function name.
void AddEvents(CProjectModel& project)
{
    ServerEventRecord hello = Event(L"SayHello", EventMethod::Get, L"Greeter", L"Hello",
        EventClass(L"Greeter", L"    public function Hello($name) { return 'hello ' . $name; }\n"));
    hello.parameters = {{L"Name", 2, L"", 1, L"", 0}};
    project.SetServerEvent(L"e1", hello);
    // A LOAD event runs as part of a page. It gets a class file of its own but no entry in the
    // dispatcher.
    project.SetServerEvent(L"e2", Event(L"Boot", EventMethod::Load, L"Loader", L"Load",
        EventClass(L"Loader", L"    public function Load() { return 1; }\n")));
    ServerEventRecord twice = Event(L"Twice", EventMethod::Get, L"Common", L"Twice",
                                    L"    public function Twice($n) { return 2 * $n; }");
    twice.parameters = {{L"n", 2, L"0", 0, L"", 0}};
    project.SetServerEvent(L"e3", twice);
    // The class name differs from the one above in letter case alone and the function name is
    // equal. Both events end up on one function, and the first body stays: for n = 5 the answer is
    // 10, not 15.
    ServerEventRecord again = Event(L"TwiceAgain", EventMethod::Post, L"COMMON", L"Twice",
                                    L"    public function Twice($n) { return 3 * $n; }");
    again.parameters = {{L"n", 1, L"0", 0, L"", 0}};
    project.SetServerEvent(L"e4", again);
}

// A complete generated site on its own database, ready to be served once the constructor is done.
// Tests start the PHP server themselves, since some need just the files or the command line.
struct AdminSite {
    AdminSite(tavrotest::MariaDbServer& server) : site(2), database(server.NewDatabase())
    {
        CProjectModel& project = site.Project();
        project.connection.server = server.Server();
        project.connection.databaseName = database;
        project.connection.user = server.User();
        project.connection.password = server.Password();
        // Tables, lists and events have to be in the project before the generator runs, because
        // the server code and the pages are produced from them.
        project.GetTables()[L"news"] = NewsTable();
        project.GetTables()[L"about"] = AboutTable();
        project.dataLists[kFilterKey] = FilteredList();
        project.dataLists[kRecordKey] = NewsList(kRecordKey, BindingMode::Source);
        AddEvents(project);
        // Connects to the new database to create the tables the generated code will use. The
        // factory's object is given back through DeleteSQL.
        std::unique_ptr<CDataSQL, void (*)(CDataSQL*)> sql(CDataSQL::GetInstance(SQLType::MySql), &CDataSQL::DeleteSQL);
        EXPECT_EQ(sql->Connection(server.Server(), database, server.User(), server.Password(), 1), 1);
        CreateTable(*sql, project.GetTables()[L"news"]);
        CreateTable(*sql, project.GetTables()[L"about"]);
        for (const wchar_t* folder : {L"BIN", L"HTML"})
            EnsureFolderPath(project.folder, folder);
        // The shipped framework is unpacked first, and the generated files are then written into
        // the same folder tree beside it.
        EXPECT_TRUE(sitetest::UnpackSkeleton(2, site.Resolve("HTML")));
        std::wstring error;
        CPHPWrite writer(&project);
        writer.WriteDbConfig(error, &project);
        writer.GenerateServerCode(nullptr);
        // Pages come after the server code, so the event classes they call are already in place.
        WritePages();
        // A helper page that signs its visitor in through the framework and prints the form token,
        // which spares the tests the login form. The stream is a temporary and closes at the end
        // of the statement, so the file is complete before a server reads it.
        std::ofstream(site.Resolve("HTML/signin.php"))
            << "<?php\nrequire 'AppCode/QVServers/Common.php';\n"
               "\\QVServers\\Security::SignIn('admin');\necho \\QVServers\\Security::Token();\n";
    }

    // A list page of news filtered by "?cat" and a record page of "?id"; each
// calls a server event, per row and once for the page.
    void WritePages()
    {
        // The list page: a box bound to the filtered list, with a row inside it that is repeated
        // for each record.
        sitetest::TestPage list;
        Name(list, L"list.qel");
        CElemeBaseAttrModel* box = list.Add(ElemeKind::Div, 0, 0, 300, 120, L"r1");
        box->dataBinding = std::make_unique<CDataSourceBinding>(FilteredList());
        // The box calls event e1. The long id of the call gives the PHP variable its name: the
        // first ten characters in capitals, here ITEMCALL00.
        box->eventProperties = {{L"itemcall000000000000000000000000", L"e1", L"", {}}};
        CElemeBaseAttrModel* row = list.Add(ElemeKind::Div, 0, 0, 300, 20, L"r2", box);
        row->text = L"row";
        // The template joins id and title, so the record with id 3 and the title three is shown as
        // 3:three.
        row->dataTextTemplate = L"<@id:@title>";
        Write(list);

        sitetest::TestPage record;
        Name(record, L"record.qel");
        // Here the source belongs to the page and not to an element, so any element on it can use
        // the record's columns.
        record.data.dataLists.push_back(NewsList(kRecordKey, BindingMode::Source));
        // The event is called once for the page and is given a property x with the value 1, which
        // appears in the generated code as a call to AddPropertyValue.
        record.data.eventProperties1 = {{L"pagecall000000000000000000000000", L"e2", L"", {{L"x", L"1", 0}}}};
        CElemeBaseAttrModel* title = record.Add(ElemeKind::Span, 0, 0, 300, 20, L"r1");
        title->text = L"title";
        // The square brackets are plain text around the column, which lets the test look for the
        // whole shown value, as in [two].
        title->dataTextTemplate = L"[@title]";
        Write(record);
    }

    // The page name keeps its extension here. Both pages get the same guid, so nothing in these
    // tests may tell them apart by it.
    void Name(sitetest::TestPage& page, const std::wstring& binRelative)
    {
        page.data.filePath = site.PagePath(binRelative);
        page.data.name = binRelative;
        page.data.pageType = PageType::Normal;
        page.data.guid = L"5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A";
    }

    // Writes one page to its output path. The 2 is the site kind and must agree with the one given
    // to the fixture in the constructor, since the path depends on it.
    void Write(sitetest::TestPage& page)
    {
        const std::wstring output = CPageWrite::GetOutputPath(site.WinFolder(),
            site.Project().MakeBinRelativePath(page.data.filePath), page.data.pageType, 2);
        EnsureParentFolder(output);
        // The writer works on pointers into the page, which lives in WritePages until this call is
        // over.
        CPageWrite writer(&page.elements, &page.data, nullptr);
        writer.SetRowMap(&page.rows);
        writer.Run(output);
    }

    // Returns the whole news table as one string, for example 1|Edited|2|1|0;2|Two|1|1|0, so that
    // one comparison shows every change. GROUP_CONCAT gives NULL for no rows, which IFNULL turns
    // into an empty string; a question mark means the query gave no value. CONCAT_WS leaves out
    // NULL columns, so such a column takes no place between the bars.
    std::string Rows(tavrotest::MariaDbServer& server, const std::string& columns)
    {
        return server.QueryValue(database, "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|'," + columns
                                               + ") ORDER BY id SEPARATOR ';'),'') FROM news")
            .value_or("?");
    }

    sitetest::SiteFixture site;
    std::wstring database;
};

// The fields a filled edit form sends, without the token and without an id. An edit adds the id
// itself. The status is sent as 1 and hot and recommend as 0, which are the starting values of the
// steps below.
tavrotest::CurlSession::Fields NewsRecord(const std::string& title, const std::string& cat)
{
    return {{"title", title}, {"hits", "3"},   {"cat", cat},       {"hot", "0"},
            {"recommend", "0"}, {"status", "1"}, {"body", "<p>x</p>"}, {"pic", "a.png"},
            {"added", "2024-05-06 07:08:09"}};
}

bool Has(const std::string& text, const std::string& fragment)
{
    return text.find(fragment) != std::string::npos;
}

// Ends the test as skipped when PHP or MariaDB is not there, which only a macro can do from inside
// the test. It declares a pointer under the name the caller gives.
#define REQUIRE_PHP_AND_MARIADB(server)                                   \
    SITE_REQUIRE_TOOL("php");                                             \
    tavrotest::MariaDbServer* server = tavrotest::MariaDbServer::Shared(); \
    if (!server)                                                          \
        GTEST_SKIP() << tavrotest::MariaDbServer::kNotInstalled

TEST(PhpAdminSite, EveryGeneratedFilePassesTheSyntaxCheck)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    // These files are checked by name first, because the walk below would pass over a file that
    // was never written.
    for (const char* file : {"HTML/admin/pages/news.php", "HTML/admin/pages/news_option.php",
                             "HTML/admin/pages/about.php", "HTML/admin/default.code.php", "HTML/admin/tools/post.php",
                             "HTML/AppCode/Controllers/NewsController.php", "HTML/servers.php",
                             "HTML/AppCode/BLL/Events/Common.php", "HTML/AppCode/BLL/Events/Greeter.php"})
        EXPECT_TRUE(fs::exists(s.site.Resolve(file))) << file;
    // Walks the whole site folder, so the shipped framework and the helper page are checked along
    // with the generated files.
    for (const auto& entry : fs::recursive_directory_iterator(s.site.Folder()))
        if (entry.path().extension() == ".php") {
            // Starts at -1 so that a run that sets no status counts as a failure. The path is in
            // single quotes for the shell, and error output is joined to the normal output for the
            // message.
            int status = -1;
            const std::string out = sitetest::RunTool("php -l '" + entry.path().string() + "' 2>&1", &status);
            EXPECT_EQ(status, 0) << entry.path() << "\n" << out;
        }
}

// Follows one administrator through adding, editing, flagging and deleting. After each request
// both the answer and the table are compared, so a refusal that still changed something is
// noticed.
TEST(PhpAdminSite, AdministratorKeepsNewsThroughThePostHandler)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    sitetest::PhpServer php(s.site.Resolve("HTML"));
    ASSERT_TRUE(php.Ready());
    const std::string post = php.Url("/admin/tools/post.php?controller=News&action=");
    // A session that never signs in. It is used before and after there are records.
    tavrotest::CurlSession visitor;

    // Nobody logged in: nothing changes, whatever the request.
    EXPECT_EQ(visitor.Post(post + "add", NewsRecord("anon", "1")).first, 401);
    EXPECT_EQ(visitor.Get(post + "list").first, 401);
    EXPECT_EQ(s.Rows(*server, "id"), "");

    tavrotest::CurlSession admin;
    // Signs this session in and reads the token from the body. The cookie stays in the session, so
    // both halves of a valid request come from here.
    const std::string token = admin.Get(php.Url("/signin.php")).second;
    // Stops the test if the body is anything but the 64 characters of a token, since every later
    // post depends on it.
    ASSERT_EQ(token.size(), 64u) << token;
    // Takes the fields by value and returns them with the token added, so the list in the steps
    // table stays as it was.
    auto signed_ = [&token](tavrotest::CurlSession::Fields fields) {
        fields.push_back({"__token", token});
        return fields;
    };
    // One request and what must hold after it. The rows are the state of the table after the step,
    // not just the change.
    struct Step {
        const char* what;
        const char* action;
        tavrotest::CurlSession::Fields fields;
        const char* answer;
        const char* rows;
    };
    // The order matters, as each step works on the table the previous one left. Refused steps
    // repeat the rows of the step before, and the title with markup is stored in its encoded form.
    // In hotrecommend, type 1 changes the fourth column shown and type 2 the fifth.
    const Step steps[] = {
        {"add one", "add", NewsRecord("<script>x</script>", "2"), R"({"State":1})",
         "1|&lt;script&gt;x&lt;/script&gt;|2|0|0"},
        {"add two", "add", NewsRecord("Two", "1"), R"({"State":1})",
         "1|&lt;script&gt;x&lt;/script&gt;|2|0|0;2|Two|1|0|0"},
        {"empty required field", "add", NewsRecord("  ", "1"), R"({"State":0,"Msg":"标题 不能为空!"})",
         "1|&lt;script&gt;x&lt;/script&gt;|2|0|0;2|Two|1|0|0"},
        {"not a number", "add", {{"title", "T"}, {"hits", "many"}}, R"({"State":0,"Msg":"不能将hits 转化为数字!"})",
         "1|&lt;script&gt;x&lt;/script&gt;|2|0|0;2|Two|1|0|0"},
        {"edit", "edit", [] { auto f = NewsRecord("Edited", "2"); f.push_back({"id", "1"}); return f; }(),
         R"({"State":1})", "1|Edited|2|0|0;2|Two|1|0|0"},
        {"hot", "hotrecommend", {{"type", "1"}, {"id", "1,2"}, {"value", "1"}}, R"({"State":1,"Msg":""})",
         "1|Edited|2|1|0;2|Two|1|1|0"},
        {"recommend", "hotrecommend", {{"type", "2"}, {"id", "2"}, {"value", "1"}}, R"({"State":1,"Msg":""})",
         "1|Edited|2|1|0;2|Two|1|1|1"},
        {"status", "status", {{"id", "2"}, {"value", "1"}}, R"({"State":1,"Msg":""})",
         "1|Edited|2|1|0;2|Two|1|1|1"},
        {"injected id", "delete", {{"id", "1) OR (1=1"}}, R"({"State":0})", "1|Edited|2|1|0;2|Two|1|1|1"},
        {"delete", "delete", {{"id", "2"}}, R"({"State":1,"Msg":""})", "1|Edited|2|1|0"},
    };
    for (const Step& step : steps) {
        // A refused input is still answered with status 200; the refusal stands in the State of
        // the body.
        const auto [status, body] = admin.Post(post + step.action, signed_(step.fields));
        EXPECT_EQ(status, 200) << step.what;
        EXPECT_EQ(body, step.answer) << step.what;
        EXPECT_EQ(s.Rows(*server, "id,title,cat,hot,recommend"), step.rows) << step.what;
    }
    EXPECT_EQ(server->QueryValue(s.database, "SELECT status FROM news WHERE id = 1"), "1");
    // Record 1 has status 1, and posting the value 1 for it leaves 0. The handler thus does not
    // store the number as sent, and the stored value has to be read to see the effect.
    EXPECT_EQ(admin.Post(post + "status", signed_({{"id", "1"}, {"value", "1"}})).second, R"({"State":1,"Msg":""})");
    EXPECT_EQ(server->QueryValue(s.database, "SELECT status FROM news WHERE id = 1"), "0");

    // Still nothing for a visitor once there are records.
    auto edited = NewsRecord("anon", "1");
    // The id makes this a valid edit of an existing record, so the missing login is what the 401
    // answers.
    edited.push_back({"id", "1"});
    EXPECT_EQ(visitor.Post(post + "edit", edited).first, 401);
    EXPECT_EQ(visitor.Post(post + "delete", {{"id", "1"}}).first, 401);
    EXPECT_EQ(visitor.Post(post + "status", {{"id", "1"}, {"value", "0"}}).first, 401);
    EXPECT_EQ(s.Rows(*server, "id,title,status"), "1|Edited|0");

    // Changes only from POST; the list answers a GET too.
    EXPECT_EQ(admin.Get(post + "delete&id=1").first, 405);
    // The GET above was refused with 405 although the session is signed in, and the record is
    // still there.
    EXPECT_EQ(s.Rows(*server, "id"), "1");
    // Signed in and sent as a POST, but without the token: the answer is 403.
    EXPECT_EQ(admin.Post(post + "add", NewsRecord("Three", "2")).first, 403);
    // The same record with the token is stored. It gets id 3, because the number of the deleted
    // record 2 is not given out again.
    admin.Post(post + "add", signed_(NewsRecord("Three", "2")));
    const auto [listStatus, list] = admin.Post(post + "list", signed_({{"pageid", "1"}}));
    EXPECT_EQ(listStatus, 200);
    // The newest record comes first. Two records are left, numbers 1 and 3, which gives the count
    // of 2.
    EXPECT_TRUE(Has(list, R"("State":1,"Rows":[{"id":3,"title":"Three")")) << list;
    EXPECT_TRUE(Has(list, R"("Count":2})")) << list;

    // The single record of "about": edit adds it when there is none.
    EXPECT_EQ(admin.Post(php.Url("/admin/tools/post.php?controller=about&action=edit"),
                         signed_({{"id", "0"}, {"title", "Us"}, {"body", "b"}})).second,
              R"({"State":1})");
    // The record was sent with id 0 into an empty table, and reading the title back shows that the
    // edit inserted it.
    EXPECT_EQ(server->QueryValue(s.database, "SELECT title FROM about"), "Us");
    // The pages an administrator opens in the browser. The closing html tag is looked for because
    // a PHP error halfway could still come with status 200.
    for (const char* page : {"/admin/pages/news_option.php?option=edit&id=1", "/admin/pages/news.php",
                             "/admin/pages/about.php"}) {
        const auto [pageStatus, html] = admin.Get(php.Url(page));
        EXPECT_EQ(pageStatus, 200) << page << html;
        EXPECT_TRUE(Has(html, "</html>")) << page << html;
    }
    // The edit form has to show the stored title as the value of its input field.
    EXPECT_TRUE(Has(admin.Get(php.Url("/admin/pages/news_option.php?option=edit&id=1")).second,
                    "name=\"title\" value=\"Edited\""));
}

// An admin form reads its record's fields by name, escaped once for the
// markup or as stored for code that escapes them itself (a picture's
// address); GetValue reads the request as on any page, by the one rule of
// every request read (a name in any letter case).
TEST(PhpAdminSite, AnAdminPageReadsItsRecordEscapedOnceAndTheRequestAsOnAnyPage)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    // The page is put in the admin folder and extends the framework's admin page class, so it
    // passes the same login check as the real forms. Its record is set by hand, with an ampersand
    // and a quote in it.
    std::ofstream(s.site.Resolve("HTML/admin/fields.php"))
        << "<?php\nrequire '../AppCode/QVServers/Web.php';\n"
           "class FieldsPage extends \\System\\Web\\ABPage {\n"
           "    public function PageLoad() { $this->PInfo = array('title' => 'a&b\"', 'pic' => 'img/a&b.png'); }\n"
           "}\n"
           "$page = new FieldsPage();\n"
           "echo $page->FieldHtml('title'), '|', $page->FieldValue('title'), '|', "
           "$page->GetImagePath($page->FieldValue('pic')), '|', $page->GetValue('string', 'q', 'none');\n";
    sitetest::PhpServer php(s.site.Resolve("HTML"));
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession admin;
    // The same session has to sign in before it opens the page in the admin folder.
    ASSERT_EQ(admin.Get(php.Url("/signin.php")).first, 200);
    const auto [status, body] = admin.Get(php.Url("/admin/fields.php?Q=a%26b"));
    ASSERT_EQ(status, 200) << body;
    // The four parts in order: the title escaped for markup, the title as stored, the picture's
    // address made absolute and escaped once, and the request value. The address says Q and the
    // page asks for q, and %26 arrives as an ampersand.
    EXPECT_EQ(body, "a&amp;b&quot;|a&b\"|/img/a&amp;b.png|a&b");
}

// Calls the data access class from the command line, without the post handler in front of it, so
// the check of the id list has to be its own.
TEST(PhpAdminSite, DataAccessClassRefusesAnInjectedIdList)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    server->Execute(s.database, "INSERT INTO news (title, cat) VALUES ('a', 1), ('b', 2)");
    const fs::path script = s.site.Resolve("delete.php");
    // ROOT comes from the first argument and is joined directly to AppCode, so the argument has to
    // end in a slash; the command below adds it.
    std::ofstream(script) << "<?php\ndefine('ROOT', $argv[1]);\nrequire ROOT . 'AppCode/DAL/News.php';\n"
                             "$dal = new \\DAL\\News();\nvar_export($dal->DeleteDataInfo('1) OR (1=1'));\n";
    // The whole output has to be the word false. Error output is joined in, so a PHP warning would
    // also make this fail.
    EXPECT_EQ(sitetest::RunTool("php '" + script.string() + "' '" + s.site.Resolve("HTML").string() + "/' 2>&1"),
              "false");
    // Both rows are still there; had the text reached the query as written, its condition would
    // have matched every row.
    EXPECT_EQ(s.Rows(*server, "id"), "1;2");
}

TEST(PhpAdminSite, PagesShowTheFilteredListAndTheRecordOfTheirId)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    // The table is new, so the rows get the ids 1, 2 and 3 in this order. Rows 1 and 3 have cat 2,
    // and row 2 is the one the record page asks for.
    server->Execute(s.database, "INSERT INTO news (title, cat) VALUES ('one', 2), ('two', 1), ('three', 2)");
    sitetest::PhpServer php(s.site.Resolve("HTML"));
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession browser;
    const auto [status, list] = browser.Get(php.Url("/list.php?cat=2"));
    ASSERT_EQ(status, 200) << list;
    EXPECT_TRUE(Has(list, "3:three")) << list;
    EXPECT_TRUE(Has(list, "1:one")) << list;
    // The row of the other category must not show anywhere on the page, which proves the filter
    // and not just the list.
    EXPECT_FALSE(Has(list, "two")) << list;
    const auto [recordStatus, record] = browser.Get(php.Url("/record.php?id=2"));
    ASSERT_EQ(recordStatus, 200) << record;
    EXPECT_TRUE(Has(record, "[two]")) << record;
    // The generated call that hands the current row to the event. The line is compared with its
    // tabs, so a change in the indentation of the output shows up here as well.
    EXPECT_TRUE(Has(s.site.Read("HTML/list.php"), "\t\t$event_ITEMCALL00->SetItemPageValue($resultInfo);\n"));
    // The value is written as a bare number and not as a quoted string.
    EXPECT_TRUE(Has(s.site.Read("HTML/record.php"), "\t\t$event_PAGECALL00->AddPropertyValue(\"x\",1);\n"));
}

// First looks at the generated dispatcher and class files, then calls the events over HTTP. Action
// names are sent in small letters, though the events are named in mixed case.
TEST(PhpAdminSite, ServerEventsAnswerThroughTheDispatcher)
{
    REQUIRE_PHP_AND_MARIADB(server);
    AdminSite s(*server);
    const std::string servers = s.site.Read("HTML/servers.php");
    // The LOAD event appears neither by its action nor by its class, so a visitor cannot call it
    // by address.
    EXPECT_FALSE(Has(servers, "boot")) << servers;
    EXPECT_FALSE(Has(servers, "Loader")) << servers;
    // One line for each class file, although two events use the shared class. The comparison
    // covers their order and the empty line after them, so a second include of Common.php would
    // break it.
    EXPECT_TRUE(Has(servers, "require_once (ROOT .'AppCode/BLL/Events/Greeter.php');\n"
                             "require_once (ROOT .'AppCode/BLL/Events/Common.php');\n\n"))
        << servers;
    // The shared class holds the function Twice once, with the body of the event that came first.
    const std::string common = s.site.Read("HTML/AppCode/BLL/Events/Common.php");
    EXPECT_TRUE(Has(common, "2 * $n")) << common;
    EXPECT_FALSE(Has(common, "3 * $n")) << common;
    EXPECT_TRUE(fs::exists(s.site.Resolve("HTML/AppCode/BLL/Events/Loader.php")));
    // After generation no event is still marked for writing.
    for (const auto& [key, event] : s.site.Project().GetServerEvents())
        EXPECT_EQ(event.regenerate, 0) << os::ToUtf8(key);

    sitetest::PhpServer php(s.site.Resolve("HTML"));
    ASSERT_TRUE(php.Ready());
    tavrotest::CurlSession browser;
    // The answer is JSON, so the text comes in quotes while the number in the next check does not.
    // The parameter is declared as Name and sent as name.
    EXPECT_EQ(browser.Get(php.Url("/servers.php?action=sayhello&name=Ann")).second, R"("hello Ann")");
    EXPECT_EQ(browser.Get(php.Url("/servers.php?action=twice&n=4")).second, "8");
    // 10 is two times five: this event runs the body of the first one, as its own was left out of
    // the shared class.
    EXPECT_EQ(browser.Post(php.Url("/servers.php?action=twiceagain"), {{"n", "5"}}).second, "10");
    EXPECT_EQ(browser.Get(php.Url("/servers.php?action=boot")).second, "null");
    // The event is declared for POST. The same action and number sent as a GET give null, just
    // like an action the dispatcher does not know.
    EXPECT_EQ(browser.Get(php.Url("/servers.php?action=twiceagain&n=5")).second, "null");
}

}
