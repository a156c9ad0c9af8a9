/*
 * These tests check the base window's cursor and enabled state, and the shadow window that
 * accompanies an owner window. The shadow tests create a parent window, attach a shadow to it and
 * then look at the toolkit's shared maps, the shadow's rectangle or the pixels on screen. Each
 * builds its own harness before any window, and the shadow cases build a new one per case, so no
 * window or pixel carries over.
 */
#include "support/ToolkitTestWindows.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/WindowSystem.h"
#include "uikit/base/CShadowPicture.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CWndShadow.h"

#include <gtest/gtest.h>

#include <cstring>

using tavrotest::NoticeParent;

namespace window_base_test {

using namespace os;

TEST(WindowBase, CursorKindChangesOnlyWhenNewOrForced)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 200, 100});
    CUIText label;
    label.Create(&parent, {0, 0, 100, 20}, 1);
    const HCURSOR cross = LoadCursor(IDC_CROSS);
    const HCURSOR arrow = LoadCursor(IDC_ARROW);

    // The qualified call runs the base class's version even if the label's class overrides it.
    label.CUIBaseWnd::SetCursorKind(kCursorCross, false);
    EXPECT_EQ(harness.Cursor(), cross);
    EXPECT_EQ(HCURSOR(GetClassLongPtr(label.m_hWnd, GCL_HCURSOR)), cross);
    // The cursor is changed behind the label's back: if the repeated kind is skipped the arrow
    // stays, and only the forced call brings the cross back.
    SetCursor(arrow);
    label.CUIBaseWnd::SetCursorKind(kCursorCross, false);
    EXPECT_EQ(harness.Cursor(), arrow);
    label.CUIBaseWnd::SetCursorKind(kCursorCross, true);
    EXPECT_EQ(harness.Cursor(), cross);
    // Kinds without a cursor of their own are still stored, but the cross set before stays on
    // screen.
    for (int unlisted : {10, 15, 99}) {
        label.CUIBaseWnd::SetCursorKind(unlisted, false);
        EXPECT_EQ(label.GetCursorKind(), unlisted);
        EXPECT_EQ(harness.Cursor(), cross);
    }
}

TEST(WindowBase, EnableWithTheSameValueDoesNothing)
{
    TestHarness harness;
    NoticeParent parent({0, 0, 200, 100});
    CUIText label;
    label.Create(&parent, {0, 0, 100, 20}, 1);
    // Pumping first settles the repaint that creation asked for, so an invalid rectangle found
    // later can only come from Enable.
    harness.Pump();
    EXPECT_FALSE(label.IsLayoutDirty());
    label.Enable(true, true);
    EXPECT_FALSE(harness.InvalidRect(label.m_hWnd).has_value());
    label.Enable(false, true);
    EXPECT_TRUE(harness.InvalidRect(label.m_hWnd).has_value());
    EXPECT_FALSE(label.IsWindowEnabled());
}

TEST(WindowShadow, HookFallsBackToTheDefaultAndLeavesWithTheOwner)
{
    TestHarness harness;
    NoticeParent owner({100, 100, 400, 300});
    CWndShadow shadow;
    shadow.Create(owner.m_hWnd, true);
    CUIToolkit& app = UIToolkit();
    ASSERT_EQ(app.shadows.at(owner.m_hWnd), shadow.GetHwnd());
    RECT frame;
    GetWindowRect(shadow.GetHwnd(), &frame);
    // The shadow reaches 10 pixels past the owner on each side: 100 - 10 = 90 and 400 + 10 = 410.
    EXPECT_EQ(frame, (RECT{90, 90, 410, 310}));

    // Moving the owner moves the shadow along.
    owner.MoveWindow({150, 120, 450, 320});
    GetWindowRect(shadow.GetHwnd(), &frame);
    EXPECT_EQ(frame.left, 140);
    EXPECT_EQ(frame.top, 110);

    // Without a stored procedure the default one answers.
    app.shadowSubclassProcs.erase(owner.m_hWnd);
    // The owner's window procedure is still hooked here, so the message must get through although
    // the map no longer holds an entry for it.
    EXPECT_EQ(SendMessage(owner.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"owner")), 1);
    EXPECT_EQ(GetWindowText(owner.m_hWnd), L"owner");

    // The handle is copied first because it is the maps' key and is needed after the window is
    // gone.
    const HWND ownerHandle = owner.m_hWnd;
    owner.DestroyWindow();
    EXPECT_EQ(app.shadows.count(ownerHandle), 0u);
    EXPECT_EQ(app.shadowSubclassProcs.count(ownerHandle), 0u);
    EXPECT_FALSE(IsWindow(shadow.GetHwnd()));
}

TEST(WindowShadow, StyleTwoShadesOnlyRightAndBottomWithAnOutline)
{
    struct Case {
        int style;
        bool leftShaded;
    };
    for (const Case c : {Case{CWndShadow::kAllSides, true}, Case{CWndShadow::kRightAndBottom, false}}) {
        TestHarness harness;
        NoticeParent owner({100, 50, 1300, 850});  // larger than the picture: edges stretch
        harness.Pump();
        // Taken before the shadow exists, 5 pixels left of the owner's edge at 100, so any later
        // difference is the shadow's doing.
        const std::uint32_t before = harness.ScreenPixel(95, 500);
        CWndShadow shadow;
        shadow.SetStyle(c.style);
        shadow.Create(owner.m_hWnd, true);
        harness.Pump();
        EXPECT_EQ(harness.ScreenPixel(95, 500) != before, c.leftShaded) << c.style;
        // With a reach of 10 pixels, x = 1305 lies in the shadow and x = 1315 beyond it; below, y
        // = 855 and y = 875 do the same for the bottom edge at 850.
        EXPECT_NE(harness.ScreenPixel(1305, 500), harness.ScreenPixel(1315, 500)) << c.style;
        EXPECT_NE(harness.ScreenPixel(700, 855), harness.ScreenPixel(700, 875)) << c.style;
        if (c.style == CWndShadow::kRightAndBottom)
            EXPECT_EQ(harness.ScreenPixel(100, 500) & 0xFFFFFF, 0xCCCEDBu);
    }
}

// The shadow window shows the frame exactly as the frame drawn on its own and
// premultiplied for painting.
TEST(WindowShadow, TheWindowHoldsTheDrawnFramePremultiplied)
{
    // The picture is dereferenced for the expected frame below, so the test ends here without one.
    const CShadowPicture* picture = CWndShadow::SharedPicture();
    ASSERT_NE(picture, nullptr);
    struct Case {
        int style;
        RECT owner;
    };
    const Case cases[] = {{CWndShadow::kAllSides, {100, 100, 400, 300}},
                          {CWndShadow::kAllSides, {100, 50, 1300, 850}},
                          {CWndShadow::kRightAndBottom, {40, 30, 440, 530}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TestHarness harness;
        NoticeParent owner(c.owner);
        CWndShadow shadow;
        shadow.SetStyle(c.style);
        shadow.Create(owner.m_hWnd, true);
        harness.Pump();
        const SurfacePtr shown = harness.System().CopyWindow(shadow.GetHwnd());
        ASSERT_TRUE(shown);

        const int extent = CWndShadow::kExtent;
        // The frame is the owner's size plus the extent on both sides, and the owner's corner lies
        // at (extent, extent) inside it.
        gfx::Bitmap frame(c.owner.Width() + 2 * extent, c.owner.Height() + 2 * extent);
        CWndShadow::DrawFrame(frame, *picture, c.style, extent, extent, extent);
        cairo_surface_t* expected = frame.SourceSurface();
        ASSERT_EQ(cairo_image_surface_get_width(shown.get()), frame.Width());
        ASSERT_EQ(cairo_image_surface_get_height(shown.get()), frame.Height());
        // Rows are compared one by one, four bytes a pixel, because each surface has its own
        // stride and bytes past the width are not picture.
        for (int y = 0; y < frame.Height(); ++y) {
            const unsigned char* shownRow =
                cairo_image_surface_get_data(shown.get()) + std::size_t(y) * cairo_image_surface_get_stride(shown.get());
            const unsigned char* expectedRow =
                cairo_image_surface_get_data(expected) + std::size_t(y) * cairo_image_surface_get_stride(expected);
            ASSERT_EQ(std::memcmp(shownRow, expectedRow, std::size_t(frame.Width()) * 4), 0) << "row " << y;
        }
    }
}

}
