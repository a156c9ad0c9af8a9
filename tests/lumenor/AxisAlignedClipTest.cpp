// Pushed clips on the window render target: a stack of rectangles, each
// cut to the one below, placed by the transform current at the push, that
// every drawing call and Clear stay inside; the pixels outside stay as the
// frame before left them.
#include "LumenorFixture.h"

#include "lumenor/ID2D1Bitmap.h"
#include "lumenor/ID2D1GeometrySink.h"
#include "lumenor/IDWriteFactory.h"

#include <functional>
#include <string>
#include <vector>

namespace axis_aligned_clip_test {

using tavrotest::LumenorFixture;

// Pixels are compared as 0xAARRGGBB, so a fully covered pixel of the opaque brush {0, 0, 1, 1}
// reads 0xFF0000FF.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A half-open rectangle in target pixels: right and bottom are the first column and row outside.
// {0, 0, 0, 0} therefore contains no pixel, which is how a case says that nothing may be drawn.
struct Box {
    int left;
    int top;
    int right;
    int bottom;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Holds one of each resource the drawing calls need, all opaque blue or drawn with the blue brush.
// A drawing is first read back unclipped through Pixels(), then repeated under clips and checked
// against that copy by ExpectCutToBox(), so no expected shape has to be written by hand.
class AxisAlignedClipTest : public LumenorFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because target_ and loader_ are used from the next line on.
        LumenorFixture::SetUp();
        ASSERT_TRUE(target_->CreateSolidColorBrush({0, 0, 1, 1}, &blue_));
        // One blue buffer feeds both bitmaps: the page reads all of it at kWidth * 4 bytes a row,
        // the tile only its first 16 pixels at 4 * 4 = 16 bytes a row.
        const std::vector<std::uint32_t> opaque(kWidth * kHeight, kBlue);
        ASSERT_TRUE(target_->CreateBitmap({kWidth, kHeight}, opaque.data(), kWidth * 4, false, &page_));
        ASSERT_TRUE(target_->CreateBitmap({4, 4}, opaque.data(), 16, false, &tile_));
        ASSERT_TRUE(loader_->GetFactory()->CreatePathGeometry(&diamond_));
        ID2D1GeometrySink* sink = nullptr;
        ASSERT_TRUE(diamond_->Open(&sink));
        // The diamond holds every point with |x - 100| + |y - 100| up to 300. The target's corners
        // reach only 100 + 100 = 200, so filling it paints the whole target.
        sink->BeginFigure({100, -200}, d2d::FigureBegin::Filled);
        sink->AddLine({400, 100});
        sink->AddLine({100, 400});
        sink->AddLine({-200, 100});
        sink->EndFigure(d2d::FigureEnd::Closed);
        ASSERT_TRUE(sink->Close());
        sink->Release();
        ASSERT_TRUE(loader_->GetTextFactory()->CreateTextFormat(u"Arial", 700, d2d::FontStyle::Normal,
                                                                d2d::FontStretch::Normal, 60, u"en-us", &font_));
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp leaves the later pointers null, and googletest still runs
        // TearDown, hence the test before each Release.
        for (LumenorUnknown* object : std::initializer_list<LumenorUnknown*>{blue_, page_, tile_, diamond_, font_})
            if (object)
                object->Release();
        LumenorFixture::TearDown();
    }

    // Row by row from the top, so pixel (x, y) is at y * kWidth + x, the index ExpectCutToBox()
    // reads.
    std::vector<std::uint32_t> Pixels() const
    {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                all.push_back(Pixel(x, y));
        return all;
    }

    // Inside the box the pixels are those of the unclipped drawing, outside
    // it they are still white.
    void ExpectCutToBox(const Box& box, const std::vector<std::uint32_t>& unclipped) const
    {
        // ASSERT ends this function at the first wrong pixel instead of reporting up to 40000 of
        // them. It does not end the calling test, which still pops its clips and closes the frame.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(Pixel(x, y), box.Contains(x, y) ? unclipped[std::size_t(y * kWidth + x)] : kWhite)
                    << x << "," << y;
    }

    ID2D1SolidColorBrush* blue_ = nullptr;
    ID2D1Bitmap* page_ = nullptr;
    ID2D1Bitmap* tile_ = nullptr;
    ID2D1PathGeometry* diamond_ = nullptr;
    IDWriteTextFormat* font_ = nullptr;
};

using Draw = std::function<void(ID2D1RenderTarget&)>;

// Each call draws over most of the 200 x 200 target.
struct Call {
    const char* name;
    Draw draw;
};

// The clips function runs inside an open frame and leaves its clips pushed; inside is the area
// they should leave, in target pixels whatever transform was set at the push.
struct ClipCase {
    const char* name;
    std::function<void(ID2D1RenderTarget&)> clips;
    Box inside;
};

void Push(ID2D1RenderTarget& target, d2d::RectF rect, d2d::AntialiasMode mode = d2d::AntialiasMode::Aliased)
{
    target.PushAxisAlignedClip(rect, mode);
}

TEST_F(AxisAlignedClipTest, EveryDrawingCallStaysInsideTheClipStack)
{
    // Cases that set a transform put the identity back before they return, so the drawing itself
    // lands where the unclipped one did. In the fractional case pixel 20 stays because its centre
    // 20.5 is past 20.4, pixel 30 goes because 30.5 is before 30.6, and pixel 80 stays with its
    // centre exactly on 80.5.
    const std::vector<ClipCase> clips{
        {"one clip", [](auto& t) { Push(t, {20, 30, 80, 90}); }, {20, 30, 80, 90}},
        {"nested clips intersect",
         [](auto& t) {
             Push(t, {20, 30, 80, 90});
             // The larger left and top and the smaller right and bottom win: max(20, 50), max(30,
             // 10), min(80, 150), min(90, 60) gives {50, 30, 80, 60}.
             Push(t, {50, 10, 150, 60});
         },
         {50, 30, 80, 60}},
        {"a pop restores the clip below",
         [](auto& t) {
             Push(t, {20, 30, 80, 90});
             Push(t, {50, 10, 150, 60});
             t.PopAxisAlignedClip();
         },
         {20, 30, 80, 90}},
        {"disjoint clips leave nothing",
         [](auto& t) {
             Push(t, {20, 30, 80, 90});
             // The second clip starts at 100, past the first one's end at 80 and 90, so the
             // intersection is empty and must not turn into an inverted or unlimited clip.
             Push(t, {100, 100, 150, 150});
         },
         {0, 0, 0, 0}},
        {"the push's transform places the clip, later ones do not move it",
         [](auto& t) {
             t.SetTransform(d2d::Matrix3x2F::Translation(10, 5));
             Push(t, {20, 30, 80, 90});
             t.SetTransform(d2d::Matrix3x2F::Identity());
         },
         {30, 35, 90, 95}},
        {"a scaled clip",
         [](auto& t) {
             t.SetTransform({2, 0, 0, 2, 0, 0});
             Push(t, {10, 10, 40, 30});
             t.SetTransform(d2d::Matrix3x2F::Identity());
         },
         {20, 20, 80, 60}},
        {"a turned clip keeps its device bounds",
         [](auto& t) {
             // This matrix maps (x, y) to (100 - y, x). The rectangle's y range 20 to 60 becomes x
             // 40 to 80, and its x range 10 to 40 becomes y 10 to 40.
             t.SetTransform({0, 1, -1, 0, 100, 0});
             Push(t, {10, 20, 40, 60});
             t.SetTransform(d2d::Matrix3x2F::Identity());
         },
         {40, 10, 80, 40}},
        {"fractional edges keep the pixels whose centres are inside",
         [](auto& t) { Push(t, {20.4f, 30.6f, 80.5f, 90.7f}, d2d::AntialiasMode::PerPrimitive); },
         {20, 31, 80, 91}},
        {"a clip past the target ends at its edge", [](auto& t) { Push(t, {-50, 150, 400, 900}); }, {0, 150, 200, 200}},
    };
    // Most shapes overshoot the target, so a clip that fails on any side shows. The on-pixel and
    // off-pixel rectangles differ in whether their edges fall on whole pixels.
    const std::vector<Call> calls{
        {"Clear", [](auto& t) { t.Clear({0, 0, 1, 1}); }},
        {"FillRectangle on pixels", [this](auto& t) { t.FillRectangle({-10, -10, 210, 210}, blue_); }},
        {"FillRectangle off pixels", [this](auto& t) { t.FillRectangle({-10.5f, -10.5f, 210.5f, 210.5f}, blue_); }},
        {"FillEllipse", [this](auto& t) { t.FillEllipse({100, 100}, 120, 110, blue_); }},
        {"DrawLine", [this](auto& t) { t.DrawLine({-10, 100}, {210, 100}, blue_, 300, nullptr); }},
        {"DrawRectangle", [this](auto& t) { t.DrawRectangle({20.5f, 25.5f, 179.5f, 170.5f}, blue_, 30, nullptr); }},
        {"DrawEllipse", [this](auto& t) { t.DrawEllipse({100, 100}, 60, 50, blue_, 45, nullptr); }},
        {"FillGeometry", [this](auto& t) { t.FillGeometry(diamond_, blue_); }},
        {"DrawGeometry", [this](auto& t) { t.DrawGeometry(diamond_, blue_, 500, nullptr); }},
        {"DrawBitmap at its size",
         [this](auto& t) { t.DrawBitmap(page_, {0, 0, 200, 200}, 1, d2d::Interpolation::Linear, nullptr); }},
        {"DrawBitmap scaled",
         [this](auto& t) { t.DrawBitmap(tile_, {-5, -5, 205, 205}, 0.5f, d2d::Interpolation::Linear, nullptr); }},
        {"DrawText",
         [this](auto& t) {
             // Four rows of text start 50 apart in boxes 70 high, so together they reach down the
             // whole target.
             for (float y = 0; y < 200; y += 50)
                 t.DrawText(u"MWMWMWMW", 8, font_, {0, y, 400, y + 70}, blue_, false);
         }},
        {"DrawText cut to its box",
         [this](auto& t) { t.DrawText(u"MWMWMWMW", 8, font_, {25, 25, 175, 75}, blue_, true); }},
    };
    for (const ClipCase& clip : clips) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(clip.name) + " / " + call.name);
            Begin();
            call.draw(*target_);
            ASSERT_TRUE(target_->EndDraw());
            const std::vector<std::uint32_t> unclipped = Pixels();
            // A call that painted nothing would pass under any clip, so the reference must differ
            // from an all-white target.
            ASSERT_NE(unclipped, std::vector<std::uint32_t>(unclipped.size(), kWhite));
            Begin();
            clip.clips(*target_);
            call.draw(*target_);
            // The pixels are read while the frame is open and the clips are still pushed.
            ExpectCutToBox(clip.inside, unclipped);
            target_->SetTransform(d2d::Matrix3x2F::Identity());
            // Pops past the bottom of the stack are ignored.
            for (int i = 0; i < 3; ++i)
                target_->PopAxisAlignedClip();
            // EndDraw() succeeds only with every clip popped; no case pushes more than two, so
            // three pops empty the stack.
            ASSERT_TRUE(target_->EndDraw());
        }
    }
}

TEST_F(AxisAlignedClipTest, APartialFrameKeepsThePicturesOfTheFramesBefore)
{
    ID2D1SolidColorBrush* red = nullptr;
    ASSERT_TRUE(target_->CreateSolidColorBrush({1, 0, 0, 1}, &red));
    Begin();
    target_->FillRectangle({0, 0, 100, 200}, red);
    ASSERT_TRUE(target_->EndDraw());

    // BeginDraw() is called directly because the fixture's Begin() leaves a white target, which
    // would wipe the red half this frame must keep.
    target_->BeginDraw();
    target_->PushAxisAlignedClip({50, 50, 150, 150}, d2d::AntialiasMode::Aliased);
    target_->Clear({0, 0, 1, 1});
    target_->PopAxisAlignedClip();
    ASSERT_TRUE(target_->EndDraw());
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(60, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(160, 10), kWhite);
    EXPECT_EQ(Pixel(60, 60), kBlue);
    EXPECT_EQ(Pixel(149, 149), kBlue);
    // Column 150 is the first one outside the clip, while 149 above is the last inside.
    EXPECT_EQ(Pixel(150, 149), kWhite);
    // The window shows the target as presented.
    EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 60, 60), kBlue);
    EXPECT_EQ(harness_.WindowPixel(window_.m_hWnd, 10, 10), 0xFFFF0000u);
    red->Release();
}

TEST_F(AxisAlignedClipTest, AFrameLeftWithAPushedClipReportsItAndTheNextFrameIsWhole)
{
    Begin();
    target_->PushAxisAlignedClip({0, 0, 10, 10}, d2d::AntialiasMode::Aliased);
    // The unpopped clip makes EndDraw() return false. The next BeginDraw() must start with an
    // empty stack: pixel (199, 199) lies far outside the 10 x 10 clip and turns blue only if that
    // clip is gone.
    EXPECT_FALSE(target_->EndDraw());
    target_->BeginDraw();
    target_->Clear({0, 0, 1, 1});
    EXPECT_TRUE(target_->EndDraw());
    EXPECT_EQ(Pixel(199, 199), kBlue);
}

}
