/*
 * Feeds mouse and keyboard input into a simulated window system and checks which window receives
 * which messages, with what coordinates and when. Each test creates its TestHarness before its
 * windows, so the harness outlives them, then drives input through it and reads back what each
 * RecordingWindow stored. Time passes through Advance, which lets timers, hover, double clicks and
 * drag refreshes be checked to the millisecond. Clear drops the messages recorded so far, so that
 * later counts cover one step alone.
 */
#include "RecordingWindow.h"

#include "platform/os/TestHarness.h"

#include <gtest/gtest.h>

using tavrotest::RecordingWindow;

namespace window_input_test {

using namespace os;

constexpr UINT kLabelClicked = 0x143D;

// A parent popup with two child controls that report a click to the parent
// with their own address in lParam, as the toolkit's controls do.
struct TwoControls {
    // Declared before the controls and therefore destroyed after them, so the children go first.
    RecordingWindow parent;
    RecordingWindow first;
    RecordingWindow second;

    TwoControls()
    {
        parent.CreatePopup({100, 100, 500, 400});
        first.CreateChild(parent.m_hWnd, {10, 10, 110, 40}, 101, L"first");
        second.CreateChild(parent.m_hWnd, {10, 60, 110, 90}, 102, L"second");
        for (RecordingWindow* control : {&first, &second}) {
            // The hook captures the address of a member, so a TwoControls must stay where it was
            // built; a copy would carry hooks that still point into the first object.
            control->hook = [control](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (message == WM_LBUTTONUP)
                    ::os::SendMessage(GetParent(control->m_hWnd), kLabelClicked, 0,
                                      reinterpret_cast<LPARAM>(control));
                // An empty result means the hook has not answered the message itself, so a control
                // only adds the notification to its usual handling.
                return std::nullopt;
            };
        }
    }
};

TEST(WindowInput, ClickReachesTheControlWhichNotifiesItsParent)
{
    TestHarness harness;
    TwoControls ui;
    // Id 102 is the second control, and the point is in that control's client coordinates, which
    // is why (5, 7) comes back unchanged in lParam.
    harness.Click(harness.FindById(ui.parent.m_hWnd, 102), POINT{5, 7});

    ASSERT_EQ(ui.second.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(ui.second.Only(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(5, 7));
    EXPECT_EQ(ui.first.Count(WM_LBUTTONDOWN), 0);
    auto notes = ui.parent.Only(kLabelClicked);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].lParam, reinterpret_cast<LPARAM>(&ui.second));
    // The parent learns of the click only through the control's own notification; the button press
    // itself is not passed up.
    EXPECT_EQ(ui.parent.Count(WM_LBUTTONDOWN), 0);

    harness.Click(harness.FindByCaption(L"/first"));
    EXPECT_EQ(ui.parent.Only(kLabelClicked).back().lParam, reinterpret_cast<LPARAM>(&ui.first));
}

// Moves the loop has not taken yet become one move to the latest point; a
// press or release between them keeps its place and its own point.
TEST(WindowInput, MovesWaitingTogetherBecomeOneMoveToTheLatestPoint)
{
    struct Step {
        InputKind kind;
        POINT screen;
    };
    struct Received {
        UINT message;
        POINT client;
        bool operator==(const Received& other) const
        {
            return message == other.message && client == other.client;
        }
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Received> expected;
    };
    // Steps are in screen coordinates and expectations in client ones. The window's corner is at
    // (100, 100), so a last move to (130, 120) is expected as (30, 20). In the second case the
    // seven steps shrink to five messages, because only neighbouring moves join and the press and
    // release separate the groups.
    const Case cases[] = {
        {"three moves",
         {{InputKind::MouseMove, {110, 110}}, {InputKind::MouseMove, {120, 115}}, {InputKind::MouseMove, {130, 120}}},
         {{WM_MOUSEMOVE, {30, 20}}}},
        {"moves around a press and a release",
         {{InputKind::MouseMove, {110, 110}},
          {InputKind::MouseMove, {111, 111}},
          {InputKind::MouseDown, {111, 111}},
          {InputKind::MouseMove, {150, 140}},
          {InputKind::MouseMove, {160, 150}},
          {InputKind::MouseUp, {160, 150}},
          {InputKind::MouseMove, {170, 150}}},
         {{WM_MOUSEMOVE, {11, 11}},
          {WM_LBUTTONDOWN, {11, 11}},
          {WM_MOUSEMOVE, {60, 50}},
          {WM_LBUTTONUP, {60, 50}},
          {WM_MOUSEMOVE, {70, 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHarness harness;
        RecordingWindow window;
        window.CreatePopup({100, 100, 500, 400});
        harness.Pump();
        window.Clear();
        // All steps are injected before a single Pump. Pumping after each one would let the loop
        // take every move by itself and nothing would be joined.
        for (const Step& step : c.steps) {
            InputEvent event;
            event.kind = step.kind;
            event.pt = step.screen;
            harness.System().Inject(event);
        }
        harness.Pump();
        std::vector<Received> received;
        // Other messages that the input brings along are left out, so the comparison covers just
        // moves, presses and releases in their order of arrival.
        for (const auto& message : window.received)
            if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
                received.push_back({message.message, {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)}});
        EXPECT_TRUE(received == c.expected) << received.size() << " messages";
    }
}

// On a display refreshing every 16 ms the loop takes a dragging mouse's moves
// at most once per refresh: moves arriving sooner wait and join into one
// move to the latest point, a release behind a waiting move lets it through
// at once, and a pointer with no button held is followed move by move.
TEST(WindowInput, DragMovesAreTakenOncePerDisplayRefresh)
{
    constexpr std::uint64_t kRefreshMs = 16;
    TestHarness harness;
    harness.Driver().SetRefreshInterval(kRefreshMs);
    RecordingWindow window;
    window.CreatePopup({100, 100, 500, 400});
    harness.Pump();
    // Pumps after every event, so a move that is not delivered is being held back by the refresh
    // interval and not merely by an idle loop.
    auto send = [&](InputKind kind, POINT screen) {
        InputEvent event;
        event.kind = kind;
        event.pt = screen;
        harness.System().Inject(event);
        harness.Pump();
    };
    // The point (-1, -1) stands for no move at all, and no expected point here equals it.
    auto lastMove = [&] {
        const std::vector<tavrotest::Received> moves = window.Only(WM_MOUSEMOVE);
        return moves.empty() ? POINT{-1, -1} : POINT{GET_X_LPARAM(moves.back().lParam), GET_Y_LPARAM(moves.back().lParam)};
    };
    window.Clear();

    send(InputKind::MouseDown, {110, 110});
    send(InputKind::MouseMove, {120, 110});
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 1) << "the first move of a drag is taken at once";
    // Counting from the first move at 0 ms, the next two arrive at 5 ms. Advancing 16 - 6 = 10
    // reaches 15 ms, where they still wait, and 1 ms more reaches the refresh at 16 ms.
    harness.Advance(5);
    send(InputKind::MouseMove, {130, 110});
    send(InputKind::MouseMove, {140, 110});
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 1) << "moves within the refresh wait";
    harness.Advance(kRefreshMs - 6);
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 1);
    harness.Advance(1);
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 2) << "the waiting move is taken at the refresh";
    // Only the later of the two waiting moves survives: screen (140, 110) less the corner (100,
    // 100) gives (40, 10).
    EXPECT_EQ(lastMove(), (POINT{40, 10}));

    // 3 ms after the last refresh the new move has to wait, so the third move counted below can
    // only have been let through by the release.
    harness.Advance(3);
    send(InputKind::MouseMove, {150, 120});
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 2);
    send(InputKind::MouseUp, {150, 120});
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 3) << "a release lets the move before it through";
    EXPECT_EQ(window.Count(WM_LBUTTONUP), 1);
    EXPECT_EQ(lastMove(), (POINT{50, 20}));

    // The clock has not advanced since the previous move was delivered, so this one would have to
    // wait if a button were still held.
    send(InputKind::MouseMove, {160, 120});
    EXPECT_EQ(window.Count(WM_MOUSEMOVE), 4) << "with no button held every move is taken at once";
}

TEST(WindowInput, DisabledControlAndItsParentGetNoInput)
{
    TestHarness harness;
    TwoControls ui;
    ui.second.EnableWindow(false);
    // Cleared after disabling, so that messages caused by the change of state do not count as
    // input.
    ui.second.Clear();
    ui.parent.Clear();
    // Focus is requested for the disabled control so that the key press would have somewhere to go
    // if disabling did not block it.
    SetFocus(ui.second.m_hWnd);

    harness.Click(ui.second.m_hWnd);
    harness.PressKey('A', L'a');

    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR, WM_KEYDOWN, WM_CHAR})
        EXPECT_EQ(ui.second.Count(message), 0) << std::hex << message;
    EXPECT_TRUE(ui.parent.Only(kLabelClicked).empty());
    EXPECT_EQ(ui.parent.Count(WM_LBUTTONDOWN), 0);

    // The same click works once the control is enabled again, which shows that the silence above
    // came from the disabled state and not from a misplaced click.
    ui.second.EnableWindow(true);
    harness.Click(ui.second.m_hWnd);
    EXPECT_EQ(ui.second.Count(WM_LBUTTONDOWN), 1);
}

TEST(WindowInput, DoubleClicksFollowTheClassBitTimeAndDistance)
{
    TestHarness harness;
    RecordingWindow withBit;
    RecordingWindow without;
    withBit.CreatePopup({0, 0, 100, 100});
    // This window is of another class, one whose windows get a second plain press in place of a
    // double click.
    without.CreatePopup({200, 0, 300, 100}, 0, nullptr, L"RecordingPlain");

    harness.DoubleClick(withBit.m_hWnd);
    // The second press arrives as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN, while both releases
    // stay ordinary: one press, one double click, two releases.
    EXPECT_EQ(withBit.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(withBit.Count(WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(withBit.Count(WM_LBUTTONUP), 2);

    withBit.Clear();
    harness.Click(withBit.m_hWnd);
    // One millisecond past the limit is enough to make the second click a fresh press.
    harness.Advance(GetDoubleClickTime() + 1);
    harness.Click(withBit.m_hWnd);
    EXPECT_EQ(withBit.Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(withBit.Count(WM_LBUTTONDBLCLK), 0);

    withBit.Clear();
    // The long pause keeps the click before it from pairing with the next one, so only the 20
    // pixels between the two clicks below decide the result.
    harness.Advance(1000);
    harness.Click(withBit.m_hWnd, POINT{10, 10});
    harness.Click(withBit.m_hWnd, POINT{30, 10});
    EXPECT_EQ(withBit.Count(WM_LBUTTONDBLCLK), 0);

    harness.DoubleClick(without.m_hWnd);
    EXPECT_EQ(without.Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(without.Count(WM_LBUTTONDBLCLK), 0);
}

TEST(WindowInput, TimersRunOnTheVirtualClock)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 50, 50});
    w.SetTimer(1, 5);
    w.SetTimer(125, 1000);

    // Timer 1 is due at 5, 10 and 15 ms. Advancing 4 and then 1 gives the first tick, and a
    // further 10 gives two more, three in all.
    harness.Advance(4);
    EXPECT_EQ(w.Count(WM_TIMER), 0);
    harness.Advance(1);
    ASSERT_EQ(w.Count(WM_TIMER), 1);
    EXPECT_EQ(w.Only(WM_TIMER)[0].wParam, 1u);
    harness.Advance(10);
    EXPECT_EQ(w.Count(WM_TIMER), 3);

    w.SetTimer(1, 20);  // replaces the running timer 1
    // The new period counts from the moment of replacement at 15 ms, so the tick comes at 35 ms.
    // Nothing arrives at 34 ms, which also shows that the old 5 ms period is gone.
    harness.Advance(19);
    EXPECT_EQ(w.Count(WM_TIMER), 3);
    harness.Advance(1);
    EXPECT_EQ(w.Count(WM_TIMER), 4);

    w.KillTimer(1);
    w.Clear();
    // The clock goes from 35 to 1035 ms, passing 1000 once. Timer 125 therefore ticks a single
    // time, unaffected by replacing and killing timer 1.
    harness.Advance(1000);
    auto ticks = w.Only(WM_TIMER);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].wParam, 125u);
}

TEST(WindowInput, HoverAfterOneMillisecondOnceAndLeaveOntoAChild)
{
    TestHarness harness;
    RecordingWindow parent;
    RecordingWindow child;
    parent.CreatePopup({0, 0, 300, 300});
    child.CreateChild(parent.m_hWnd, {200, 200, 250, 250}, 7);
    // Every move over the parent asks for tracking anew, with a hover time of 1 ms. Once the hover
    // has been reported, nothing more comes until another move asks again, which is why 50 ms of
    // rest adds none.
    parent.hook = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MOUSEMOVE) {
            TRACKMOUSEEVENT track{TME_HOVER | TME_LEAVE, parent.m_hWnd, 1};
            TrackMouseEvent(&track);
        }
        return std::nullopt;
    };

    harness.MoveTo(parent.m_hWnd, POINT{20, 30});
    EXPECT_EQ(parent.Count(WM_MOUSEHOVER), 0);
    harness.Advance(1);
    ASSERT_EQ(parent.Count(WM_MOUSEHOVER), 1);
    EXPECT_EQ(parent.Only(WM_MOUSEHOVER)[0].lParam, MAKELPARAM(20, 30));
    harness.Advance(50);
    EXPECT_EQ(parent.Count(WM_MOUSEHOVER), 1);

    // Moving onto a child counts as leaving the parent, although the child lies inside it. The
    // move goes to the child, so the parent's hook does not start a new hover.
    harness.MoveTo(child.m_hWnd);
    EXPECT_EQ(parent.Count(WM_MOUSELEAVE), 1);
    harness.Advance(50);
    EXPECT_EQ(parent.Count(WM_MOUSEHOVER), 1);
}

TEST(WindowInput, CaptureKeepsTheMouseAndFocusChangesAreReported)
{
    TestHarness harness;
    RecordingWindow main;
    RecordingWindow popup;
    main.CreatePopup({0, 0, 400, 400});
    popup.CreatePopup({500, 0, 600, 100}, WS_EX_TOOLWINDOW, main.m_hWnd);

    popup.SetFocus();
    EXPECT_EQ(harness.Focus(), popup.m_hWnd);
    // Clicking the other window takes focus away from the popup and makes the clicked window
    // active.
    harness.Click(main.m_hWnd);
    EXPECT_EQ(popup.Count(WM_KILLFOCUS), 1);
    EXPECT_EQ(harness.Active(), main.m_hWnd);

    popup.SetCapture();
    main.Clear();
    popup.Clear();
    harness.MoveTo(main.m_hWnd, POINT{5, 5});
    ASSERT_EQ(popup.Count(WM_MOUSEMOVE), 1);
    // Captured moves are given in the capturing window's client coordinates. The popup's left edge
    // is at 500, so screen x 5 becomes -495, which readers must take as a signed 16-bit value.
    EXPECT_EQ(popup.Only(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(5 - 500, 5));
    EXPECT_EQ(main.Count(WM_MOUSEMOVE), 0);
    ReleaseCapture();
    EXPECT_EQ(popup.Count(WM_CAPTURECHANGED), 1);
    EXPECT_EQ(harness.Capture(), nullptr);
}

TEST(WindowInput, KeysTranslateToCharactersAndKeyStateFollows)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 100, 100});
    w.SetFocus();

    harness.Type(L"a中");
    harness.PressKey(VK_BACK);
    harness.PressKey(VK_RETURN);
    harness.KeyDown(VK_CONTROL);
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    // No character is passed for this key: with Control held, A must translate to the control
    // character 1.
    harness.PressKey('A');
    harness.KeyUp(VK_CONTROL);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    std::vector<WPARAM> chars;
    for (const auto& r : w.Only(WM_CHAR))
        chars.push_back(r.wParam);
    // Backspace and Return also produce characters, 8 and 13, while pressing Control alone adds
    // none.
    EXPECT_EQ(chars, (std::vector<WPARAM>{L'a', L'中', 8, 13, 1}));
}

TEST(WindowInput, ClassCursorIsAppliedOnMoveAndCanBeChanged)
{
    TestHarness harness;
    RecordingWindow a;
    RecordingWindow b;
    a.CreatePopup({0, 0, 100, 100});
    b.CreatePopup({200, 0, 300, 100}, 0, nullptr, L"RecordingPlain");
    // The cursor belongs to the window class. The two windows are of different classes, so each
    // keeps its own cursor when the other's is changed.
    SetClassLongPtr(a.m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursor(IDC_HAND)));

    harness.MoveTo(a.m_hWnd);
    EXPECT_EQ(harness.Cursor(), LoadCursor(IDC_HAND));
    HCURSOR grab = LoadProgramCursor(159);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->hotSpot, (POINT{16, 9}));
    SetClassLongPtr(b.m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(grab));
    harness.MoveTo(b.m_hWnd);
    EXPECT_EQ(harness.Cursor(), grab);
    harness.MoveTo(a.m_hWnd);
    EXPECT_EQ(harness.Cursor(), LoadCursor(IDC_HAND));
}

TEST(WindowInput, CaptionDragMovesTheWindowWithMoveMessages)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({100, 100, 300, 200});
    w.hook = [&](UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // A press in the top 30 client rows is turned into a caption press. Posting it lets the
        // button handler return before the window starts to move. The drag begins at client y 110
        // - 100 = 10, inside that strip.
        if (message == WM_LBUTTONDOWN && GET_Y_LPARAM(lParam) < 30)
            w.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return std::nullopt;
    };
    harness.Drag({150, 110}, {250, 160});
    // The pointer travels (100, 50), and the window shifts by the same amount with its 200 by 100
    // size unchanged.
    EXPECT_EQ(w.GetWindowRect(), (RECT{200, 150, 400, 250}));
    EXPECT_GE(w.Count(WM_MOVE), 1);
    EXPECT_EQ(w.Only(WM_MOVE).back().lParam, MAKELPARAM(200, 150));
    EXPECT_FALSE(harness.System().InMoveLoop());
}

}
