/*
 * Builds small scenes of windows, lets the window system paint and compose them, and checks the
 * pixels on the screen and the messages the windows received. The usual order is to create or
 * change windows, pump the pending work, and then read the screen; a few checks deliberately read
 * before pumping. Later tests follow frames that present just the changed area and compare them
 * with a screen composed whole. The last ones run the same system over SDL on a virtual X display,
 * comparing its picture with the headless one and watching which pixels reach the X server. Those
 * install a window system themselves, so their windows must be gone before it is removed.
 */
#include "RecordingWindow.h"
#include "support/XvfbDisplay.h"

#include "platform/os/Resources.h"
#include "platform/os/SdlDriver.h"
#include "platform/os/TestHarness.h"
#include "support/SdlWithoutGl.h"
#include "support/TempDir.h"
#include "support/XDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using tavrotest::RecordingWindow;

namespace compositor_test {

using namespace os;

// Alpha is in the top byte, then red, green and blue, as in a cairo ARGB32 pixel: Opaque(128, 0,
// 127) is 0xFF80007F. RGB(), used for the fills, keeps red in its lowest byte, so the two are not
// interchangeable.
constexpr std::uint32_t Opaque(int r, int g, int b)
{
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// A 100 x 100 premultiplied image: the left half red at half alpha, the
// right half fully transparent.
SurfacePtr HalfRedImage()
{
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
    cairo_t* cr = cairo_create(image.get());
    // Cairo stores this premultiplied, so the left half holds alpha 128 and red 128. The right
    // half is not drawn and keeps the zero pixels of a new surface.
    cairo_set_source_rgba(cr, 1, 0, 0, 128 / 255.0);
    cairo_rectangle(cr, 0, 0, 50, 100);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    return image;
}

TEST(Compositor, PerPixelLayeredPopupBlendsOverTheWindowBelow)
{
    TestHarness harness({400, 300});
    RecordingWindow base;
    base.fill = RGB(0, 0, 255);
    base.CreatePopup({0, 0, 200, 200});
    RecordingWindow popup;
    popup.CreatePopup({50, 50, 150, 150}, WS_EX_LAYERED | WS_EX_TOOLWINDOW, base.m_hWnd);
    SurfacePtr image = HalfRedImage();
    POINT at{50, 50};
    SIZE size{100, 100};
    // The call sets position, size and pixels in one go. The popup's picture comes from this image
    // and not from painting, which is why no WM_PAINT is expected further down.
    ASSERT_TRUE(UpdateLayeredWindow(popup.m_hWnd, &at, &size, image.get(), nullptr, 255));
    harness.Pump();

    EXPECT_EQ(harness.ScreenPixel(10, 10), Opaque(0, 0, 255));
    // Half-alpha red over blue: red stays at its premultiplied 128, and blue keeps 255 * (255 -
    // 128) / 255 = 127.
    EXPECT_EQ(harness.ScreenPixel(60, 60), Opaque(128, 0, 127));
    EXPECT_EQ(harness.ScreenPixel(140, 60), Opaque(0, 0, 255));
    // A point no window covers, so this is the desktop colour.
    EXPECT_EQ(harness.ScreenPixel(300, 250), Opaque(58, 110, 165));
    EXPECT_EQ(popup.Count(WM_PAINT), 0);

    // The fully transparent half is not hit; the coloured half is.
    harness.ClickAt({140, 60});
    // Screen x 140 is column 90 of the image, in its transparent half, so the click falls through
    // to the window below.
    EXPECT_EQ(base.Count(WM_LBUTTONDOWN), 1);
    harness.ClickAt({60, 60});
    EXPECT_EQ(popup.Count(WM_LBUTTONDOWN), 1);
}

TEST(Compositor, ConstantAlphaAndClickThrough)
{
    TestHarness harness({400, 300});
    RecordingWindow base;
    base.fill = RGB(0, 0, 255);
    base.CreatePopup({0, 0, 200, 200});
    RecordingWindow veil;
    veil.fill = RGB(0, 255, 0);
    veil.CreatePopup({0, 0, 100, 100}, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    // Unlike the image popup, this window paints its own fill and one alpha is applied to the
    // whole of it.
    ASSERT_TRUE(SetLayeredWindowAttributes(veil.m_hWnd, 0, 150, LWA_ALPHA));
    harness.Pump();

    std::uint32_t pixel = harness.ScreenPixel(20, 20);
    // Green gives 255 * 150 / 255 = 150 and the blue below keeps 105; one step either way is
    // allowed for rounding.
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 150, 1);
    EXPECT_NEAR(int(pixel & 0xFF), 105, 1);
    EXPECT_EQ(harness.ScreenPixel(150, 150), Opaque(0, 0, 255));

    harness.ClickAt({20, 20});
    EXPECT_EQ(veil.Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(base.Count(WM_LBUTTONDOWN), 1);
    // Looking up the window by point must pass over the veil just as the click did.
    EXPECT_EQ(WindowFromPoint({20, 20}), base.m_hWnd);
}

TEST(Compositor, ZOrderOwnedAboveOwnerTopmostAboveAll)
{
    TestHarness harness({400, 300});
    RecordingWindow owner;
    owner.fill = RGB(255, 0, 0);
    owner.CreatePopup({0, 0, 100, 100});
    RecordingWindow owned;
    owned.fill = RGB(0, 255, 0);
    owned.CreatePopup({50, 0, 150, 100}, 0, owner.m_hWnd);
    RecordingWindow topmost;
    topmost.fill = RGB(0, 0, 255);
    topmost.CreatePopup({90, 0, 120, 100}, WS_EX_TOPMOST);
    RecordingWindow other;
    other.fill = RGB(255, 255, 0);
    // A strip across rows 50 to 60 that overlaps both the owner and its owned window, and runs on
    // to x 200, beyond them.
    other.CreatePopup({0, 50, 200, 60});
    harness.Pump();

    // Raising the owner must lift its owned window too. At 60,55 three windows overlap and the
    // owned green has to win over the strip, while at 160,55, past the owned window's right edge
    // at 150, the strip is still seen.
    SetActiveWindow(owner.m_hWnd);
    harness.Pump();
    EXPECT_EQ(harness.ScreenPixel(60, 20), Opaque(0, 255, 0));
    EXPECT_EQ(harness.ScreenPixel(95, 20), Opaque(0, 0, 255));
    EXPECT_EQ(harness.ScreenPixel(60, 55), Opaque(0, 255, 0));
    EXPECT_EQ(harness.ScreenPixel(160, 55), Opaque(255, 255, 0));
}

TEST(Compositor, ChildrenAreClippedToTheirParentAndPaintAfterIt)
{
    TestHarness harness({400, 300});
    RecordingWindow parent;
    parent.fill = RGB(255, 255, 255);
    RecordingWindow::RegisterClasses();
    // The style is spelt out here without WS_CLIPCHILDREN, which the second half of the test
    // depends on.
    ASSERT_TRUE(parent.CreateEx(0, L"Recording", L"", WS_POPUP | WS_VISIBLE, {10, 10, 110, 110}, nullptr, 0));
    RecordingWindow child;
    child.fill = RGB(0, 0, 0);
    // The child's rectangle is relative to its parent at 10,10, so it would cover 90..210 on the
    // screen; the parent ends at 110, which leaves 95 black and 115 showing the desktop.
    child.CreateChild(parent.m_hWnd, {80, 80, 200, 200}, 1);
    harness.Pump();
    EXPECT_EQ(harness.ScreenPixel(95, 95), Opaque(0, 0, 0));
    EXPECT_EQ(harness.ScreenPixel(115, 115), Opaque(58, 110, 165));

    // Without clip-children the parent's repaint covers the child, so the
    // child is repainted after it.
    parent.Invalidate();
    harness.Pump();
    EXPECT_EQ(harness.ScreenPixel(95, 95), Opaque(0, 0, 0));
    EXPECT_EQ(harness.ScreenPixel(50, 50), Opaque(255, 255, 255));
}

TEST(Compositor, ScrollWindowMovesPixelsAndInvalidatesOnlyTheStrip)
{
    TestHarness harness({400, 300});
    RecordingWindow w;
    w.CreatePopup({0, 0, 100, 100});
    // The hook answers WM_PAINT itself and returns nothing for other messages, which then take
    // their normal way. Ten bands of growing red make each height recognisable.
    w.hook = [&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        cairo_t* cr = BeginPaint(w.m_hWnd, &ps);
        for (int y = 0; y < 100; y += 10) {
            cairo_set_source_rgb(cr, (y / 10) / 10.0, 0, 0);
            cairo_rectangle(cr, 0, y, 100, 10);
            cairo_fill(cr);
        }
        EndPaint(w.m_hWnd, &ps);
        return 0;
    };
    harness.Pump();
    std::uint32_t rowAt30 = harness.ScreenPixel(5, 35);
    // With the hook gone nothing draws the bands again, so the colour from row 35 can be found at
    // row 15 only if the pixels themselves moved up by 20.
    w.hook = nullptr;
    ASSERT_TRUE(ScrollWindow(w.m_hWnd, 0, -20));
    // Read before any pump, which would paint the uncovered strip and leave nothing invalid.
    EXPECT_EQ(harness.InvalidRect(w.m_hWnd), (RECT{0, 80, 100, 100}));
    EXPECT_EQ(harness.ScreenPixel(5, 15), rowAt30);
}

TEST(Compositor, StandardScrollBarShowsAndReportsItsParts)
{
    TestHarness harness({400, 300});
    RecordingWindow w;
    w.CreatePopup({0, 0, 200, 100});
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A range up to 299 with a page of 100 leaves something to scroll, so the bar appears and
    // takes its width from the client area: 200 - 17 = 183, as the size message confirms.
    info.nMax = 299;
    info.nPage = 100;
    SetScrollInfo(w.m_hWnd, SB_VERT, &info, true);
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 200 - GetSystemMetrics(SM_CXVSCROLL), 100}));
    EXPECT_EQ(w.Only(WM_SIZE).back().lParam, MAKELPARAM(183, 100));

    // These clicks hit the upper arrow, the lower arrow and the track below the thumb. Each yields
    // its own code on the press and SB_ENDSCROLL once it is over.
    harness.ClickAt({190, 5});
    harness.ClickAt({190, 95});
    harness.ClickAt({190, 70});
    std::vector<int> codes;
    for (const auto& r : w.Only(WM_VSCROLL))
        codes.push_back(int(LOWORD(r.wParam)));
    EXPECT_EQ(codes, (std::vector<int>{SB_LINEUP, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(w.Count(WM_LBUTTONDOWN), 0);

    // A page of 300 holds the whole range 0..299, so the bar goes away and the client area gets
    // its full width back.
    info.nPage = 300;
    SetScrollInfo(w.m_hWnd, SB_VERT, &info, true);
    EXPECT_EQ(w.GetClientRect().right, 200);
}

// Whether two screens hold the same pixels.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    // The loops below run over the first surface's size, so unequal sizes must be turned away
    // before pixels are read from the second.
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (SurfacePixel(a, x, y) != SurfacePixel(b, x, y))
                return false;
    return true;
}

// A frame takes again only the areas that changed, and shows what a frame
// composed whole from the same windows shows: windows above the change stay
// on top, and the caret leaves nothing where it was.
TEST(Compositor, AFrameTakesOnlyWhatChangedAndShowsWhatAWholeFrameShows)
{
    TestHarness harness({400, 300});
    RecordingWindow::RegisterClasses();
    RecordingWindow page;
    page.fill = RGB(255, 255, 255);
    ASSERT_TRUE(page.CreateEx(0, L"Recording", L"", WS_POPUP | WS_VISIBLE, {10, 10, 210, 210}, nullptr, 0));
    RecordingWindow box;
    box.fill = RGB(0, 0, 0);
    box.CreateChild(page.m_hWnd, {20, 20, 80, 80}, 1);
    RecordingWindow above;
    above.fill = RGB(0, 200, 0);
    ASSERT_TRUE(above.CreateEx(0, L"Recording", L"", WS_POPUP | WS_VISIBLE, {150, 150, 250, 250}, nullptr, 0));
    harness.Pump();
    RegionPtr taken(cairo_region_create());
    // Areas are added up, so however many frames one pump presents, the whole of what they changed
    // is gathered.
    harness.Driver().SetPresentWatch([&](const cairo_region_t* changed) { cairo_region_union(taken.get(), changed); });

    struct Case {
        const char* name;
        std::function<void()> change;
        RECT within;  // screen
    };
    // The bounds are the changed places moved by the page's origin at 10,10: the child at 20..80
    // becomes 30..90 on the screen. For the caret's move they span both its old bar at 110..112
    // and its new one at 114..116, since the old one has to be wiped out.
    const Case cases[] = {
        {"a child repaints",
         [&] {
             box.fill = RGB(200, 0, 0);
             box.Invalidate();
         },
         {30, 30, 90, 90}},
        {"a window below another repaints",
         [&] {
             page.fill = RGB(0, 0, 200);
             RECT corner{120, 120, 200, 200};
             InvalidateRect(page.m_hWnd, &corner, true);
         },
         {130, 130, 210, 210}},
        {"the caret shows",
         [&] {
             CreateCaret(page.m_hWnd, 2, 20);
             SetCaretPos(100, 100);
             ShowCaret(page.m_hWnd);
         },
         {110, 110, 112, 130}},
        {"the caret moves",
         [&] { SetCaretPos(104, 100); },
         {110, 110, 116, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Work left from the step before is shown first and the gathered area emptied after it, so
        // what is measured belongs to this change alone.
        harness.Pump();
        cairo_region_subtract(taken.get(), taken.get());
        c.change();
        harness.Pump();
        ASSERT_FALSE(cairo_region_is_empty(taken.get()));
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(taken.get(), &extents);
        const RECT bounds = PaintState::FromCairo(extents);
        EXPECT_GE(bounds.left, c.within.left);
        EXPECT_GE(bounds.top, c.within.top);
        EXPECT_LE(bounds.right, c.within.right);
        EXPECT_LE(bounds.bottom, c.within.bottom);
        // The first copy is the screen as the partial frames left it. Marking it dirty makes the
        // second one be composed whole, so a place the partial frames missed would differ.
        SurfacePtr shown = harness.System().CopyScreen();
        harness.System().MarkScreenDirty();
        SurfacePtr whole = harness.System().CopyScreen();
        EXPECT_TRUE(SamePixels(shown.get(), whole.get()));
    }
    // The page was repainted under this window, whose green must still be on top.
    EXPECT_EQ(harness.ScreenPixel(160, 160), Opaque(0, 200, 0));
}

// Paints diagonal stripes that start where the window does, so a piece
// shown from the wrong place or the wrong buffer differs.
void PaintStripes(RecordingWindow& window, const double& shade)
{
    // The shade is held by reference and read at each paint, so a test changes the look by setting
    // its variable and invalidating the window. The window and the variable must both outlive the
    // hook.
    window.hook = [&window, &shade](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        cairo_t* cr = BeginPaint(window.m_hWnd, &ps);
        cairo_set_source_rgb(cr, shade, 0.8, 1 - shade);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1 - shade, 0.2, shade);
        // Stripes run down to the right, 400 across for 400 down. Starting at -400 lets them reach
        // the lower left corner of a window up to 400 high.
        for (int x = -400; x < 800; x += 12) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 400, 400);
        }
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        EndPaint(window.m_hWnd, &ps);
        return 0;
    };
}

// A display that takes of each frame only the changed area, from the
// pieces the frame is made of, shows what the whole screen composes: with
// the main window over the whole screen (shown from its own buffer, with
// what is above it composed apart), and without.
TEST(Compositor, ADisplayTakingOnlyTheChangedPiecesShowsTheWholeScreen)
{
    constexpr SIZE kScreen{400, 300};
    TestHarness harness(kScreen);
    // Asked for before the first pump, so the kept picture is built up from the first frame on.
    harness.Driver().KeepShownScreen();
    double mainShade = 0.2;
    double dialogShade = 0.7;
    RecordingWindow main;
    PaintStripes(main, mainShade);
    main.CreatePopup({0, 0, kScreen.cx, kScreen.cy});
    RecordingWindow dialog;
    PaintStripes(dialog, dialogShade);
    RecordingWindow shadow;
    SurfacePtr soft = HalfRedImage();
    harness.Pump();

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another: each starts from the windows the ones before it left, so
    // their order cannot be changed freely. MoveWindow takes a width and height, so the moved
    // dialog covers 200..340 by 150..270.
    const Step steps[] = {
        {"the main window alone", [] {}},
        {"a dialog and its shadow above it",
         [&] {
             dialog.CreatePopup({120, 80, 260, 200}, 0, main.m_hWnd);
             shadow.CreatePopup({100, 60, 200, 160}, WS_EX_LAYERED | WS_EX_TOOLWINDOW, dialog.m_hWnd);
             POINT at{100, 60};
             SIZE size{100, 100};
             UpdateLayeredWindow(shadow.m_hWnd, &at, &size, soft.get(), nullptr, 255);
         }},
        {"the dialog repaints",
         [&] {
             dialogShade = 0.4;
             dialog.Invalidate();
         }},
        {"the main window repaints under and beside the dialog",
         [&] {
             mainShade = 0.9;
             // Larger than the dialog at 120..260 by 80..200 on each side, so the main window
             // changes both where it is seen and where it is hidden.
             RECT part{90, 50, 300, 250};
             InvalidateRect(main.m_hWnd, &part, true);
         }},
        {"the caret shows in the main window", [&] {
             CreateCaret(main.m_hWnd, 2, 20);
             SetCaretPos(30, 30);
             ShowCaret(main.m_hWnd);
         }},
        {"the caret moves into the dialog's area", [&] { SetCaretPos(150, 100); }},
        {"the dialog moves", [&] { MoveWindow(dialog.m_hWnd, 200, 150, 140, 120, true); }},
        {"the caret hides", [&] { HideCaret(main.m_hWnd); }},
        {"the shadow goes", [&] { shadow.DestroyWindow(); }},
        {"the main window no longer covers the screen", [&] { MoveWindow(main.m_hWnd, 20, 10, 300, 250, true); }},
        {"the main window covers it again", [&] { MoveWindow(main.m_hWnd, 0, 0, kScreen.cx, kScreen.cy, true); }},
        {"the dialog goes", [&] { dialog.DestroyWindow(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        harness.Pump();
        ASSERT_NE(harness.Driver().ShownScreen(), nullptr);
        // The kept picture was put together from the changed pieces alone, so a piece left out or
        // taken from the wrong buffer shows as a difference from the screen's own copy.
        SurfacePtr whole = harness.System().CopyScreen();
        EXPECT_TRUE(SamePixels(harness.Driver().ShownScreen(), whole.get()));
    }
}

TEST(Compositor, ProgramResourcesAreEmbedded)
{
    SurfacePtr shadow = LoadPngResource(131);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(shadow.get()), 1000);
    EXPECT_EQ(cairo_image_surface_get_height(shadow.get()), 700);
    EXPECT_EQ(SurfacePixel(shadow.get(), 500, 350), 0u);
    // The two columns lie equally far from their edges, 4 and 999 - 4 = 995, so a stronger alpha
    // on the right shows that the shadow is not symmetric.
    EXPECT_GT(SurfacePixel(shadow.get(), 995, 350) >> 24, SurfacePixel(shadow.get(), 4, 350) >> 24);
    for (int id : {137, 157, 158, 159})
        EXPECT_NE(LoadCursorImage(id), nullptr) << id;
    // An id that has no resource gives an empty result, which callers must check for.
    EXPECT_FALSE(FindPngResource(99999).has_value());
}

// The same small scene drawn by the window system for either driver, over
// the desktop or over a window that covers the screen (which a frame shows
// from its own buffer, with the windows above it composed apart).
struct Scene {
    RecordingWindow ground;
    RecordingWindow back;
    RecordingWindow child;
    RecordingWindow veil;
    RecordingWindow glass;
    SurfacePtr image = HalfRedImage();
    double groundShade = 0.3;

    explicit Scene(std::optional<SIZE> covered)
    {
        // Created first, so that the windows made after it lie above it. Without a size the ground
        // is not created at all and the desktop stays visible.
        if (covered) {
            PaintStripes(ground, groundShade);
            ground.CreatePopup({0, 0, covered->cx, covered->cy});
        }
        back.fill = RGB(200, 30, 30);
        back.CreatePopup({20, 20, 220, 170});
        child.fill = RGB(30, 200, 30);
        // Relative to its parent at 20,20, so on the screen the child covers 40..100 by 40..80.
        child.CreateChild(back.m_hWnd, {20, 20, 80, 60}, 1);
        veil.fill = RGB(240, 240, 0);
        veil.CreatePopup({60, 120, 260, 210}, WS_EX_LAYERED);
        SetLayeredWindowAttributes(veil.m_hWnd, 0, 100, LWA_ALPHA);
        glass.CreatePopup({150, 40, 250, 140}, WS_EX_LAYERED);
        POINT at{150, 40};
        SIZE size{100, 100};
        UpdateLayeredWindow(glass.m_hWnd, &at, &size, image.get(), nullptr, 255);
    }
};

SurfacePtr RenderWithSdl(SIZE size, bool covered)
{
    tavrotest::SdlWithoutGl softwareOnly;
    auto driver = SdlDriver::Open(size);
    if (!driver)
        return nullptr;
    // Ownership of the driver passes to the window system on the next line; this plain pointer is
    // kept to read the picture back and is valid only until the system is replaced.
    SdlDriver* sdl = driver.get();
    WindowSystem::Install(std::move(driver));
    SurfacePtr shown;
    {
        // The scene has a block of its own, so its windows are destroyed while the window system
        // they belong to is still installed.
        Scene scene(covered ? std::optional<SIZE>(size) : std::nullopt);
        WindowSystem::Instance().PumpPending();
        shown = sdl->ReadBack();
    }
    WindowSystem::Install(nullptr);
    return shown;
}

TEST(Compositor, HeadlessAndSdlDriversShowTheSamePicture)
{
    if (!tavrotest::XvfbDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    tavrotest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());
    const SIZE size{320, 240};
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "over a window covering the screen" : "over the desktop");
        tavrotest::TempDir dir;
        {
            // The harness ends with this block, before RenderWithSdl installs a window system of
            // its own.
            TestHarness harness(size);
            Scene scene(covered ? std::optional<SIZE>(size) : std::nullopt);
            harness.Pump();
            ASSERT_TRUE(harness.SaveScreenPng(dir / "headless.png"));
        }
        SurfacePtr sdlPicture;
        {
            // DISPLAY points at the virtual screen just for the SDL rendering and has its former
            // value again after the block.
            tavrotest::ScopedEnv env("DISPLAY", display.Name());
            sdlPicture = RenderWithSdl(size, covered);
        }
        ASSERT_NE(sdlPicture, nullptr);
        ASSERT_EQ(cairo_surface_write_to_png(sdlPicture.get(), (dir / "sdl.png").c_str()), CAIRO_STATUS_SUCCESS);

        // The headless picture is available as a PNG, so the SDL one goes through the same format,
        // and both are read back under the same conversion.
        SurfacePtr headless(cairo_image_surface_create_from_png((dir / "headless.png").c_str()));
        SurfacePtr sdl(cairo_image_surface_create_from_png((dir / "sdl.png").c_str()));
        ASSERT_EQ(cairo_image_surface_get_width(sdl.get()), size.cx);
        ASSERT_EQ(cairo_image_surface_get_height(sdl.get()), size.cy);
        int differing = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                differing += (SurfacePixel(headless.get(), x, y) | 0xFF000000u)
                             != (SurfacePixel(sdl.get(), x, y) | 0xFF000000u);
        EXPECT_EQ(differing, 0);
        // Two blank pictures would agree as well; this point inside the child proves that the
        // scene was really drawn.
        EXPECT_EQ(SurfacePixel(sdl.get(), 60, 60), Opaque(30, 200, 30));
    }
}


// The desktop window shows a frame by putting on the X server only what the
// frame changed: a mark another program painted on the window stays through
// a frame that changes another place of it, whether SDL is told to draw in
// software or left to choose (OpenGL where it can).
TEST(Compositor, OnTheDesktopAFramePutsOnlyWhatChanged)
{
    if (!tavrotest::XvfbDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    // The window fills the screen, so window and screen points are one.
    const SIZE size{320, 240};
    tavrotest::XvfbDisplay display(size.cx, size.cy);
    ASSERT_TRUE(display.Started());
    tavrotest::XDesktop desk(display.Name());
    ASSERT_TRUE(desk.Ok());
    tavrotest::ScopedEnv env("DISPLAY", display.Name());
    const RECT kMark{10, 10, 22, 22};
    constexpr std::uint32_t kMarkColour = Opaque(255, 0, 255);
    const std::uint32_t red = Opaque(200, 30, 30);
    const std::uint32_t blue = Opaque(30, 30, 200);
    // What the program draws reaches the X server some time later, so the screen is captured again
    // and again until the colour appears, for at most 20 seconds.
    const auto shows = [&](int x, int y, std::uint32_t colour) {
        return tavrotest::XDesktop::WaitUntil([&] { return desk.Capture().GetPixel(x, y) == colour; },
                                              std::chrono::seconds(20));
    };
    for (const bool software : {true, false}) {
        SCOPED_TRACE(software ? "told to draw in software" : "left to choose");
        // Set before the driver is opened, because SDL picks its way of drawing then, and kept for
        // the whole round. In the second round it stays empty.
        std::optional<tavrotest::SdlWithoutGl> softwareOnly;
        if (software)
            softwareOnly.emplace();
        auto driver = SdlDriver::Open(size);
        ASSERT_NE(driver, nullptr);
        WindowSystem::Install(std::move(driver));
        {
            RecordingWindow back;
            back.fill = RGB(200, 30, 30);
            back.CreatePopup({0, 0, size.cx, size.cy});
            // The desktop window takes the top window's title.
            back.SetWindowText(L"present");
            RecordingWindow box;
            box.fill = RGB(30, 200, 30);
            box.CreateChild(back.m_hWnd, {200, 150, 260, 200}, 1);
            WindowSystem::Instance().PumpPending();
            // The first frame must have arrived before the mark is painted; arriving later, it
            // would cover the mark and look like a failure.
            ASSERT_TRUE(shows(100, 100, red));
            const std::vector<unsigned long> windows = desk.WindowsTitled("present");
            ASSERT_EQ(windows.size(), 1u);
            desk.Fill(windows[0], kMark.left, kMark.top, kMark.Width(), kMark.Height(), kMarkColour);
            ASSERT_EQ(desk.Capture().GetPixel(kMark.left, kMark.top), kMarkColour);

            // The box covers 200..260 by 150..200, well away from the mark at 10..22, so a frame
            // that puts just the changed area cannot touch the mark.
            box.fill = RGB(30, 30, 200);
            InvalidateRect(box.m_hWnd, nullptr, false);
            WindowSystem::Instance().PumpPending();
            // Waiting for the new colour makes sure the second frame is on the screen before the
            // mark is counted; otherwise the mark would survive simply because nothing had been
            // drawn yet.
            ASSERT_TRUE(shows(230, 175, blue));
            const gfx::Bitmap shown = desk.Capture();
            int kept = 0;
            for (int y = kMark.top; y < kMark.bottom; ++y)
                for (int x = kMark.left; x < kMark.right; ++x)
                    kept += shown.GetPixel(x, y) == kMarkColour;
            // All 12 * 12 = 144 pixels of the mark must be left, so even a frame that clips one
            // edge of it fails.
            EXPECT_EQ(kept, kMark.Width() * kMark.Height());
            EXPECT_EQ(shown.GetPixel(100, 100), red);
        }
        // The windows went with the block above, so the system can be taken down here and the next
        // round starts with a new driver.
        WindowSystem::Install(nullptr);
    }
}

}
