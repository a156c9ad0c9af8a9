/*
 * Checks how a push button turns presses, releases and pointer moves into clicks, hover state,
 * mouse capture and painted colours. A fixture puts one button on a parent that records notices;
 * tests send gestures at a point inside or outside the button, then read the button's state, the
 * parent's notices or a screen pixel. Pixels are read only after a pump, so that pending painting
 * is done.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <gtest/gtest.h>

#include <functional>

using tavrotest::NoticeParent;

namespace button_test {

using namespace os;

// In the parent's coordinates, 100 wide and 30 high. Inside() is therefore the exact centre, while
// Outside() is 50 right of and 30 below the button, at (170, 80) in the parent and still over it.
constexpr RECT kButtonRect{20, 20, 120, 50};

struct ButtonFixture {
    TestHarness harness;
    NoticeParent parent{{100, 100, 400, 300}};
    CUIImageTextButton button;

    ButtonFixture()
    {
        button.SetText(L"确定", 0, L"", kNoColor, 12);
        button.Create(&parent, kButtonRect, 5);
    }

    POINT Inside() const { return harness.ScreenPoint(button.m_hWnd, POINT{50, 15}); }
    POINT Outside() const { return harness.ScreenPoint(button.m_hWnd, POINT{150, 60}); }
    // Matches the sender as well as the message, so a click notice from another control would not
    // count.
    int Clicks() const
    {
        int clicks = 0;
        for (const auto& notice : parent.notices)
            clicks += notice.message == ToolkitMsg::ButtonClicked
                      && notice.lParam == reinterpret_cast<LPARAM>(&button);
        return clicks;
    }
};

// The shared button behaviour, through a real button: a click is a press and
// a release inside; the press captures the mouse until the release.
TEST(ButtonBehaviour, ClickOnlyOnReleaseInsideAfterAPressInside)
{
    struct Case {
        const char* name;
        std::function<void(ButtonFixture&)> gesture;
        int clicks;
    };
    const Case cases[] = {
        {"click inside", [](ButtonFixture& f) { f.harness.ClickAt(f.Inside()); }, 1},
        {"press inside, release outside", [](ButtonFixture& f) { f.harness.Drag(f.Inside(), f.Outside()); }, 0},
        {"press outside, release inside", [](ButtonFixture& f) { f.harness.Drag(f.Outside(), f.Inside()); }, 0},
        {"out and back in",
         [](ButtonFixture& f) {
             f.harness.Press(f.Inside());
             f.harness.MoveTo(f.Outside());
             // Leaving with the button held drops the hover but not the press, which is why coming
             // back and releasing still makes a click.
             EXPECT_TRUE(f.button.Behaviour().IsPressed());
             EXPECT_FALSE(f.button.Behaviour().IsHovered());
             f.harness.MoveTo(f.Inside());
             f.harness.Release(f.Inside());
         },
         1},
    };
    for (const Case& c : cases) {
        // A new button and parent for each gesture, so neither clicks nor a held press carry over.
        ButtonFixture f;
        c.gesture(f);
        f.harness.Pump();
        EXPECT_EQ(f.Clicks(), c.clicks) << c.name;
        // However the gesture ended, no press and no capture may be left behind, or later mouse
        // input would go to the wrong window.
        EXPECT_FALSE(f.button.Behaviour().IsPressed()) << c.name;
        EXPECT_EQ(f.harness.Capture(), nullptr) << c.name;
    }
}

TEST(ButtonBehaviour, PressCapturesAndHoverFollowsThePointer)
{
    ButtonFixture f;
    f.harness.MoveTo(f.Inside());
    EXPECT_TRUE(f.button.Behaviour().IsHovered());
    f.harness.Press(f.Inside());
    EXPECT_TRUE(f.button.Behaviour().IsPressed());
    EXPECT_EQ(f.harness.Capture(), f.button.m_hWnd);
    f.harness.Release(f.Inside());
    f.harness.MoveTo(f.Outside());
    EXPECT_FALSE(f.button.Behaviour().IsHovered());
}

TEST(ImageTextButton, ToggleFlipsBeforeTellingAndKeepsCheckedColoursUnderTheMouse)
{
    ButtonFixture f;
    f.button.SetToggle(true);
    f.harness.ClickAt(f.Inside());
    EXPECT_TRUE(f.button.IsChecked());
    EXPECT_EQ(f.Clicks(), 1);
    f.harness.Pump();
    // Checked: RGB(57,57,57) back even with the pointer on it.
    const POINT corner = f.harness.ScreenPoint(f.button.m_hWnd, POINT{3, 3});
    // The pointer is still on the button here, so this shows that the checked colour wins over the
    // hover colour. The mask drops the top byte and leaves the three colour channels.
    EXPECT_EQ(f.harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, 0x393939u);
    f.harness.ClickAt(f.Inside());
    EXPECT_FALSE(f.button.IsChecked());
    f.harness.Pump();
    // Hovered and not checked: the hover blue.
    EXPECT_EQ(f.harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, 0x3399FFu);
    // With the pointer gone and the toggle off, the plain white background must return.
    f.harness.MoveTo(f.Outside());
    f.harness.Pump();
    EXPECT_EQ(f.harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(ImageTextButton, DisabledButtonGetsNoClick)
{
    ButtonFixture f;
    f.button.Enable(false, true);
    f.harness.ClickAt(f.Inside());
    EXPECT_EQ(f.Clicks(), 0);
    f.harness.Pump();
    const POINT corner = f.harness.ScreenPoint(f.button.m_hWnd, POINT{3, 3});
    // The pointer rests on the button after the click, so the disabled colour must also win over
    // the hover colour.
    EXPECT_EQ(f.harness.ScreenPixel(corner.x, corner.y) & 0xFFFFFF, 0xE7E8ECu);
}

}
