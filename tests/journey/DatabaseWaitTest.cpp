// Reaching a database server that stalls, through X input on the running
// designer: the connection runs behind a waiting box that keeps painting
// and answers clicks, 取消 ends the wait within a second, and a server that
// dribbles its greeting is given up within the limit with a clear message.
// A real server behind a relay that stalls part-way shows the same for the
// waits after connecting and for the user actions outside the settings.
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
#include <string>
#include <thread>
#include <vector>

namespace database_wait_test {

using Clock = std::chrono::steady_clock;
using Manner = tavrotest::StallingDatabasePeer::Manner;
using tavrotest::UiMap;
using tavrotest::UiNode;

constexpr auto kCancelBound = std::chrono::seconds(1);
constexpr auto kWaitBound = std::chrono::seconds(15);
constexpr auto kRunnerMoves = std::chrono::milliseconds(400);
const char kSetupCaption[] = "数据源配置";
constexpr int kCheckCellWidth = 28;
const char kWaitCaption[] = "请稍候";
const char kTimedOutStart[] = "连接数据库超时";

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

    // Clicks into the field a label names and types text over what it held.
    void Retype(const std::string& label, const std::string& text)
    {
        const std::optional<UiNode> field = WaitForSteady([&](const UiMap& map) { return FieldFor(map, label); });
        ASSERT_TRUE(field) << MapText();
        Click(*field);
        Key("ctrl+a");
        Key("BackSpace");
        Type(text);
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

    void PointAt(int port) { Retype("1、请填写服务器名称(E)：", "127.0.0.1:" + std::to_string(port)); }

    // The 确定 of the settings dialog, not of the new-project dialog below.
    void PressSetupOk()
    {
        const std::optional<UiNode> ok = WaitForNode([&](const UiNode& node) {
            const std::optional<UiNode> dialog = Map().FindWindow(kSetupCaption);
            return dialog && node.item && node.text == "确定" && node.left >= dialog->left &&
                   node.right <= dialog->right && node.top >= dialog->top && node.bottom <= dialog->bottom;
        });
        ASSERT_TRUE(ok) << MapText();
        Click(*ok);
    }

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
    // ends the wait within a second with nothing to tell.
    void ExpectPaintingWaitCancelled(const std::string& name)
    {
        const std::optional<UiNode> box = WaitForWindow(kWaitCaption);
        ASSERT_TRUE(box) << MapText();
        const std::vector<std::uint32_t> before = BarPixels(*box);
        std::this_thread::sleep_for(kRunnerMoves);
        EXPECT_NE(BarPixels(*box), before) << "the waiting box stopped painting";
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
};

TEST_F(DatabaseWaitTest, AStalledServerKeepsTheWindowAnsweringAndIsCancelledOrGivenUp)
{
    tavrotest::StallingDatabasePeer silent(Manner::kSilent);
    tavrotest::StallingDatabasePeer trickling(Manner::kTrickling);
    Start();
    OpenDatabaseSettings();

    // A silent server: the box paints its running bar and 取消 ends it.
    PointAt(silent.Port());
    PressSetupOk();
    ExpectPaintingWaitCancelled("waiting");
    EXPECT_EQ(silent.Accepted(), 1);
    // Cancelled by the user: the form stays to mend.
    EXPECT_TRUE(Map().FindWindow(kSetupCaption)) << MapText();

    // A server that sends a byte every 2 s is given up within the limit.
    PointAt(trickling.Port());
    const Clock::time_point pressed = Clock::now();
    PressSetupOk();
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
// paints and 取消 ends it within a second, reporting nothing.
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
    EXPECT_TRUE(Map().FindWindow(kSetupCaption)) << MapText();

    // The same list loads from a server that answers, and the project is made.
    relay.HoldStatement("");
    Click(*list);
    ASSERT_TRUE(ClickText(database)) << MapText();
    PressSetupOk();
    const std::string title = "shop[" + (sites_.Path() / "shop").string() + "] - " + tavrotest::DesignerProcess::kTitle;
    ASSERT_TRUE(WaitForWindow(title, kStartLimit)) << MapText();
    ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CNDialogLoading"); })) << MapText();

    // The user actions that reach the project's database from elsewhere:
    // what stalls, the steps up to the wait, and the window left to close.
    const std::filesystem::path package = sites_.Path() / "news.exeqel";
    tavrotest::WriteEventPackage(package, kProjectPhp, {{L"news", tavrotest::NewsSource()}},
                                 tavrotest::PackagedEvent(L"getnews", L"GetNews", L'3'));
    const struct {
        const char* name;
        std::function<void()> stall;
        std::function<void()> reach;
        const char* left;
    } actions[] = {
        {"data-source-list", [&] { relay.HoldNewConnections(true); },
         [&] { ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText(); }, "数据源列表"},
        {"event-package-tables",
         [&] {
             relay.HoldNewConnections(false);
             relay.HoldStatement("CREATE TABLE");
         },
         [&] {
             ASSERT_TRUE(OpenMenu({"项目(P)", "页面脚本事件(E)"})) << MapText();
             const std::optional<UiNode> list = WaitForWindow("事件列表");
             ASSERT_TRUE(list) << MapText();
             const std::optional<UiNode> grid = WaitForNode([&](const UiNode& node) {
                 return node.className == "CGridViewWnd" && node.left >= list->left && node.right <= list->right;
             });
             ASSERT_TRUE(grid) << MapText();
             Click(*grid, 3);
             ASSERT_TRUE(ClickText("导入(M)")) << MapText();
             ASSERT_TRUE(WaitForWindow("打开")) << MapText();
             Retype("位置：", package.string());
             Key("Return");
         },
         "事件列表"},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        action.stall();
        action.reach();
        ExpectPaintingWaitCancelled(action.name);
        EXPECT_TRUE(WaitForWindow(action.left)) << MapText();
        Key("Escape");
        EXPECT_TRUE(WaitForGone(action.left));
    }
    EXPECT_EQ(relay.Held(), 2);

    // A new data source: its table, then the version stamp the SQL log
    // keeps in the database. A cancelled table leaves the dialog open and
    // silent; a cancelled stamp leaves the source made.
    ASSERT_TRUE(OpenMenu({"项目(P)", "数据源列表(T)"})) << MapText();
    ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
    ClickIn("数据源列表", "新建(N)");
    ASSERT_TRUE(WaitForWindow("新建数据源")) << MapText();
    RetypeIn("新建数据源", "名称：", "articles");
    RetypeIn("新建数据源", "别名：", "Articles");
    const std::optional<UiNode> fields = WaitForNode([&](const UiNode& node) {
        const std::optional<UiNode> editor = Map().FindWindow("新建数据源");
        return editor && node.className == "CGridViewWnd" && node.left >= editor->left && node.right <= editor->right;
    });
    ASSERT_TRUE(fields) << MapText();
    Click(*fields, 3);
    ASSERT_TRUE(ClickText("添加(A)")) << MapText();
    ASSERT_TRUE(WaitForWindow("数据源字段")) << MapText();
    RetypeIn("数据源字段", "名称：", "title");
    ClickIn("数据源字段", "确定");
    ASSERT_TRUE(WaitForGone("数据源字段")) << MapText();
    const struct {
        const char* name;
        const char* held;
    } steps[] = {{"new-source-table", "CREATE TABLE `articles`"}, {"version-stamp", "INSERT INTO `site_db_version`"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        relay.HoldStatement(step.held);
        const int heldBefore = relay.Held();
        ClickIn("新建数据源", "确定");
        ASSERT_TRUE(WaitForText("确定要新建数据源？")) << MapText();
        Key("Return");
        ExpectPaintingWaitCancelled(step.name);
        EXPECT_EQ(relay.Held(), heldBefore + 1);
    }
    EXPECT_TRUE(WaitForGone("新建数据源")) << MapText();
    EXPECT_EQ(server->QueryValue(os::FromUtf8(database), "SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                         "table_schema = DATABASE() AND table_name = 'articles'"),
              "1");
    ClickIn("数据源列表", "关闭");
    ASSERT_TRUE(WaitForGone("数据源列表")) << MapText();

    // A page binds the source as a list: the picker's query for the sample
    // rows, then the data viewer's 刷新数据(R), each waiting on a held SELECT.
    ASSERT_TRUE(OpenPage()) << MapText();
    ClickText("页面组件列表");
    ASSERT_TRUE(ClickText("页面组件列表", 3)) << MapText();
    ASSERT_TRUE(ClickText("列表数据(L)")) << MapText();
    ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
    const std::optional<UiNode> source = WaitForNode(
        [](const UiNode& node) { return node.item && node.text.rfind("articles", 0) == 0; });
    ASSERT_TRUE(source) << MapText();
    Click(*source);
    // The column's name cell; its check cell is the one left of it.
    std::optional<UiNode> column = WaitForSteady([](const UiMap& map) -> std::optional<UiNode> {
        const std::optional<UiNode> picker = map.FindWindow("数据源列表");
        std::optional<UiNode> cell;
        if (picker)
            for (const UiNode& node : map.Descendants(*picker))
                if (node.item && node.text == "title" && (!cell || node.left > cell->left))
                    cell = node;
        return cell;
    });
    ASSERT_TRUE(column) << MapText();
    column->right = column->left - 2;
    column->left -= kCheckCellWidth;
    Click(*column);
    relay.HoldStatement("SELECT");
    ClickIn("数据源列表", "确定");
    ASSERT_TRUE(WaitForText("确定要保存数据配置？")) << MapText();
    Key("Return");
    ExpectPaintingWaitCancelled("binding-rows");
    EXPECT_TRUE(Map().FindWindow("数据源列表")) << "a cancelled query keeps the picker open";
    relay.HoldStatement("");
    ClickIn("数据源列表", "确定");
    ASSERT_TRUE(WaitForText("确定要保存数据配置？")) << MapText();
    Key("Return");
    ASSERT_TRUE(WaitForGone("数据源列表")) << MapText();

    const std::optional<UiNode> bound = WaitForNode(
        [](const UiNode& node) { return node.item && node.text.find("列表数据") != std::string::npos; });
    ASSERT_TRUE(bound) << MapText();
    DoubleClick(*bound);
    ASSERT_TRUE(WaitForWindow("数据源列表")) << MapText();
    relay.HoldStatement("SELECT");
    ClickIn("数据源列表", "刷新数据(R)");
    ExpectPaintingWaitCancelled("data-preview");
    EXPECT_TRUE(Map().FindWindow("数据源列表")) << "a cancelled refresh keeps the viewer open";
    Key("Escape");
    EXPECT_TRUE(WaitForGone("数据源列表"));
}

}
