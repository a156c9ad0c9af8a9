// The draw objects of elements, painting onto a memory bitmap through the
// GDI back-end (fixed metrics where text widths matter).
#include "canvas/CCanvasServices.h"
#include "canvas/CPageDivDraw.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageDrawImage.h"
#include "canvas/CPageInputDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "platform/gfx/MemoryDC.h"
#include "support/FixedMetricsDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace draw_objects_test {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

int Channel(std::uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// A white memory bitmap that the GDI back-end draws on.
class Surface {
public:
    explicit Surface(int width = 200, int height = 200) : bitmap_(width, height, gfx::PixelFormat::Rgb24)
    {
        bitmap_.Fill(kWhite);
        dc_.SelectBitmap(&bitmap_);
        draw.SetDC(&dc_);
        draw.BeginScene();
    }
    // The bitmap is Rgb24 and stores no alpha, so the top byte is forced to 0xFF; that lets a
    // pixel be compared with the opaque constants above.
    std::uint32_t Pixel(int x, int y) const { return bitmap_.GetPixel(x, y) | 0xFF000000u; }

    GDIDraw draw;

private:
    gfx::Bitmap bitmap_;
    gfx::MemoryDC dc_;
};

// Builds a shown, unselected draw object with the given page box, ready to paint. It is handed the
// addresses of the back-end and the options, so callers declare both before it and let them
// outlive it.
template <class Draw>
std::unique_ptr<Draw> Place(BaseDraw& back, float x, float y, float w, float h, const CConfigColors* options = nullptr)
{
    auto object = std::make_unique<Draw>(options);
    object->SetDraw(&back);
    object->x = x;
    object->y = y;
    object->width = w;
    object->height = h;
    object->Show();
    object->selected = 0;
    return object;
}

// The expected value is x times the zoom, plus the origin's left edge, minus the scroll: 10.4 + 7
// - 3 = 14.4. Away from 100 % the rounding comes after the scroll is taken off: 1.0 at 150 % is
// 1.5, less 4 is -2.5, giving -3, whereas rounding 1.5 to 2 first would give -2.
TEST(DrawObjectGeometry, PagePointsMapToWindowPixels)
{
    struct Case {
        int zoomPercent;
        float x;
        int originLeft;
        int scroll;
        float expected;
    };
    const Case cases[] = {
        {100, 10.4f, 0, 0, 10.4f},  // unrounded at 100 %
        {100, 10.4f, 7, 3, 14.4f},
        {150, 10.4f, 0, 0, 16.0f},  // 15.6 rounds up
        {150, 1.0f, 0, 4, -3.0f},   // -2.5 rounds away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoomPercent << " " << c.x);
        CPageDraw draw;
        const CIntRect origin{c.originLeft, 0, 1000, 1000};
        draw.SetOrigin(&origin);
        draw.SetZoomPercent(c.zoomPercent);
        draw.SetScroll(c.scroll, 0);
        draw.x = c.x;
        EXPECT_FLOAT_EQ(draw.GetScreenLeft(), c.expected);
    }
}

TEST(DrawObjectGeometry, CreationPreviewsSizeFromTheirCorner)
{
    CPageDraw draw;
    const CIntRect origin{0, 0, 1000, 1000};
    draw.SetOrigin(&origin);
    draw.SetBounds(100, 100, 100, 100);
    // The corner at (100, 100) stays and the point becomes the opposite corner: width 100 - 40 =
    // 60, height 100 - 70 = 30. The earlier size plays no part.
    draw.SizeToPoint(40, 70);
    EXPECT_EQ((std::array<float, 4>{draw.x, draw.y, draw.width, draw.height}),
              (std::array<float, 4>{40, 70, 60, 30}));

    draw.SetBounds(50, 50, 60, 60);
    // SaveAnchor has to come first, because ResizeFromAnchor measures from the saved corner (50,
    // 50). A move of -20 puts the left edge at 30 with width 20; a move of +5 keeps the top at 50
    // with height 5.
    draw.SaveAnchor();
    draw.ResizeFromAnchor(-20, 5);
    EXPECT_EQ((std::array<float, 4>{draw.x, draw.y, draw.width, draw.height}),
              (std::array<float, 4>{30, 50, 20, 5}));
}

// Opacity is a percentage: 50 turns alpha 255 into 127, the fraction of 127.5 being dropped. Alpha
// 100 comes out as 49, one below the exact half, so a change in the arithmetic or its rounding can
// show up here.
TEST(DrawObjectColours, OpacityFadesAlphaAndTheOutlineFollowsTheSettings)
{
    CConfigColors options;
    CPageDraw draw(&options);
    draw.GetFont()->opacity = 50;
    EXPECT_EQ(draw.MakeColor(CColorRGBA::FromRGBA(255, 0, 0, 255)).alpha, 127);
    EXPECT_EQ(draw.MakeColor(CColorRGBA::FromRGBA(255, 0, 0, 100)).alpha, 49);
    draw.UpdateOutlineFlag(1);
    EXPECT_EQ(draw.outlineOn, 1);
    draw.UpdateOutlineFlag(0);
    EXPECT_EQ(draw.outlineOn, 0);
    // The settings change after the object was built, and UpdateOutlineFlag must still see it:
    // with outlineShown at 0, a request for the outline is refused.
    options.outlineShown = 0;
    draw.UpdateOutlineFlag(1);
    EXPECT_EQ(draw.outlineOn, 0);
}

// Holds one selected box over a white surface. The order of the members matters: box_ is built
// from surface_ and options_, so both must be declared before it. The selection is set after
// Place, which clears it.
class HandlesTest : public testing::Test {
protected:
    HandlesTest() : box_(Place<CPageDivDraw>(surface_.draw, 10, 20, 100, 50, &options_)) { box_->selected = 1; }

    const std::uint32_t handle_ = 0xFF1296DBu;  // the default handle colour
    CConfigColors options_;
    Surface surface_;
    std::unique_ptr<CPageDivDraw> box_;
    CPageDraw::HandleRects rects_{};
};

TEST_F(HandlesTest, ASelectedBoxGetsItsFrameAndEightOutlinedHandles)
{
    // PaintHandles both paints and fills rects_. Entry 8 is the box grown by 5 on each side, 10 -
    // 5 = 5 and 100 + 10 = 110, while the frame line itself is painted on the box's own edge at x
    // = 10. Entry 4 is the bottom right handle, starting 5 before the corner (110, 70).
    box_->PaintHandles(rects_, nullptr);
    EXPECT_EQ((std::array<float, 4>{rects_[8].x, rects_[8].y, rects_[8].width, rects_[8].height}),
              (std::array<float, 4>{5, 15, 110, 60}));
    EXPECT_EQ((std::array<float, 4>{rects_[4].x, rects_[4].y, rects_[4].width, rects_[4].height}),
              (std::array<float, 4>{105, 65, 9, 9}));
    EXPECT_EQ(surface_.Pixel(105, 68), handle_);  // its outline
    EXPECT_EQ(surface_.Pixel(109, 69), handle_);  // where it crosses the frame
    EXPECT_EQ(surface_.Pixel(107, 67), kWhite);   // none inside
    EXPECT_EQ(surface_.Pixel(10, 40), handle_);   // the frame
}

TEST_F(HandlesTest, OnlyTheFrameWhileEditedAndNothingUnselectedOrHidden)
{
    // While editing is set, the frame line is painted but the handles are not, and the frame entry
    // of rects_, which starts zeroed, still has no width.
    box_->editing = 1;
    box_->PaintHandles(rects_, nullptr);
    EXPECT_EQ(surface_.Pixel(10, 40), handle_);
    EXPECT_EQ(surface_.Pixel(105, 68), kWhite);
    EXPECT_EQ(rects_[8].width, 0.0f);

    Surface clean;
    // The first pass has a shown box that is not selected, the second a selected box that is
    // hidden. The frame line would fall on (10, 40), so a stray frame from either pass would show
    // there.
    for (bool hidden : {false, true}) {
        auto box = Place<CPageDivDraw>(clean.draw, 10, 20, 100, 50, &options_);
        box->selected = hidden ? 1 : 0;
        if (hidden)
            box->Hide();
        box->PaintHandles(rects_, nullptr);
        EXPECT_EQ(clean.Pixel(10, 40), kWhite);
    }
}

class BoxPaintTest : public testing::Test {
protected:
    std::unique_ptr<CPageDivDraw> Box(float x, float y, float w, float h)
    {
        auto box = Place<CPageDivDraw>(surface_.draw, x, y, w, h, &options_);
        box->SetStyleTable(&style_);
        return box;
    }

    CConfigColors options_;
    Surface surface_;
    CStyleTable style_;
};

TEST_F(BoxPaintTest, ABackgroundFillsExactlyTheBox)
{
    style_.backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    // The box covers x 10 to 39 and y 10 to 29, so column 40 and row 30 are the first outside. The
    // box is destroyed after this statement; what it painted stays on the surface.
    Box(10, 10, 30, 20)->Paint();
    EXPECT_EQ(surface_.Pixel(10, 10), kRed);
    EXPECT_EQ(surface_.Pixel(39, 29), kRed);
    EXPECT_EQ(surface_.Pixel(40, 20), kWhite);
    EXPECT_EQ(surface_.Pixel(20, 30), kWhite);
    EXPECT_EQ(surface_.Pixel(9, 20), kWhite);
}

TEST_F(BoxPaintTest, HalfOpacityHalvesTheBackgroundAlpha)
{
    style_.backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    auto box = Box(10, 10, 30, 20);
    box->GetFont()->opacity = 50;
    box->Paint();
    const std::uint32_t pixel = surface_.Pixel(20, 20);
    EXPECT_EQ(Channel(pixel, 16), 255);
    // Red at alpha 127 over white leaves green at 255 - 127 = 128; the tolerance of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(Channel(pixel, 8), 128, 2);
}

TEST_F(BoxPaintTest, OneLeftBorderAndTheOutlineOnTheOtherSides)
{
    style_.border.defaultBorder = 0;
    style_.border.left.width.pixel = 3;
    style_.border.left.width.unit = UnitCode::Px;
    style_.border.left.style = BorderLine::Solid;
    style_.border.left.color = CColorRGBA::FromRGBA(255, 0, 0, 255);
    struct Case {
        bool outline;
        bool selected;
        bool background;
        bool outlineShown;
    };
    // The outline shows for a box that has its flag on, is not selected and has no background; the
    // last three cases each break one of these conditions. The left border must be painted in all
    // four.
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, false, false},
                          Case{true, true, false, false}, Case{true, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.outline << c.selected << c.background);
        Surface surface;
        surface.draw.SetStylePen(255, 0, 0, 255, 0);  // a solid blue outline, easy to find
        style_.backgroundColor = c.background ? CColorRGBA::FromRGBA(0, 255, 0, 255) : CColorRGBA();
        auto box = Place<CPageDivDraw>(surface.draw, 10, 10, 40, 30, &options_);
        box->SetStyleTable(&style_);
        box->UpdateOutlineFlag(c.outline ? 1 : 0);
        box->selected = c.selected ? 1 : 0;
        box->Paint();
        EXPECT_EQ(surface.Pixel(11, 25), kRed);
        EXPECT_NE(surface.Pixel(14, 25), kRed);
        // The outline runs on the top edge and on the right edge line.
        const bool outlined = surface.Pixel(30, 10) == 0xFF0000FFu && surface.Pixel(50, 25) == 0xFF0000FFu;
        // Column 50 is 10 + 40, one past the box's last pixel column, so the right outline lies
        // just outside the area that a background fills.
        EXPECT_EQ(outlined, c.outlineShown);
        EXPECT_EQ(box->borderInsets[0], 3.0f);
    }
}

TEST(TextLayout, NarrowBoxesWrapAndCentredLinesShareTheSpace)
{
    tavrotest::FixedMetricsDraw metrics;  // 6 px a character at size 12
    CPageDivDraw box(nullptr);
    box.SetDraw(&metrics);
    box.Show();
    box.width = 10;
    box.height = 100;
    box.GetFont()->size = 12;
    box.GetFont()->alignment = TextAlign::Center;
    box.SetText(L"ab");
    // The text needs 12 px and the box has 10, so it breaks after one character. A line of 6 px
    // then leaves 4 px free, half of it on the left: an xOffset of 2.
    box.LayoutText(0, true);
    ASSERT_EQ(box.GetLineCount(), 2);
    EXPECT_EQ(box.lines[0].text, L"a");
    EXPECT_EQ(box.lines[0].xOffset, 2);
    EXPECT_EQ(box.lines[1].xOffset, 2);
}

// Six characters take 36 of the 40 px and a seventh would need 42, so 15 characters give lines of
// 6, 6 and 3. The same breaks must come out at 200 %, or text would reflow on zooming.
TEST(TextLayout, ZoomDoesNotChangeWhereTextWraps)
{
    tavrotest::FixedMetricsDraw metrics;
    std::vector<std::wstring> wrapped[2];
    const int zooms[2] = {100, 200};
    for (int i = 0; i < 2; ++i) {
        CPageDivDraw box(nullptr);
        box.SetDraw(&metrics);
        box.Show();
        box.width = 40;
        box.height = 100;
        box.GetFont()->size = 12;
        box.SetZoomPercent(zooms[i]);
        box.SetText(L"abcdefghijklmno");
        box.LayoutText(0, true);
        for (const CTextLine& line : box.lines)
            wrapped[i].push_back(line.text);
    }
    EXPECT_EQ(wrapped[0].size(), 3u);
    EXPECT_EQ(wrapped[0], wrapped[1]);
}

// Each line keeps the text its back-end shaped from frame to frame, drawn as
// the back-end draws text it shapes afresh, until the text, the font or the
// zoom changes.
TEST(TextLayout, LinesKeepTheirShapedTextUntilTheTextFontOrZoomChanges)
{
    Surface kept;
    Surface reshaped;
    // This back-end shapes its text afresh, so lines laid out through it keep no shaped text, and
    // its pixels are the reference for the other surface.
    reshaped.draw.SetReferenceFrame(true);
    std::unique_ptr<CPageDivDraw> boxes[2];
    for (int i = 0; i < 2; ++i) {
        boxes[i] = Place<CPageDivDraw>(i == 0 ? kept.draw : reshaped.draw, 10, 10, 150, 60);
        boxes[i]->GetFont()->size = 14;
        boxes[i]->GetFont()->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
        boxes[i]->SetText(L"Shaped 文字");
        boxes[i]->LayoutText(0, true);
    }
    CPageDivDraw& box = *boxes[0];
    ASSERT_EQ(box.GetLineCount(), 1);
    EXPECT_EQ(boxes[1]->lines[0].shaped, nullptr);
    int inked = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 170; ++x) {
            ASSERT_EQ(kept.Pixel(x, y), reshaped.Pixel(x, y)) << x << "," << y;
            inked += kept.Pixel(x, y) != kWhite;
        }
    // Guards against two blank surfaces passing as equal.
    EXPECT_GT(inked, 20);

    // Shaped text is compared by address: a second layout with nothing changed must keep the same
    // object, while a new zoom or font size must replace it. The replacement happens in
    // LayoutText, so a call follows each change.
    const CShapedText* first = box.lines[0].shaped.get();
    ASSERT_NE(first, nullptr);
    box.LayoutText(0, true);
    EXPECT_EQ(box.lines[0].shaped.get(), first);
    box.SetZoomPercent(200);
    box.LayoutText(0, true);
    const CShapedText* zoomed = box.lines[0].shaped.get();
    EXPECT_NE(zoomed, first);
    box.GetFont()->size = 16;
    box.LayoutText(0, true);
    EXPECT_NE(box.lines[0].shaped.get(), zoomed);
}

TEST(FormControls, NaturalSizesAndTheCheckBoxSquare)
{
    Surface surface;
    auto input = Place<CPageInputDraw>(surface.draw, 10, 10, 100, 20);
    input->kind = ElemeKind::TextInput;
    input->inputType = CPageInputDraw::kTextInput;
    input->Paint();
    EXPECT_EQ(input->GetContentWidth(), 165.0f);
    EXPECT_EQ(input->GetTextBlockHeight(), 20.0f);

    auto check = Place<CPageInputDraw>(surface.draw, 10, 50, 20, 14);
    check->kind = ElemeKind::Checkbox;
    check->Paint();
    EXPECT_EQ(check->GetContentWidth(), 13.0f);
    EXPECT_EQ(check->GetTextBlockHeight(), 13.0f);
    // Row 57 is halfway down the 14 px high box. Column 12 is still outside the square, 13 is its
    // left edge and 20 lies inside it.
    EXPECT_EQ(surface.Pixel(12, 57), kWhite);
    EXPECT_EQ(surface.Pixel(13, 57), 0xFFA9A9A9u);  // the square's left edge at L + 3
    EXPECT_EQ(surface.Pixel(20, 57), 0xFFDEDEDEu);
}

// A control's default frame is its box's outermost pixels, as a browser
// draws a 1px border inside the box: nothing is painted past the box. A
// background colour the user gave the control fills it under the frame.
TEST(FormControls, TheDefaultFrameStaysInsideTheBoxOverTheControlsBackground)
{
    constexpr std::uint32_t kFrame = 0xFFA9A9A9u;
    struct Case {
        const char* name;
        int kind;
        int inputType;
    };
    const Case cases[] = {
        {"button", ElemeKind::Button, 0},
        {"input button", ElemeKind::TextInput, CPageInputDraw::kButtonInput},
        {"text input", ElemeKind::TextInput, CPageInputDraw::kTextInput},
        {"select", ElemeKind::Select, 0},
        {"text area", ElemeKind::TextArea, 0},
    };
    // The box covers x 10 to 109 and y 10 to 49. A point on each of the four edges must have the
    // frame colour, and the points at x = 110 or y = 50 must stay white.
    for (const Case& c : cases) {
        for (const bool coloured : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (coloured ? " coloured" : ""));
            Surface surface;
            CStyleTable style;
            style.backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
            auto control = Place<CPageInputDraw>(surface.draw, 10, 10, 100, 40);
            control->kind = c.kind;
            control->inputType = c.inputType;
            if (coloured)
                control->SetStyleTable(&style);
            control->Paint();
            EXPECT_EQ(surface.Pixel(10, 30), kFrame);
            EXPECT_EQ(surface.Pixel(109, 30), kFrame);
            EXPECT_EQ(surface.Pixel(60, 10), kFrame);
            EXPECT_EQ(surface.Pixel(60, 49), kFrame);
            EXPECT_EQ(surface.Pixel(110, 30), kWhite);
            EXPECT_EQ(surface.Pixel(60, 50), kWhite);
            EXPECT_EQ(surface.Pixel(110, 50), kWhite);
            if (coloured)
                EXPECT_EQ(surface.Pixel(20, 30), kRed);
        }
    }
}

TEST(PicturePaint, APictureElementWithoutPictureShowsThePlaceholder)
{
    // The surface is larger than the default 200 because the box reaches to 310. The placeholder's
    // coloured band ends 20 px inside the box: 29 is still coloured, and the middle is white from
    // 30 to 310 - 20 - 1 = 289.
    Surface surface(340, 340);
    auto image = Place<CPageDrawImage>(surface.draw, 10, 10, 300, 300);
    image->Paint();
    EXPECT_EQ(surface.Pixel(15, 15), 0xFF1296DBu);
    EXPECT_EQ(surface.Pixel(30, 30), kWhite);
    EXPECT_EQ(surface.Pixel(29, 29), 0xFF1296DBu);
    EXPECT_EQ(surface.Pixel(289, 289), kWhite);
}

}

// A build-all run lays no text out on the pages it loads, while the pages
// the user works in go on measuring their text during the run.
TEST(TextLayout, OnlyTheBuildRunsOwnPagesSkipTextLayout)
{
    tavrotest::FixedMetricsDraw metrics;
    struct Case {
        const char* name;
        bool buildView;
        bool appRunning;
        bool laidOut;
    };
    const Case cases[] = {
        {"a page of the run", true, true, false},
        {"the user's page while a run goes on", false, true, true},
        {"the user's page", false, false, true},
    };
    // The view's own buildRun mark decides, not the application-wide running state: the second
    // case has a run going on and still expects lines.
    for (const Case& c : cases) {
        CPageView view;
        view.buildRun = c.buildView ? 1 : 0;
        // This state is shared by the whole process, so it is switched off at the end of the pass.
        // The check in between is an EXPECT, which carries on after a failure, so the reset is
        // still reached.
        CanvasServices().SetBuildRunning(c.appRunning);
        CPageDivDraw box(nullptr);
        box.pageView = &view;
        box.SetDraw(&metrics);
        box.Show();
        box.width = 40;
        box.height = 100;
        box.GetFont()->size = 12;
        box.SetText(L"abcdefghijklmno");
        box.LayoutText(0, true);
        EXPECT_EQ(box.GetLineCount() > 0, c.laidOut) << c.name;
        CanvasServices().SetBuildRunning(false);
    }
}
