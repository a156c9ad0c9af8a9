// Reaching a database server that stalls, through X input on the running
// designer: the connection runs behind a waiting box that keeps painting
// and answers clicks, 取消 ends the wait within a second, and a server that
// dribbles its greeting is given up within the limit with a clear message.
#include "support/DesignerOnX.h"
#include "support/StallingDatabasePeer.h"

#include <chrono>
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
constexpr std::size_t kLongestAddress = 16;  // "127.0.0.1:65535"
const char kSetupCaption[] = "数据源配置";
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

    void PointAt(const tavrotest::StallingDatabasePeer& peer)
    {
        const std::optional<UiNode> server = WaitForSteady(
            [](const UiMap& map) { return FieldFor(map, "1、请填写服务器名称(E)："); });
        ASSERT_TRUE(server) << MapText();
        Click(*server);
        Key("End");
        for (std::size_t i = 0; i < kLongestAddress; ++i)
            Key("BackSpace");
        Type("127.0.0.1:" + std::to_string(peer.Port()));
    }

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
    PointAt(silent);
    PressSetupOk();
    const std::optional<UiNode> box = WaitForWindow(kWaitCaption);
    ASSERT_TRUE(box) << MapText();
    const std::vector<std::uint32_t> before = BarPixels(*box);
    std::this_thread::sleep_for(kRunnerMoves);
    EXPECT_NE(BarPixels(*box), before) << "the waiting box stopped painting";
    Screenshot("waiting");
    const std::optional<UiNode> cancel = WaitForNode([&](const UiNode& node) {
        return node.item && node.text == "取消" && node.left >= box->left && node.right <= box->right;
    });
    ASSERT_TRUE(cancel) << MapText();
    const Clock::time_point cancelled = Clock::now();
    Click(*cancel);
    EXPECT_TRUE(WaitForGone(kWaitCaption, kWaitBound));
    EXPECT_LT(Clock::now() - cancelled, kCancelBound);
    EXPECT_EQ(silent.Accepted(), 1);
    // Cancelled by the user: nothing to tell, the form stays to mend.
    EXPECT_FALSE(Map().FindClass("CUIAlert")) << MapText();
    EXPECT_TRUE(Map().FindWindow(kSetupCaption)) << MapText();

    // A server that sends a byte every 2 s is given up within the limit.
    PointAt(trickling);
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

}
