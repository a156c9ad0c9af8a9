// Reaching a database server that stalls, through X input on the running
// designer: the connection runs behind a waiting box that keeps painting
// and answers clicks, 取消 ends the wait at once, and a server that
// dribbles its greeting is given up within the limit with a clear message.
// A real server behind a relay that stalls part-way shows the same for the
// waits after connecting and for the user actions outside the settings, and
// a connection it breaks mid-statement ends as the server shows.
#include "support/DesignerOnX.h"
#include "support/MariaDbServer.h"
#include "support/PackageFixtures.h"
#include "support/StallingDatabasePeer.h"
#include "support/StallingDatabaseRelay.h"

#include "model/helpers/Catalogues.h"
#include "platform/os/CodePage.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace database_wait_test {

using Clock = std::chrono::steady_clock;
using Manner = tavrotest::StallingDatabasePeer::Manner;
using tavrotest::UiMap;
using tavrotest::UiNode;

// 取消 ends the wait at once rather than at the connection's 10 s limit;
// the bound leaves room for a machine running several times as many
// programs as it has cores, where the click and the repaint themselves lag.
constexpr auto kCancelBound = std::chrono::seconds(3);
constexpr auto kWaitBound = std::chrono::seconds(15);
// The running bar moves several times a second; a busy machine may skip
// frames, never a second of them.
constexpr auto kRunnerMoves = std::chrono::seconds(5);
const char kSetupCaption[] = "数据源配置";
const char kServerHeading[] = "1、请填写服务器名称(E)：";
const char kWaitCaption[] = "请稍候";
const char kTimedOutStart[] = "连接数据库超时";
// The picker's check column, left of a column's name.
constexpr int kCheckCellWidth = 28;
const wchar_t kComponentId[] = L"0123456789abcdef0123456789abcdef";
const wchar_t kNotesGuid[] = L"fedcba9876543210fedcba9876543210";
const char kComponentTitle[] = "笔记组件";

class DatabaseWaitTest : public tavrotest::DesignerOnX {
protected:
    // From the start page to the new PHP project's database settings.
    void OpenDatabaseSettings()
    {
        ASSERT_TRUE(ClickText("新建项目"));
        ASSERT_TRUE(WaitForWindow("新建项目")) << MapText();
        ASSERT_TRUE(ClickText("PHP + MYSQL程序设计"));
        ASSERT_TRUE(TypeIntoField("名称：", "shop"));
        ASSERT_TRUE(TypeIntoField("标题：", "shop"));
        ASSERT_TRUE(TypeIntoField("路径：", sites_.Path().string()));
        ASSERT_TRUE(ClickText("确定"));
        ASSERT_TRUE(WaitForWindow(kSetupCaption)) << MapText();
    }


    // The edit labelled so inside the window of that caption.
    static std::optional<UiNode> FieldIn(const UiMap& map, const std::string& caption, const std::string& label)
    {
        const std::optional<UiNode> window = map.FindWindow(caption);
        if (!window)
            return std::nullopt;
        for (const UiNode& node : map.Descendants(*window)) {
            if (!node.item || node.text != label)
                continue;
            std::optional<UiNode> edit = map.Parent(node);
            if (edit)
                edit->left = node.right;
            return edit;
        }
        return std::nullopt;
    }

    void RetypeIn(const std::string& caption, const std::string& label, const std::string& text)
    {
        const std::optional<UiNode> field =
            WaitForSteady([&](const UiMap& map) { return FieldIn(map, caption, label); });
        ASSERT_TRUE(field) << MapText();
        Click(*field);
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
    }

    // Clicks the first node showing the text inside the window of that caption.
    void ClickIn(const std::string& caption, const std::string& text, int button = 1)
    {
        const std::optional<UiNode> node = WaitForNode([&](const UiNode& n) {
            const std::optional<UiNode> window = Map().FindWindow(caption);
            return window && n.text == text && n.left >= window->left && n.right <= window->right &&
                   n.top >= window->top && n.bottom <= window->bottom;
        });
        ASSERT_TRUE(node) << MapText();
        Click(*node, button);
    }

    // A new page in the open project, through the file pane, open in its
    // tab.
    testing::AssertionResult OpenPage()
    {
        if (testing::AssertionResult clicked = ClickText("shop", 3); !clicked)
            return clicked;
        if (testing::AssertionResult opened = OpenMenu({"添加(A)", "新建文件(F)"}); !opened)
            return opened;
        if (!WaitForWindow("新建页面"))
            return testing::AssertionFailure() << "no 新建页面";
        ClickIn("新建页面", "确定");
        if (!WaitForMap([](const UiMap& map) {
                const std::optional<UiNode> tabs = map.FindClass("CUITabTitles");
                return tabs && !map.Items(*tabs).empty() && !map.FindWindow("新建页面");
            }))
            return testing::AssertionFailure() << "the new page did not open";
        return testing::AssertionSuccess();
    }

    // A PHP template component bringing the data source "notes" and an
    // event of its own, packed in the sites folder.
    std::filesystem::path NotesComponent()
    {
        const std::filesystem::path work = sites_.Path() / "component";
        std::filesystem::create_directories(work / "page");
        tavrotest::ComponentFixture fixture;
        fixture.id = kComponentId;
        fixture.name = L"notes.tqel";
        fixture.title = os::FromUtf8(kComponentTitle);
        fixture.kind = kProjectPhp;
        fixture.page = work / "page" / "notes.tqel";
        const ServerEventRecord event = tavrotest::PackagedEvent(L"getnotes", L"GetNotes", L'4');
        tavrotest::WriteComponentPage(fixture.page, kComponentId, event.name);
        CDataTableInfo notes = tavrotest::NewsSource(L"sign-notes");
        notes.name = L"notes";
        notes.guid = kNotesGuid;
        fixture.sources = {{notes.name, notes}};
        fixture.events = {{event.name, event}};
        return tavrotest::WriteComponentPackage(work, fixture);
    }

    // An event package bringing the data source "news", in the sites folder.
    std::filesystem::path EventPackage()
    {
        const std::filesystem::path package = sites_.Path() / "news.exeqel";
        tavrotest::WriteEventPackage(package, kProjectPhp, {{L"news", tavrotest::NewsSource()}},
                                     tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3'));
        return package;
    }

    // 事件列表's 导入(M) with the package typed into 打开.
    void ImportEventPackage(const std::filesystem::path& package)
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "页面脚本事件(E)"})) << MapText();
        ASSERT_TRUE(WaitForWindow("事件列表")) << MapText();
        const std::optional<UiNode> grid = GridIn("事件列表");
        ASSERT_TRUE(grid) << MapText();
        Click(*grid, 3);
        ASSERT_TRUE(ClickText("导入(M)")) << MapText();
        ChooseFile(package);
    }

    void ChooseFile(const std::filesystem::path& path)
    {
        ASSERT_TRUE(WaitForWindow("打开")) << MapText();
        Retype("位置：", path.string());
        Key("Return");
        ASSERT_TRUE(WaitForGone("打开")) << MapText();
    }

    std::optional<UiNode> GridIn(const std::string& caption)
    {
        return WaitForNode([&](const UiNode& node) {
            const std::optional<UiNode> window = Map().FindWindow(caption);
            return window && node.className == "CGridViewWnd" && node.left >= window->left &&
                   node.right <= window->right;
        });
    }

    // 数据源列表's 新建(N), filled with the name and one text column.
    void NewDataSource(const std::string& name, const std::string& column)
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText();
        ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
        NewDataSourceInList(name, column);
    }

    // As NewDataSource, in the 数据源列表 open already.
    void NewDataSourceInList(const std::string& name, const std::string& column)
    {
        ClickIn("数据源列表", "新建(N)");
        ASSERT_TRUE(WaitForWindow("新建数据源")) << MapText();
        RetypeIn("新建数据源", "名称：", name);
        RetypeIn("新建数据源", "别名：", name);
        const std::optional<UiNode> fields = GridIn("新建数据源");
        ASSERT_TRUE(fields) << MapText();
        Click(*fields, 3);
        ASSERT_TRUE(ClickText("添加(A)")) << MapText();
        ASSERT_TRUE(WaitForWindow("数据源字段")) << MapText();
        RetypeIn("数据源字段", "名称：", column);
        ClickIn("数据源字段", "确定");
        ASSERT_TRUE(WaitForGone("数据源字段")) << MapText();
    }

    // The designer started with a new PHP project on a new database of the
    // server, reached through a relay the test can stall (relay_).
    void StartProjectBehindRelay(const tavrotest::MariaDbServer& server, const std::wstring& database)
    {
        const std::string address = os::ToUtf8(server.Server());
        relay_ = std::make_unique<tavrotest::StallingDatabaseRelay>(std::stoi(address.substr(address.rfind(':') + 1)));
        Start();
        OpenDatabaseSettings();
        PointAt(relay_->Port());
        ASSERT_NO_FATAL_FAILURE(
            SignInAndChooseDatabase(os::ToUtf8(server.User()), os::ToUtf8(server.Password()), os::ToUtf8(database)));
        const std::string title =
            "shop[" + (sites_.Path() / "shop").string() + "] - " + tavrotest::DesignerProcess::kTitle;
        ASSERT_TRUE(WaitForWindow(title, kStartLimit)) << MapText();
        ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogLoading"); })) << MapText();
    }

    // The 数据源列表 item of the source: its first line starts with the name.
    std::optional<UiNode> SourceItem(const std::string& name)
    {
        return WaitForNode([&](const UiNode& node) { return node.item && node.text.rfind(name + "(", 0) == 0; });
    }

    // The alert starting so shows, and Return closes it.
    void AnswerAlert(const std::string& start, const std::string& picture)
    {
        EXPECT_TRUE(WaitForMap([&](const UiMap& map) { return AlertStarts(map, start); }, kWaitBound)) << MapText();
        Screenshot(picture);
        Key("Return");
        EXPECT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CUIAlert"); })) << MapText();
    }

    // The window's 确定, then yes to its question.
    void ConfirmIn(const std::string& caption, const std::string& question)
    {
        ClickIn(caption, "确定");
        ASSERT_TRUE(WaitForText(question)) << MapText();
        Key("Return");
    }

    // A new page's 列表数据 on the source, its column checked in the picker.
    void BindListOnNewPage(const std::string& source, const std::string& column)
    {
        ASSERT_TRUE(OpenPage()) << MapText();
        ASSERT_TRUE(ClickText("页面组件列表")) << MapText();
        ASSERT_TRUE(ClickText("页面组件列表", 3)) << MapText();
        ASSERT_TRUE(ClickText("列表数据(L)")) << MapText();
        ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
        const std::optional<UiNode> row =
            WaitForNode([&](const UiNode& node) { return node.item && node.text.rfind(source, 0) == 0; });
        ASSERT_TRUE(row) << MapText();
        Click(*row);
        // The column's name cell; its check cell is the one left of it.
        std::optional<UiNode> name = WaitForSteady([&](const UiMap& map) -> std::optional<UiNode> {
            const std::optional<UiNode> picker = map.FindWindow("数据源列表");
            std::optional<UiNode> cell;
            if (picker)
                for (const UiNode& node : map.Descendants(*picker))
                    if (node.item && node.text == column && (!cell || node.left > cell->left))
                        cell = node;
            return cell;
        });
        ASSERT_TRUE(name) << MapText();
        name->right = name->left - 2;
        name->left -= kCheckCellWidth;
        Click(*name);
    }

    // The page's list binding opened in its viewer, and 刷新数据(R).
    void RefreshBoundList()
    {
        const std::optional<UiNode> bound = WaitForNode(
            [](const UiNode& node) { return node.item && node.text.find("列表数据") != std::string::npos; });
        ASSERT_TRUE(bound) << MapText();
        DoubleClick(*bound);
        ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
        ClickIn("数据源列表", "刷新数据(R)");
    }

    // 模板组件列表's 导入模板, then 载入(S) of the component it lists.
    void LoadComponent(const std::filesystem::path& package)
    {
        ASSERT_TRUE(OpenMenu({"项目(P)", "模板组件(M)"})) << MapText();
        ASSERT_TRUE(WaitForWindow("模板组件列表")) << MapText();
        ClickIn("模板组件列表", "导入模板");
        ChooseFile(package);
        const std::optional<UiNode> row =
            WaitForNode([](const UiNode& node) { return node.item && node.text == kComponentTitle; });
        ASSERT_TRUE(row) << MapText();
        Click(*row);
        Click(*row, 3);
        ASSERT_TRUE(ClickText("载入(S)")) << MapText();
        ASSERT_TRUE(WaitForText("确定要载入选择组件模板？")) << MapText();
        Key("Return");
    }

    static std::string Address(int port) { return "127.0.0.1:" + std::to_string(port); }
    void PointAt(int port) { Retype(kServerHeading, Address(port)); }


    // The waiting box's running bar, as the screen shows it.
    std::vector<std::uint32_t> BarPixels(const UiNode& box)
    {
        const gfx::Bitmap screen = Desk().Capture();
        std::vector<std::uint32_t> pixels;
        const int y = box.top + 30 + 64 + 3;
        for (int x = box.left + 20; x < box.right - 20; ++x)
            pixels.push_back(screen.GetPixel(x, y));
        return pixels;
    }

    // The waiting box shows, keeps painting its running bar, and its 取消
    // ends the wait at once with nothing to tell.
    void ExpectPaintingWaitCancelled(const std::string& name)
    {
        const std::optional<UiNode> box = WaitForWindow(kWaitCaption);
        ASSERT_TRUE(box) << MapText();
        const std::vector<std::uint32_t> before = BarPixels(*box);
        EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return BarPixels(*box) != before; }, kRunnerMoves))
            << "the waiting box stopped painting";
        Screenshot(name);
        const std::optional<UiNode> cancel = WaitForNode([&](const UiNode& node) {
            return node.item && node.text == "取消" && node.left >= box->left && node.right <= box->right &&
                   node.top >= box->top && node.bottom <= box->bottom;
        });
        ASSERT_TRUE(cancel) << MapText();
        const Clock::time_point cancelled = Clock::now();
        Click(*cancel);
        EXPECT_TRUE(WaitForGone(kWaitCaption, kWaitBound));
        EXPECT_LT(Clock::now() - cancelled, kCancelBound);
        EXPECT_FALSE(Map().FindClass("CUIAlert")) << MapText();
    }

    static bool AlertStarts(const UiMap& map, const std::string& start)
    {
        const std::optional<UiNode> alert = map.FindClass("CUIAlert");
        if (!alert)
            return false;
        for (const UiNode& item : map.Items(*alert))
            if (item.text.rfind(start, 0) == 0)
                return true;
        return false;
    }

    std::unique_ptr<tavrotest::StallingDatabaseRelay> relay_;
};

TEST_F(DatabaseWaitTest, AStalledServerKeepsTheWindowAnsweringAndIsCancelledOrGivenUp)
{
    tavrotest::StallingDatabasePeer silent(Manner::kSilent);
    tavrotest::StallingDatabasePeer trickling(Manner::kTrickling);
    Start();
    OpenDatabaseSettings();

    // A silent server: the box paints its running bar and 取消 ends it.
    PointAt(silent.Port());
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
    ExpectPaintingWaitCancelled("waiting");
    EXPECT_EQ(silent.Accepted(), 1);
    // Cancelled by the user: the form stays to mend.
    EXPECT_TRUE(Map().FindWindow(kSetupCaption)) << MapText();

    // A server that sends a byte every 2 s is given up within the limit.
    PointAt(trickling.Port());
    const Clock::time_point pressed = Clock::now();
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
    ASSERT_TRUE(WaitForWindow(kWaitCaption)) << MapText();
    EXPECT_TRUE(WaitForMap([](const UiMap& map) { return AlertStarts(map, kTimedOutStart); }, kWaitBound))
        << MapText();
    EXPECT_LT(Clock::now() - pressed, kWaitBound);
    EXPECT_FALSE(Map().FindWindow(kWaitCaption)) << MapText();
    Screenshot("timed-out");
    EXPECT_EQ(trickling.Accepted(), 1);
}

// A server that takes a statement and never answers, after connecting: in
// 数据源配置 listing the databases, and, once the project is made, on the
// user actions that reach the project's database from elsewhere. Each wait
// paints and 取消 ends it at once, reporting nothing.
TEST_F(DatabaseWaitTest, AServerStalledAfterConnectingIsCutByCancelInEveryWait)
{
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::string database = os::ToUtf8(server->NewDatabase());
    const std::string address = os::ToUtf8(server->Server());
    tavrotest::StallingDatabaseRelay relay(std::stoi(address.substr(address.rfind(':') + 1)));
    Start();
    OpenDatabaseSettings();
    PointAt(relay.Port());
    Retype("用户名(P)：", os::ToUtf8(server->User()));
    Retype("密码(P)：", os::ToUtf8(server->Password()));

    // Listing the databases: connected, then the list never comes.
    const auto databaseList = [](const UiMap& map) { return FieldFor(map, "3、在服务器上选择或新建数据库(S)："); };
    relay.HoldStatement("SHOW DATABASES");
    const std::optional<UiNode> list = WaitForSteady(databaseList);
    ASSERT_TRUE(list) << MapText();
    Click(*list);
    ExpectPaintingWaitCancelled("listing");
    EXPECT_EQ(relay.Held(), 1);
    // The form stays as typed.
    const std::optional<UiNode> typed = FieldFor(Map(), kServerHeading);
    ASSERT_TRUE(typed) << MapText();
    EXPECT_EQ(typed->text, Address(relay.Port()));

    // The same list loads from a server that answers, and the project is made.
    relay.HoldStatement("");
    Click(*list);
    ASSERT_TRUE(ClickText(database)) << MapText();
    ASSERT_TRUE(ClickItemIn(kSetupCaption, "确定"));
    const std::string title = "shop[" + (sites_.Path() / "shop").string() + "] - " + tavrotest::DesignerProcess::kTitle;
    ASSERT_TRUE(WaitForWindow(title, kStartLimit)) << MapText();
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogLoading"); })) << MapText();

    // The user actions that reach the project's database outside the
    // settings: what the server holds (none: new connections go silent),
    // the steps up to the wait, and what is left once it is given up.
    const std::filesystem::path eventPackage = EventPackage();
    const std::filesystem::path component = NotesComponent();
    const auto stays = [&](const char* caption) {
        return [this, caption] { EXPECT_TRUE(Map().FindWindow(caption)) << MapText(); };
    };
    const auto closes = [&](const char* caption, const char* button) {
        return [this, caption, button] {
            ASSERT_TRUE(WaitForWindow(caption)) << MapText();
            ClickIn(caption, button);
            EXPECT_TRUE(WaitForGone(caption)) << MapText();
        };
    };
    const struct {
        const char* name;
        const char* held;
        std::function<void()> reach;
        std::function<void()> after;
    } actions[] = {
        {"data-source-list", nullptr, [&] { ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText(); },
         closes("数据源列表", "关闭")},
        {"event-package-tables", "CREATE TABLE `news`", [&] { ImportEventPackage(eventPackage); },
         closes("事件列表", "关闭")},
        // A cancelled table leaves the editor open and silent; a cancelled
        // stamp leaves the source made.
        {"new-source-table", "CREATE TABLE `articles`",
         [&] {
             NewDataSource("articles", "title");
             ConfirmIn("新建数据源", "确定要新建数据源？");
         },
         stays("新建数据源")},
        {"version-stamp", "INSERT INTO `site_db_version`", [&] { ConfirmIn("新建数据源", "确定要新建数据源？"); },
         [&] {
             EXPECT_TRUE(WaitForGone("新建数据源")) << MapText();
             closes("数据源列表", "关闭")();
         }},
        // A cancelled query keeps the picker open; the next try connects
        // again and stores the binding.
        {"binding-rows", "SELECT",
         [&] {
             BindListOnNewPage("articles", "title");
             ConfirmIn("数据源列表", "确定要保存数据配置？");
         },
         [&] {
             stays("数据源列表")();
             relay.HoldStatement("");
             ConfirmIn("数据源列表", "确定要保存数据配置？");
             EXPECT_TRUE(WaitForGone("数据源列表")) << MapText();
         }},
        {"data-preview", "SELECT", [&] { RefreshBoundList(); }, closes("数据源列表", "取消")},
        {"component-tables", "CREATE TABLE `notes`", [&] { LoadComponent(component); },
         closes("模板组件列表", "关闭")},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        relay.HoldNewConnections(!action.held);
        relay.HoldStatement(action.held ? action.held : "");
        const int held = relay.Held();
        action.reach();
        ExpectPaintingWaitCancelled(action.name);
        EXPECT_EQ(relay.Held(), held + (action.held ? 1 : 0));
        action.after();
    }
    EXPECT_EQ(server->QueryValue(os::FromUtf8(database), "SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                         "table_schema = DATABASE() AND table_name = 'articles'"),
              "1");
}

// A new source's table whose connection is lost before the answer may have
// been made all the same: the server is asked. Not made, the user is told
// the connection broke and the form stays to try again; made, the source is
// made as if the answer had come.
TEST_F(DatabaseWaitTest, ANewSourceWhoseConnectionIsLostEndsAsTheServerShowsIt)
{
    using Hold = tavrotest::StallingDatabaseRelay::Hold;
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::wstring database = server->NewDatabase();
    ASSERT_NO_FATAL_FAILURE(StartProjectBehindRelay(*server, database));
    tavrotest::StallingDatabaseRelay& relay = *relay_;
    const auto made = [&] {
        return server->QueryValue(database, "SELECT COUNT(*) FROM information_schema.tables WHERE "
                                            "table_schema = DATABASE() AND table_name = 'articles'");
    };

    relay.HoldStatement("CREATE TABLE `articles`", Hold::kDropUnsent);
    NewDataSource("articles", "title");
    ConfirmIn("新建数据源", "确定要新建数据源？");
    EXPECT_TRUE(WaitForMap([](const UiMap& map) { return AlertStarts(map, "MySQL 错误 2013"); }, kWaitBound))
        << MapText();
    Screenshot("lost-before-the-server");
    Key("Return");
    EXPECT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CUIAlert"); })) << MapText();
    EXPECT_TRUE(Map().FindWindow("新建数据源")) << MapText();
    EXPECT_EQ(made(), "0");

    relay.HoldStatement("CREATE TABLE `articles`", Hold::kResetAnswered);
    ConfirmIn("新建数据源", "确定要新建数据源？");
    EXPECT_TRUE(WaitForGone("新建数据源", kWaitBound)) << MapText();
    EXPECT_FALSE(Map().FindClass("CUIAlert")) << MapText();
    EXPECT_TRUE(WaitForNode([](const UiNode& node) { return node.item && node.text.rfind("articles", 0) == 0; }))
        << MapText();
    Screenshot("lost-after-the-server");
    EXPECT_EQ(made(), "1");
    EXPECT_EQ(relay.Held(), 2);
}

// A statement that lost its answer where no server is left to ask: the
// project holds what the statement would have made. 新建数据源 then closes
// with the source listed, as after a 取消 whose end is unknown, and
// 数据源列表, whose own connection went with the statement, connects again
// for its next action instead of failing until it is reopened.
TEST_F(DatabaseWaitTest, AStatementThatLostItsAnswerLeavesTheSourceDialogsReadyForTheNextAction)
{
    using Hold = tavrotest::StallingDatabaseRelay::Hold;
    tavrotest::MariaDbServer* server = nullptr;
    SITE_REQUIRE_MARIADB(server);
    const std::wstring database = server->NewDatabase();
    ASSERT_NO_FATAL_FAILURE(StartProjectBehindRelay(*server, database));
    tavrotest::StallingDatabaseRelay& relay = *relay_;
    const auto tables = [&] {
        return server->QueryValue(database, "SELECT IFNULL(GROUP_CONCAT(table_name ORDER BY table_name), '') FROM "
                                            "information_schema.tables WHERE table_schema = DATABASE() AND "
                                            "table_name IN ('articles', 'notes')");
    };
    const auto deleteSource = [&](const std::string& name) {
        const std::optional<UiNode> item = SourceItem(name);
        ASSERT_TRUE(item) << MapText();
        Click(*item, 3);
        ASSERT_TRUE(ClickText("删除(D)")) << MapText();
        ASSERT_TRUE(WaitForText("确定要删除数据源？")) << MapText();
        Key("Return");
    };

    // Made on the server, the answer lost, and the server gone for the check.
    relay.HoldStatement("CREATE TABLE `articles`", Hold::kResetAnswered);
    relay.GoneAfterHeld(true);
    NewDataSource("articles", "title");
    ConfirmIn("新建数据源", "确定要新建数据源？");
    AnswerAlert("与数据库的连接中断", "unknown-new-source");
    EXPECT_TRUE(WaitForGone("新建数据源")) << MapText();
    EXPECT_TRUE(SourceItem("articles")) << MapText();
    EXPECT_EQ(tables(), "articles");

    // The list's own connection loses a delete's answer the same way.
    relay.GoneAfterHeld(false);
    relay.HoldStatement("DROP TABLE `articles`", Hold::kResetAnswered);
    relay.GoneAfterHeld(true);
    deleteSource("articles");
    AnswerAlert("与数据库的连接中断", "unknown-delete");
    EXPECT_TRUE(WaitForMap([](const UiMap& map) {
        return map.FindAll([](const UiNode& node) { return node.item && node.text.rfind("articles(", 0) == 0; })
            .empty();
    })) << MapText();
    EXPECT_EQ(tables(), "");

    // The server back, the list's next delete connects again and runs.
    relay.GoneAfterHeld(false);
    relay.HoldStatement("");
    NewDataSourceInList("notes", "body");
    ConfirmIn("新建数据源", "确定要新建数据源？");
    EXPECT_TRUE(WaitForGone("新建数据源", kWaitBound)) << MapText();
    ASSERT_EQ(tables(), "notes");
    deleteSource("notes");
    AnswerAlert("删除数据源成功！", "deleted-after-reconnecting");
    EXPECT_EQ(tables(), "");
    EXPECT_EQ(relay.Held(), 2);
}

}
