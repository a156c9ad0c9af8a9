/*
 * Checks how windows relate to each other and to the screen: ownership and destruction, the order
 * in which messages are seen, painting, window states, focus and the end of the message loop.
 * Tests build small trees of RecordingWindow objects on a TestHarness, act through the window
 * functions and compare handles, rectangles and recorded messages. Screen size and task bar come
 * from the simulated system, so expected rectangles are exact. One test goes without a harness and
 * asks for a driver directly, with the settings taken from environment variables.
 */
#include "RecordingWindow.h"

#include "platform/os/CDialogEx.h"
#include "platform/os/HeadlessDriver.h"
#include "platform/os/TestHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using tavrotest::RecordingWindow;

namespace window_tree_test {

using namespace os;

TEST(WindowTree, PopupWithAChildParentIsOwnedByTheTopLevelAndDiesWithIt)
{
    TestHarness harness;
    RecordingWindow main;
    RecordingWindow pane;
    RecordingWindow popup;
    main.CreatePopup({0, 0, 400, 300});
    pane.CreateChild(main.m_hWnd, {10, 10, 200, 200}, 3);
    // The parent given here is a child window, which cannot own a popup, so ownership moves up to
    // its top-level window.
    popup.CreatePopup({50, 50, 100, 100}, 0, pane.m_hWnd);

    EXPECT_EQ(GetWindow(popup.m_hWnd, GW_OWNER), main.m_hWnd);
    EXPECT_EQ(GetParent(popup.m_hWnd), main.m_hWnd);
    EXPECT_EQ(GetParent(pane.m_hWnd), main.m_hWnd);
    EXPECT_EQ(GetAncestor(pane.m_hWnd, GA_ROOT), main.m_hWnd);
    EXPECT_EQ(GetDlgItem(main.m_hWnd, 3), pane.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(pane.m_hWnd), &pane);
    EXPECT_EQ(GetWindow(main.m_hWnd, GW_CHILD), pane.m_hWnd);

    // Focus is put on the popup so that destroying its owner must also take the focus away, seen
    // as one WM_KILLFOCUS and an empty focus afterwards.
    popup.SetFocus();
    // Copied beforehand, so the check after destruction does not depend on what the object's own
    // handle holds by then.
    HWND popupHandle = popup.m_hWnd;
    main.DestroyWindow();
    EXPECT_FALSE(IsWindow(popupHandle));
    EXPECT_EQ(popup.Count(WM_KILLFOCUS), 1);
    EXPECT_EQ(popup.Count(WM_DESTROY), 1);
    EXPECT_EQ(pane.Count(WM_DESTROY), 1);
    EXPECT_EQ(harness.Focus(), nullptr);
}

// A replacement for a window's procedure. A window procedure is a plain function with no object of
// its own, so the procedure to chain to and the count are static, which allows one hooked window
// at a time.
struct ProcChain {
    static inline WNDPROC previous = nullptr;
    static inline int seen = 0;
    static LRESULT Hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MOVE)
            ++seen;
        // Passing every message on is what keeps the window working; without it the
        // RecordingWindow would not record the move.
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    }
};

TEST(WindowTree, ReplacedProcedureSeesMessagesFirstAndChainsOn)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 100, 100});
    // The counter is static and keeps its value between runs in one process, so it starts from
    // zero here.
    ProcChain::seen = 0;
    ProcChain::previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(w.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProcChain::Hook)));
    w.Clear();
    // The zero width and height are ignored because of SWP_NOSIZE; only the position changes,
    // giving one move message.
    SetWindowPos(w.m_hWnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ProcChain::seen, 1);
    EXPECT_EQ(w.Count(WM_MOVE), 1);
    // Put back before the window is destroyed, so its last messages no longer pass through the
    // hook.
    SetWindowLongPtr(w.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProcChain::previous));
}

// Logs each message it is offered and swallows the Escape press alone; the matching release goes
// through.
class EscapeEater : public RecordingWindow {
public:
    bool PreTranslateMessage(MSG* msg) override
    {
        order->push_back(L"control");
        return msg->message == WM_KEYDOWN && msg->wParam == WPARAM(VK_ESCAPE);
    }
    // Must be set before the window is created, because PreTranslateMessage writes through it
    // without a check.
    std::vector<std::wstring>* order = nullptr;
};

// Logs that a message got this far and lets it continue, so an entry from it proves that the
// target below returned false.
class WatchingParent : public RecordingWindow {
public:
    bool PreTranslateMessage(MSG*) override
    {
        order->push_back(L"parent");
        return false;
    }
    std::vector<std::wstring>* order = nullptr;
};

TEST(WindowTree, PreTranslateWalksFromTheTargetUpAndStopsAtTheFirstTrue)
{
    TestHarness harness;
    std::vector<std::wstring> order;
    WatchingParent parent;
    parent.order = &order;
    parent.CreatePopup({0, 0, 200, 200});
    EscapeEater control;
    control.order = &order;
    control.CreateChild(parent.m_hWnd, {0, 0, 50, 50}, 1);
    control.SetFocus();
    harness.Pump();
    // Drops entries logged while the windows were set up.
    order.clear();

    harness.PressKey(VK_ESCAPE);
    EXPECT_EQ(control.Count(WM_KEYDOWN), 0);
    EXPECT_EQ(control.Count(WM_KEYUP), 1);
    // The press logs one "control" and stops there. The release logs "control" again, is not
    // swallowed and so climbs to "parent".
    EXPECT_EQ(order, (std::vector<std::wstring>{L"control", L"control", L"parent"}));
}

TEST(WindowTree, RightClickAndWheelArePassedToTheParent)
{
    TestHarness harness;
    RecordingWindow parent;
    RecordingWindow child;
    parent.CreatePopup({100, 100, 300, 300});
    child.CreateChild(parent.m_hWnd, {10, 10, 60, 60}, 1);
    harness.Click(child.m_hWnd, POINT{5, 6}, MouseButton::Right);
    auto menus = parent.Only(WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 1u);
    // The parent gets the child's handle in wParam, so it can tell where the click fell. The point
    // is in screen coordinates: 100 + 10 + 5 = 115 and 100 + 10 + 6 = 116.
    EXPECT_EQ(menus[0].wParam, reinterpret_cast<WPARAM>(child.m_hWnd));
    EXPECT_EQ(menus[0].lParam, MAKELPARAM(115, 116));

    harness.Wheel(child.m_hWnd, -WHEEL_DELTA);
    auto wheels = parent.Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -120);
}

TEST(WindowTree, EraseOnlyWhenAskedAndUpdateWindowPaintsAtOnce)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 100, 100});
    harness.Pump();
    w.Clear();
    RECT part{0, 0, 10, 10};
    InvalidateRect(w.m_hWnd, &part, false);
    EXPECT_EQ(harness.InvalidRect(w.m_hWnd), part);
    // Paints without the loop being pumped. The area was invalidated with no request to erase, so
    // no background message comes with the paint.
    w.UpdateWindow();
    EXPECT_EQ(w.Count(WM_PAINT), 1);
    EXPECT_EQ(w.Count(WM_ERASEBKGND), 0);
    InvalidateRect(w.m_hWnd, nullptr, true);
    harness.Pump();
    EXPECT_EQ(w.Count(WM_ERASEBKGND), 1);
    EXPECT_FALSE(harness.InvalidRect(w.m_hWnd).has_value());
}

TEST(WindowTree, MinimisedWindowsReportTheFarAwayRectangleAndRestore)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({10, 20, 110, 120});
    ShowWindow(w.m_hWnd, SW_MINIMIZE);
    // The rectangle is read while minimised, so it gives the far-away position; the normal one is
    // kept apart and comes back on restore.
    RECT r = w.GetWindowRect();
    EXPECT_EQ(r.left, -32000);
    EXPECT_TRUE(IsIconic(w.m_hWnd));
    ShowWindow(w.m_hWnd, SW_RESTORE);
    EXPECT_EQ(w.GetWindowRect(), (RECT{10, 20, 110, 120}));
    ShowWindow(w.m_hWnd, SW_MAXIMIZE);
    EXPECT_EQ(w.GetWindowRect(), GetWorkArea());
}

TEST(WindowTree, MaximisedWindowFollowsTheScreenSize)
{
    TestHarness harness({800, 600});
    RecordingWindow main;
    main.CreatePopup({0, 0, 100, 100});
    ShowWindow(main.m_hWnd, SW_MAXIMIZE);
    EXPECT_EQ(main.GetWindowRect(), (RECT{0, 0, 800, 600}));
    // The maximised window is resized by the change of screen alone, without another ShowWindow.
    // The backing surface must grow too, or painting would stay within the old 800 pixels.
    harness.Driver().SetScreenSize({1024, 700});
    harness.Pump();
    EXPECT_EQ(main.GetWindowRect(), (RECT{0, 0, 1024, 700}));
    EXPECT_EQ(main.Only(WM_SIZE).back().lParam, MAKELPARAM(1024, 700));
    EXPECT_EQ(cairo_image_surface_get_width(harness.System().Screen()), 1024);
}

TEST(WindowTree, WorkAreaLeavesOutATaskBarBelowTheTop)
{
    TestHarness harness({1600, 900});
    EXPECT_EQ(GetWorkArea(), (RECT{0, 0, 1600, 900}));
    harness.System().SetTaskBarRect({0, 860, 1600, 900});
    EXPECT_EQ(GetWorkArea(), (RECT{0, 0, 1600, 860}));
    // A bar along the top edge leaves the work area whole, while the one at the bottom cut it to
    // 860.
    harness.System().SetTaskBarRect({0, 0, 1600, 40});
    EXPECT_EQ(GetWorkArea(), (RECT{0, 0, 1600, 900}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), 17);
}

TEST(WindowTree, ScreenSizeComesFromTheEnvironment)
{
    tavrotest::ScopedEnv video("TAVRO_VIDEO", "headless");
    {
        tavrotest::ScopedEnv screen("TAVRO_SCREEN", "800x600");
        auto driver = WindowSystem::DriverFromEnvironment();
        ASSERT_NE(dynamic_cast<HeadlessDriver*>(driver.get()), nullptr);
        EXPECT_EQ(driver->ScreenSize(), (SIZE{800, 600}));
    }
    // A missing height, a missing width, a zero and a negative size each fall back to the default
    // of 1600 by 900.
    for (const char* bad : {"800", "x600", "0x10", "-5x5"}) {
        tavrotest::ScopedEnv screen("TAVRO_SCREEN", bad);
        EXPECT_EQ(WindowSystem::DriverFromEnvironment()->ScreenSize(), (SIZE{1600, 900})) << bad;
    }
}

TEST(WindowTree, FocusReturnsToTheControlAfterAModalDialog)
{
    TestHarness harness;
    RecordingWindow main;
    RecordingWindow canvas;
    main.CreatePopup({0, 0, 400, 300});
    canvas.CreateChild(main.m_hWnd, {0, 0, 100, 100}, 9);
    canvas.SetFocus();
    CDialogEx dialog(CDialogEx::kEmptyPopupTemplate, &main);
    // Has to be registered before DoModal, which does not return until the dialog ends; the
    // callback runs from inside it.
    harness.WhenIdle([&] { dialog.EndDialog(IDCANCEL); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(harness.Focus(), canvas.m_hWnd);
}

TEST(WindowTree, ShowingWithoutActivationKeepsFocusAndActiveWindow)
{
    TestHarness harness;
    RecordingWindow main;
    RecordingWindow tip;
    main.CreatePopup({0, 0, 400, 300});
    main.SetFocus();
    ASSERT_TRUE(tip.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Recording", L"", WS_POPUP, {10, 10, 60, 30},
                             main.m_hWnd, 0));
    tip.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(harness.Active(), main.m_hWnd);
    EXPECT_EQ(harness.Focus(), main.m_hWnd);
    // The topmost tip stands first in the order of windows even though the main window remains the
    // active one.
    EXPECT_EQ(harness.System().TopLevels().front(), tip.m_hWnd);
    tip.ShowWindow(SW_HIDE);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_EQ(harness.Focus(), main.m_hWnd);
}

TEST(WindowTree, QuitEndsTheMessageLoopWithItsCode)
{
    TestHarness harness;
    RecordingWindow w;
    w.CreatePopup({0, 0, 10, 10});
    w.PostMessage(WM_USER + 3);
    // The message posted earlier is still delivered before the loop ends, and the quit code 4
    // becomes the loop's result.
    PostQuitMessage(4);
    EXPECT_EQ(harness.System().RunMessageLoop(), 4);
    EXPECT_EQ(w.Count(WM_USER + 3), 1);
}

}
