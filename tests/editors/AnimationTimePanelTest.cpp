// The animation time line in a 600-pixel window, driven with the mouse as
// a user does: keyframes made by a click or the popup, dragged off the end,
// the playhead from the preview's progress, positioning past the last
// keyframe, and the ruler's labels on a narrow track.
#include "canvas/animation/CAnimationRun.h"
#include "editors/animation/CAnimationTimePanel.h"
#include "QuietEventDialogHost.h"
#include "editors/dynamic/EventDialogServices.h"
#include "model/animation/CAnimationData.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigStore.h"
#include "store/CStoreServices.h"
#include "support/ScriptedPrompts.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace animation_time_panel_test {

// Drives the time line with simulated mouse input and window messages, and observes it through the
// animation data it edits in place, the recorded callbacks and the panel's own accessors. Test
// points are given as fractions of the track and converted to client pixels. Popup commands are
// imitated by a right click followed by the query and execute messages, because the test's host
// only counts menu requests. The fixture opens a 600-pixel panel, which one test replaces with a
// narrower one.
constexpr os::UINT kQuery = CUIMenuOwner::kQueryMessage;
constexpr os::UINT kExecute = CUIMenuOwner::kExecuteMessage;

class TopWindow : public os::CWnd {
public:
    explicit TopWindow(const os::RECT& rect)
    {
        // The class has to be registered before CreateEx can use its name.
        CUIBaseWnd::RegisterWndClass(L"TimePanelTestTop");
        CreateEx(0, L"TimePanelTestTop", L"top", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN, rect, nullptr, 0);
    }
    ~TopWindow() override
    {
        // Skipped if the window is already gone.
        if (m_hWnd)
            DestroyWindow();
    }
};

class AnimationTimePanelTest : public testing::Test {
protected:
    AnimationTimePanelTest()
    {
        // This configuration is shared beyond the fixture, so it is set here explicitly and the
        // destructor puts the defaults back for later tests.
        StoreServices().GetConfig().clickCreatesFrame = 1;
        animation_.duration = 2.0f;
        animation_.iterationCount = -1;
        animation_.timing = L"ease";
        panel_.SetKeyFrameCallback([this](KeyFrames* keyframe, int code) { codes_.push_back({keyframe, code}); });
        panel_.SetScrubCallback([this](float fraction) { scrubs_.push_back(fraction); });
        Open(600);
    }
    ~AnimationTimePanelTest() override
    {
        StoreServices().GetConfig() = CConfigStore();
    }

    // The assertion needs a void function, and its failure leaves only Open; a calling test or
    // constructor would carry on.
    void Open(int width)
    {
        const os::RECT rect{0, 0, width, 235};
        ASSERT_TRUE(panel_.Create(&top_, rect, CAnimationTimePanel::kDefaultId));
        // Passes the address of animation_, so keyframes made in the panel appear directly in the
        // fixture's data.
        panel_.ShowAnimationInfo(&animation_, L"onhover", true);
        harness_.Pump();
    }
    // The client point at fraction f of the track, in the middle of its height.
    os::POINT At(float f) const
    {
        // Adding 0.5 rounds to the nearest pixel: on a 150-pixel track, fraction 0.25 gives 37.5
        // and lands 38 pixels from the left edge.
        const os::RECT& t = panel_.Track();
        return {t.left + int(float(t.right - t.left) * f + 0.5f), (t.top + t.bottom) / 2};
    }
    void ClickAt(float f) { harness_.Click(panel_.m_hWnd, At(f)); }
    // A command the panel reports as disabled is silently not executed, so a test notices it only
    // by the missing effect.
    void Command(int command, os::POINT at)
    {
        harness_.MoveTo(panel_.m_hWnd, at);
        harness_.Click(panel_.m_hWnd, at, os::MouseButton::Right);
        CUIMenuItemState state;
        // The panel fills the local state through this pointer, which works because SendMessage
        // returns only after handling.
        panel_.SendMessage(kQuery, os::WPARAM(command), os::LPARAM(&state));
        if (state.enabled)
            panel_.SendMessage(kExecute, os::WPARAM(command), 0);
    }

    os::TestHarness harness_;
    TopWindow top_{os::RECT{0, 0, 800, 400}};
    CAnimationData animation_;
    // Declared after the top window and the animation, so it is destroyed before its parent and
    // the data it shows.
    CAnimationTimePanel panel_;
    std::vector<std::pair<KeyFrames*, int>> codes_;
    std::vector<float> scrubs_;
    // Counts the time line's popups it is asked for.
    struct MenuHost : tavrotest::QuietEventDialogHost {
        void ShowAnimationTimeMenu(os::CWnd*, os::POINT) override { ++menus; }
        int menus = 0;
    } host_;
};

TEST_F(AnimationTimePanelTest, AClickCreatesAKeyframeAtItsPercentOnceAndOnlyWhenClicksCreate)
{
    EXPECT_EQ(panel_.Labels(), (std::vector<std::wstring>{L"播放时间：2.0s", L"播放次数：infinte", L"播放方式：ease"}));
    ClickAt(0.25f);
    ASSERT_EQ(animation_.keyframes.size(), 1u);
    EXPECT_EQ(animation_.keyframes.front().text, L"25%");
    // The click falls on a whole pixel, so the stored position may differ slightly from the
    // fraction, while the text is the rounded percent.
    EXPECT_NEAR(animation_.keyframes.front().position, 0.25f, 0.005f);
    ASSERT_EQ(codes_.size(), 1u);
    // The callback must receive the address of the stored element itself, not of a copy.
    EXPECT_EQ(codes_[0], std::make_pair(&animation_.keyframes.front(), int(CAnimationTimePanel::kCreated)));
    harness_.MoveTo(panel_.m_hWnd, At(0.5f));  // away from the new marker
    harness_.Pump();
    // One pixel off the marker's centre still counts as the marker, so no second keyframe may
    // appear.
    const os::POINT beside{At(0.25f).x + 1, At(0.25f).y};
    harness_.Click(panel_.m_hWnd, beside);
    EXPECT_EQ(animation_.keyframes.size(), 1u);

    // Changed while the panel is open; the next click must already obey it, whereas the popup
    // command still creates.
    StoreServices().GetConfig().clickCreatesFrame = 0;
    ClickAt(0.6f);
    EXPECT_EQ(animation_.keyframes.size(), 1u);
    Command(kCmdAnimationNew, At(0.6f));
    ASSERT_EQ(animation_.keyframes.size(), 2u);
    EXPECT_EQ(animation_.keyframes.back().text, L"60%");
    // Only the right click inside Command may ask for a popup; the left clicks before it must not.
    EXPECT_EQ(host_.menus, 1);
}

TEST_F(AnimationTimePanelTest, AKeyframeDraggedPastTheEndIsAnnouncedThenDeleted)
{
    ClickAt(0.5f);
    ASSERT_EQ(animation_.keyframes.size(), 1u);
    harness_.Advance(os::GetDoubleClickTime() + 1);  // a press, not a double click
    harness_.Pump();
    // Drops the creation notice, so the first entry below belongs to the drag.
    codes_.clear();
    const os::POINT from = harness_.ScreenPoint(panel_.m_hWnd, At(0.5f));
    // In the 600-pixel window, x = 595 lies beyond the right end of the track.
    const os::POINT to = harness_.ScreenPoint(panel_.m_hWnd, os::POINT{595, At(0.5f).y});
    harness_.MoveTo(from);
    harness_.Drag(from, to, 6);
    EXPECT_TRUE(animation_.keyframes.empty());
    ASSERT_GE(codes_.size(), 2u);
    EXPECT_EQ(codes_.front().second, CAnimationTimePanel::kAboutToChange);
    // The pointer is null because the keyframe no longer exists when deletion is announced.
    EXPECT_EQ(codes_.back(), std::make_pair(static_cast<KeyFrames*>(nullptr), int(CAnimationTimePanel::kDeleted)));
}

TEST_F(AnimationTimePanelTest, ProgressMovesThePlayheadToAtMostTheTrackEndAndZeroHidesIt)
{
    struct Case {
        float value;
        float fraction;
    };
    // Progress of 1.3 is held at the track's end.
    for (const Case c : {Case{0.5f, 0.5f}, {1.3f, 1.0f}}) {
        panel_.SendMessage(CAnimationRun::kProgressMessage, 1, os::LPARAM(CAnimationRun::ProgressBits(c.value)));
        EXPECT_TRUE(panel_.PlayheadShown());
        // The playhead position is truncated, unlike the rounding in At: on a 150-pixel track 0.25
        // would give 37, not 38.
        EXPECT_EQ(panel_.PlayheadX(), int(float(panel_.Track().right - panel_.Track().left) * c.fraction) +
                                          panel_.Track().left);
    }
    panel_.SendMessage(CAnimationRun::kProgressMessage, 0, 0);
    EXPECT_FALSE(panel_.PlayheadShown());
}

TEST_F(AnimationTimePanelTest, PositioningPastTheLastKeyframeSaysThereIsNothingAndDoesNotScrub)
{
    ClickAt(0.4f);
    tavrotest::ScriptedPrompts prompts;
    // The only keyframe is at 40%, so 80% lies past the last one and prompts, while 20% lies
    // before it and scrubs.
    Command(kCmdAnimationLocate, At(0.8f));
    EXPECT_EQ(prompts.Texts(), std::vector<std::wstring>{L"当前位置没有动画！"});
    EXPECT_TRUE(scrubs_.empty());
    Command(kCmdAnimationLocate, At(0.2f));
    ASSERT_EQ(scrubs_.size(), 1u);
    EXPECT_NEAR(scrubs_[0], 0.2f, 0.01f);
}

TEST_F(AnimationTimePanelTest, ANarrowTrackLabelsOnlyItsEnds)
{
    // One label per tenth, both ends included.
    EXPECT_EQ(panel_.RulerLabels().size(), 11u);
    // The same panel object is created again, so its first window must be destroyed beforehand.
    panel_.DestroyWindow();
    Open(200);  // track 150 pixels: a tenth is 15
    EXPECT_EQ(panel_.RulerLabels(), (std::vector<std::wstring>{L"0%", L"100%"}));
}

}
