// Full paint passes of the page painter over 20, 200 and 2,000 boxes with
// text, borders, rounded corners and shadows, timed against the same walk on
// a back-end that draws nothing (the painter's own cost) and against the
// snapshot frame a drag paints; and a font pass over 2,000 boxes.
#include "canvas/CImageCache.h"
#include "canvas/CPageCanvas.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/ElemeKind.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/MemoryDC.h"
#include "store/CProjectModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Boxes of 40 x 20 stand on a grid with steps of 44 x 24, which leaves 4 pixels between
// neighbours.
constexpr int kColumns = 50;
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 20;

// Measures text as the GDI back-end does and draws nothing.
class SilentDraw : public GDIDraw {
public:
    // Only the drawing calls are overridden; what is not listed here, text measuring included,
    // still runs as in GDIDraw, so the painter takes the same decisions with either back-end.
    void DrawFilledRect(int, int, int, int) override {}
    void DrawLine(CDrawPen*, float, float, float, float) override {}
    void DrawRect(CDrawPen*, float, float, float, float) override {}
    void DrawRectDashArray(CDrawPen*, float, float, float, float) override {}
    void FillRect(CDrawBrush*, float, float, float, float) override {}
    void DrawText(CDrawBrush*, const std::wstring&, float, float, float, float, CFontStyle*, int, float) override {}
    void DrawBorderSide(int, CStyleTable*, CDrawPen*, float, float, float, float, float, float) override {}
    void DrawRoundedBox(CStyleTable*, CDrawPen*, float, float, float, float, float, float) override {}
    void FillRoundedBox(CStyleTable*, CDrawBrush*, float, float, float, float, float, float) override {}
    void DrawImage(CD2DImageHolder*, float, float, float, float, float) override {}
    void DrawImageAlpha(CD2DImageHolder*, float, float, float, float, float, float, float, float, float) override {}
};

CUnitValue Px(int pixels)
{
    CUnitValue length = ParseUnitValue(std::to_wstring(pixels) + L"px");
    // The pixel field is also set by hand, so Px(3) holds 3 there whatever the parse leaves in it.
    length.pixel = float(pixels);
    return length;
}

// A page of boxes in a grid, painted onto a memory bitmap.
class BenchPage {
public:
    // The bitmap grows with the count: 2,000 boxes give 50 * 44 + 20 = 2220 by (40 + 1) * 24 + 20
    // = 1004 pixels, 20 boxes give the same width and a height of 44. The extra row and the margin
    // keep the last box inside.
    BenchPage(GDIDraw& draw, int count) : screen_(kColumns * 44 + 20, (count / kColumns + 1) * 24 + 20,
                                                    gfx::PixelFormat::Rgb24)
    {
        project_.folder = std::filesystem::temp_directory_path().wstring();
        dc_.SelectBitmap(&screen_);
        // The back-end needs its target before BeginScene, and the DC needs its bitmap before
        // that. The draw object belongs to the caller and must outlive the page.
        draw.SetDC(&dc_);
        draw.BeginScene();
        // The view is exactly as large as the bitmap, so the whole grid is in sight in each frame.
        viewSize_ = {screen_.Width(), screen_.Height()};
        view_.SetDraw(&draw);
        view_.SetImageCache(std::make_unique<CImageCache>(&draw, &project_));
        // The painter is given addresses inside view_, so the boxes AddBox pushes later into the
        // same list are the ones it paints.
        painter_.SetContext(&view_.GetPageData(), &pageRect_, &view_.GetElements(), &view_.GetSelection());
        painter_.SetOptions(&options_);
        painter_.SetPageView(&view_);
        painter_.SetViewSize(&viewSize_);
        painter_.SetDraw(&draw);
        // View and painter know each other: the painter got the view above, and the view gets the
        // painter here, before the first frame.
        view_.SetPainter(&painter_);
        font_.size = 12;
        font_.family = L"DejaVu Sans";
        for (int i = 0; i < count; ++i)
            AddBox(i);
        Frame();  // draw objects, shadows and text layouts are made once
    }
    // The body runs before the members are destroyed, so the history is emptied while the painter,
    // the project and the bitmap still exist.
    ~BenchPage() { view_.GetHistory().Clear(); }

    void Frame() { painter_.Paint(&font_); }
    CPageView& View() { return view_; }
    CPageCanvas& Painter() { return painter_; }

private:
    void AddBox(int i)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = std::to_wstring(i);
        element->kind = ElemeKind::Div;
        // Column from the remainder, row from the quotient: box 53 is in column 3 of row 1, so
        // left is 10 + 3 * 44 = 142, top is 10 + 24 = 34, and its rectangle ends at 182, 54.
        const int left = 10 + (i % kColumns) * 44;
        const int top = 10 + (i / kColumns) * 24;
        element->SetRect(left, top, left + kBoxWidth, top + kBoxHeight);
        // The boxes are given no parent, so the offset is simply the position on the page and must
        // agree with the rectangle above.
        element->offsetInParent = {float(left), float(top)};
        element->text = L"Box " + std::to_wstring(i);
        CStyleTable& style = *element->GetStyleTable(true);
        style.backgroundColor = CColorRGBA::FromRGBA(230, 240, 250, 255);
        style.border.defaultBorder = 0;
        style.border.allSides = 1;
        // The four sides get the same 1 px solid line, and the corners below the same 4 px radius,
        // so each box costs the painter the same kind of work.
        for (CBorderSide* side : {&style.border.top, &style.border.right, &style.border.bottom, &style.border.left})
            *side = {Px(1), BorderLine::Solid, CColorRGBA::FromRGBA(40, 80, 160, 255)};
        style.radius = std::make_unique<CRadiusStyle>();
        style.radius->allCorners = 1;
        for (CUnitValue* corner : {&style.radius->topLeft, &style.radius->topRight, &style.radius->bottomRight,
                                   &style.radius->bottomLeft})
            *corner = Px(4);
        style.shadow = std::make_unique<CShadowStyle>();
        style.shadow->blur = Px(3);
        style.shadow->offsetX = Px(2);
        style.shadow->offsetY = Px(2);
        style.shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 120);
        view_.GetElements().push_back(element);
    }

    // Members are destroyed in reverse order, so the DC goes before the bitmap selected into it
    // and the painter before the view it points to. Keep the order.
    gfx::Bitmap screen_;
    gfx::MemoryDC dc_;
    CProjectModel project_;
    CConfigColors options_;
    CPageView view_;
    CPageCanvas painter_;
    // Larger than the biggest bitmap, 2220 x 1004, so the boxes lie within the page at each
    // benchmarked count.
    CIntRect pageRect_{0, 0, 2300, 2000};
    CViewSize viewSize_;
    CFontStyle font_;
};

void BM_FullPass(benchmark::State& state)
{
    // Declared before the page on purpose: the page keeps pointers to it and is destroyed first.
    GDIDraw draw;
    BenchPage page(draw, int(state.range(0)));
    for (auto _ : state)
        page.Frame();
    // Items are boxes, not frames, so the rate can be compared between different counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullPass)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The reference: the painter's walk with every drawing call a no-op.
void BM_FullPassDrawingNothing(benchmark::State& state)
{
    // The same page and the same walk as BM_FullPass; the difference between the two times is what
    // the drawing itself costs.
    SilentDraw draw;
    BenchPage page(draw, int(state.range(0)));
    for (auto _ : state)
        page.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FullPassDrawingNothing)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The frame of a drag: the snapshot and one live box.
void BM_SnapshotFrame(benchmark::State& state)
{
    GDIDraw draw;
    BenchPage page(draw, int(state.range(0)));
    // The last box stays live. The frame after this call is painted before the loop, so first-time
    // work for the snapshot is not timed.
    page.Painter().BeginSnapshotFor(page.View().GetElements().back());
    page.Frame();
    for (auto _ : state)
        page.Frame();
    // Counts the full number of boxes although a frame redraws only one of them live, so the rate
    // reads against that of BM_FullPass.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnapshotFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A font pass: every font merged again and every element checked for a
// changed text measure.
void BM_FontPass(benchmark::State& state)
{
    GDIDraw draw;
    BenchPage page(draw, int(state.range(0)));
    for (auto _ : state) {
        // Set again before each frame, so each iteration asks for the font pass even if painting
        // resets the flag.
        page.View().contentChanged = 1;
        page.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FontPass)->Arg(2000)->Unit(benchmark::kMicrosecond);

}
