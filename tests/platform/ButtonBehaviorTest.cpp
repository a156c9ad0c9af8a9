// The behaviour every button-like control shares, event by event: what
// each step does to hover, press and push, whether the look changed, and
// which step clicks.
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CWnd.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "platform/os/controls/ControlClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace button_behavior_test {

using namespace os;

// The test points fall on either side of this rectangle: 20,20 lies within 10..60 by 10..40, while
// 100,100 is past both its right and its bottom edge.
constexpr RECT kHit{10, 10, 60, 40};
constexpr POINT kInside{20, 20};
constexpr POINT kOutside{100, 100};

// Names ending in Out carry the point outside the hit area. OtherKey is the release of Enter, a
// key that must neither click nor let go of a held Space.
enum class Event { Move, MoveOut, Down, DownOut, Up, UpOut, Leave, CaptureTaken, SpaceDown, SpaceUp, EnterDown, OtherKey, FocusLost };

// After one event: hovered, pressed, pushed, look changed, clicked.
struct Step {
    // The table below fills these by position, so their order is the order of its columns. The
    // five flags share one type, and swapping two of them would still compile while changing what
    // every row expects.
    Event event;
    bool hovered;
    bool pressed;
    bool pushed;
    bool changed;
    bool clicked;
};

struct Sequence {
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters, digits and underscores, without spaces.
    std::string name;
    std::vector<Step> steps;
};

// A visible window with a real handle, needed because a press is checked against GetCapture. It
// forwards nothing to the behaviour: the test hands over each event itself.
class Window : public CWnd {
public:
    Window()
    {
        ControlClass::Ensure(L"BehaviorTest");
        CreateEx(0, L"BehaviorTest", L"", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr, 0);
    }
};

// Turns one table event into the call a control would make from its message handler, and passes
// back the outcome of that call.
CButtonBehavior::Outcome Apply(CButtonBehavior& behavior, HWND hwnd, HWND other, Event event)
{
    switch (event) {
    case Event::Move: return behavior.OnMouseMove(hwnd, kInside, kHit);
    case Event::MoveOut: return behavior.OnMouseMove(hwnd, kOutside, kHit);
    case Event::Down: return behavior.OnLButtonDown(hwnd, kInside, kHit);
    case Event::DownOut: return behavior.OnLButtonDown(hwnd, kOutside, kHit);
    case Event::Up: return behavior.OnLButtonUp(hwnd, kInside, kHit);
    case Event::UpOut: return behavior.OnLButtonUp(hwnd, kOutside, kHit);
    case Event::Leave: return behavior.OnMouseLeave();
    case Event::CaptureTaken:
        // The capture really moves before the behaviour is told, so the check after the step finds
        // the other window holding the mouse.
        SetCapture(other);
        return behavior.OnCaptureChanged(hwnd, other);
    case Event::SpaceDown: return behavior.OnKeyDown(VK_SPACE);
    case Event::SpaceUp: return behavior.OnKeyUp(VK_SPACE);
    case Event::EnterDown: return behavior.OnKeyDown(VK_RETURN);
    case Event::OtherKey: return behavior.OnKeyUp(VK_RETURN);
    case Event::FocusLost: return behavior.OnKillFocus();
    }
    // Each enumerator returns above; this line only gives the function a value on the path the
    // compiler still sees after the switch.
    return {};
}

class ButtonBehaviorSequence : public testing::TestWithParam<Sequence> {};

// One behaviour object lives through the whole sequence, so a row's expected state builds on the
// rows before it and the order of the steps matters.
TEST_P(ButtonBehaviorSequence, EachStepLeavesTheStateItShould)
{
    // Declared before the windows, so that it is destroyed after them.
    TestHarness harness;
    Window window;
    Window other;
    CButtonBehavior behavior;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        const CButtonBehavior::Outcome outcome = Apply(behavior, window.m_hWnd, other.m_hWnd, step.event);
        EXPECT_EQ(behavior.IsHovered(), step.hovered);
        EXPECT_EQ(behavior.IsPressed(), step.pressed);
        EXPECT_EQ(behavior.IsPushed(), step.pushed);
        EXPECT_EQ(outcome.changed, step.changed);
        EXPECT_EQ(outcome.clicked, step.clicked);
        // The window holds the mouse exactly while the button is pressed.
        EXPECT_EQ(GetCapture() == window.m_hWnd, step.pressed);
    }
    // In the sequence where the capture is taken, the other window may still hold the mouse at
    // this point; it is let go before the windows are destroyed.
    ReleaseCapture();
}

using E = Event;

// In these rows, pushed means either Space is held or the mouse is both pressed and over the
// button. In ReleaseOutsideIsNoClick, Down sets hover, press and push; MoveOut drops hover and
// push but keeps the press, so coming back could still click; UpOut ends the press without a
// click. An Up with no press before it can still report a change, because it brings the hover.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonBehaviorSequence,
    testing::Values(
        Sequence{"ClickInside",
                 {{E::Move, true, false, false, true, false},
                  {E::Down, true, true, true, true, false},
                  {E::Up, true, false, false, true, true}}},
        Sequence{"PressOutsideTheHitAreaIsNoPress",
                 {{E::DownOut, false, false, false, false, false},
                  {E::Up, true, false, false, true, false}}},
        Sequence{"ReleaseOutsideIsNoClick",
                 {{E::Down, true, true, true, true, false},
                  {E::MoveOut, false, true, false, true, false},
                  {E::UpOut, false, false, false, true, false}}},
        Sequence{"LeavingAndComingBackWhilePressedStillClicks",
                 {{E::Down, true, true, true, true, false},
                  {E::Leave, false, true, false, true, false},
                  {E::Move, true, true, true, true, false},
                  {E::Up, true, false, false, true, true}}},
        Sequence{"LosingTheCaptureEndsThePressWithoutAClick",
                 {{E::Down, true, true, true, true, false},
                  {E::CaptureTaken, true, false, false, true, false},
                  {E::Up, true, false, false, false, false}}},
        Sequence{"HoverComesAndGoes",
                 {{E::Move, true, false, false, true, false},
                  {E::Move, true, false, false, false, false},
                  {E::Leave, false, false, false, true, false},
                  {E::Leave, false, false, false, false, false}}},
        Sequence{"SpaceDownPushesAndSpaceUpClicks",
                 {{E::SpaceDown, false, false, true, true, false},
                  {E::OtherKey, false, false, true, false, false},
                  {E::SpaceUp, false, false, false, true, true},
                  {E::SpaceUp, false, false, false, false, false}}},
        Sequence{"EnterClicksAtOnce",
                 {{E::EnterDown, false, false, false, false, true},
                  {E::OtherKey, false, false, false, false, false}}},
        Sequence{"LosingTheFocusLetsSpaceGo",
                 {{E::SpaceDown, false, false, true, true, false},
                  {E::FocusLost, false, false, false, true, false},
                  {E::SpaceUp, false, false, false, false, false}}}),
    [](const testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// The focus mark shows while the focus came with Tab, not when a press or
// a closing dialog gave it; losing the focus takes it away.
TEST(ButtonBehaviorFocus, TheMarkShowsForFocusBroughtByTab)
{
    TestHarness harness;
    struct Case {
        const char* name;
        bool tabHeld;
    };
    for (const Case& c : {Case{"by Tab", true}, Case{"otherwise", false}}) {
        SCOPED_TRACE(c.name);
        CButtonBehavior behavior;
        // Tab has to be down at the moment the focus arrives, since that is when the behaviour
        // decides about the mark.
        if (c.tabHeld)
            harness.KeyDown(VK_TAB);
        EXPECT_EQ(behavior.OnSetFocus().changed, c.tabHeld);
        // Tab is released before the mark is read, so ShowsFocus must remember the decision and
        // not ask the keyboard again.
        if (c.tabHeld)
            harness.KeyUp(VK_TAB);
        EXPECT_EQ(behavior.ShowsFocus(), c.tabHeld);
        // No press is under way here, so the mark is the one thing that can change: without it,
        // losing the focus reports no change.
        EXPECT_EQ(behavior.OnKillFocus().changed, c.tabHeld);
        EXPECT_FALSE(behavior.ShowsFocus());
    }
}

// A button is a stop of a dialog's Tab walk and keeps Enter for itself;
// Escape still goes to the dialog.
TEST(ButtonBehaviorFocus, TheDialogCodeKeepsEnterOnly)
{
    EXPECT_NE(CButtonBehavior::DialogCode(WPARAM(VK_TAB)), 0);
    // The answer is a set of flags, so the wish for all keys is tested as a bit and other flags
    // may stand beside it.
    EXPECT_NE(CButtonBehavior::DialogCode(WPARAM(VK_RETURN)) & DLGC_WANTALLKEYS, 0);
    EXPECT_EQ(CButtonBehavior::DialogCode(WPARAM(VK_ESCAPE)) & DLGC_WANTALLKEYS, 0);
}

}
