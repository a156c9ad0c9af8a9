// The Direct2D-shaped back-end (libLumenor on AGG) against the GDI+-shaped
// one (gfx on Cairo) drawing the same scene of 2,000 elements at 1280 x 800
// (goal: lumenor within 1.3x gfx); lumenor's render target against the same
// fills made straight on AGG (goal: within 1.2x); and MeasureText of each
// back-end, cold (measured) and warm (from the shared cache).
#include "BuiltLumenor.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/CD2DStrokeStyleSet.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "lumenor/ID2D1Factory.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "support/DrawingScene.h"

#include <agg_ellipse.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kPageWidth = 1280;
constexpr int kPageHeight = 800;
constexpr int kElements = 2000;
// Each count stands for two shapes, an ellipse and a rectangle, so one iteration of a fill
// benchmark draws 4,000 shapes.
constexpr int kFills = 2000;

// Where element i of the big page goes: the scene's elements tiled over it.
void PlaceElement(int i, float& dx, float& dy)
{
    // The modulus keeps the scene's whole area on the page: dx plus the scene's width stays below
    // 1280. The offsets depend on i alone, so both back-ends get the same layout; i = 3 gives 159
    // and 93 before the modulus.
    dx = float((i * 53) % (kPageWidth - tavrotest::DrawingScene::kWidth));
    dy = float((i * 31) % (kPageHeight - tavrotest::DrawingScene::kHeight));
}

// Issues the same calls through BaseDraw for either back-end. Clearing the page and finishing the
// frame stay with the caller, because each back-end does them differently; both callers build the
// scene on the same draw object they pass here.
void DrawPage(BaseDraw& draw, tavrotest::DrawingScene& scene)
{
    draw.BeginScene();
    draw.DrawFilledRect(10, 10, kPageWidth - 10, kPageHeight - 10);
    for (int i = 0; i < kElements; ++i) {
        float dx = 0;
        float dy = 0;
        PlaceElement(i, dx, dy);
        scene.DrawElement(i, dx, dy);
    }
}

// A headless window of the page's size with a lumenor target and back-end.
class LumenorPage {
public:
    // Any failure returns before draw_ is made, which is what Ready() reports.
    LumenorPage(int width, int height)
    {
        UseBuiltLumenor();
        loader_ = std::make_unique<CD2DLoader>();
        os::WNDCLASS cls;
        cls.lpszClassName = L"LumenorBench";
        cls.lpfnWndProc = &os::DefWindowProc;
        // The class outlives a single page, and several benchmarks in one process create pages, so
        // it is registered only when it is not there yet.
        if (!os::IsClassRegistered(cls.lpszClassName))
            os::RegisterClass(cls);
        window_ = os::CreateWindowEx(0, cls.lpszClassName, L"", os::WS_POPUP | os::WS_VISIBLE, 0, 0, width, height,
                                     nullptr, 0);
        // The order of the test matters: the factory is asked for a target only once the library
        // is known to be loaded.
        if (!loader_->IsLoaded() || !loader_->GetFactory()->CreateHwndRenderTarget(window_, {0, 0}, &target_))
            return;
        styles_.Create(loader_->GetFactory());
        draw_ = std::make_unique<DirectDraw>(loader_.get());
        draw_->Attach(target_, &styles_);
    }
    // Tears down in reverse order of use: the back-end goes first because it was attached to the
    // target and the stroke styles, and the window goes after the target that draws into it. The
    // null check covers a constructor that failed before a target existed.
    ~LumenorPage()
    {
        draw_.reset();
        styles_.ReleaseAll();
        if (target_)
            target_->Release();
        os::DestroyWindow(window_);
    }
    // Must be checked before Draw(), which dereferences draw_ without a test.
    bool Ready() const { return draw_ != nullptr; }
    ID2D1HwndRenderTarget* Target() const { return target_; }
    DirectDraw& Draw() const { return *draw_; }

private:
    // Declared first so that it is destroyed last, after every member obtained through its
    // factory.
    std::unique_ptr<CD2DLoader> loader_;
    os::HWND window_ = nullptr;
    // Holds a reference that the destructor releases; Target() hands it out without adding one.
    ID2D1HwndRenderTarget* target_ = nullptr;
    CD2DStrokeStyleSet styles_;
    std::unique_ptr<DirectDraw> draw_;
};

void BM_ScenePageGfx(benchmark::State& state)
{
    os::TestHarness harness({kPageWidth, kPageHeight});
    gfx::Bitmap bitmap(kPageWidth, kPageHeight, gfx::PixelFormat::Rgb24);
    gfx::MemoryDC dc;
    dc.SelectBitmap(&bitmap);
    GDIDraw draw;
    draw.SetDC(&dc);
    tavrotest::DrawingScene scene(draw);
    for (auto _ : state) {
        dc.FillSolidRect(0, 0, kPageWidth, kPageHeight, gfx::MakeColorRef(255, 255, 255));
        DrawPage(draw, scene);
        // Flushing inside the loop counts its cost in the iteration, as EndDraw is counted for
        // lumenor.
        dc.Flush();
    }
    dc.SelectBitmap(nullptr);
}
BENCHMARK(BM_ScenePageGfx)->Unit(benchmark::kMillisecond);

void BM_ScenePageLumenor(benchmark::State& state)
{
    os::TestHarness harness({kPageWidth, kPageHeight});
    LumenorPage page(kPageWidth, kPageHeight);
    if (!page.Ready()) {
        state.SkipWithError("libLumenor.so not loaded");
        return;
    }
    tavrotest::DrawingScene scene(page.Draw());
    for (auto _ : state) {
        page.Target()->BeginDraw();
        page.Target()->Clear({1, 1, 1, 1});
        DrawPage(page.Draw(), scene);
        page.Target()->EndDraw();
    }
}
BENCHMARK(BM_ScenePageLumenor)->Unit(benchmark::kMillisecond);

// Left edge of fill i's 80-pixel-wide box. The remainder is at most 1199, so the box ends by 1279
// and nothing is clipped; i = 33 gives 1221 % 1200 = 21.
float FillX(int i)
{
    return float((i * 37) % (kPageWidth - 80));
}

// The same for the 60-pixel-high box: at most 739, and i = 33 gives 759 % 740 = 19.
float FillY(int i)
{
    return float((i * 23) % (kPageHeight - 60));
}

void BM_FillsLumenor(benchmark::State& state)
{
    os::TestHarness harness({kPageWidth, kPageHeight});
    LumenorPage page(kPageWidth, kPageHeight);
    if (!page.Ready()) {
        state.SkipWithError("libLumenor.so not loaded");
        return;
    }
    ID2D1SolidColorBrush* brush = nullptr;
    page.Target()->CreateSolidColorBrush({0.2f, 0.5f, 0.8f, 0.8f}, &brush);
    for (auto _ : state) {
        for (int i = 0; i < kFills; ++i) {
            page.Target()->FillEllipse({FillX(i) + 40, FillY(i) + 30}, 40, 30, brush);
            // The right and bottom edges fall on half pixels, so the rectangle has partly covered
            // pixels to blend as well as full ones.
            page.Target()->FillRectangle({FillX(i) + 10, FillY(i) + 10, FillX(i) + 70.5f, FillY(i) + 50.5f}, brush);
        }
        benchmark::DoNotOptimize(page.Target()->PixelData(nullptr));
    }
    brush->Release();
}
BENCHMARK(BM_FillsLumenor)->Unit(benchmark::kMillisecond);

void BM_FillsAgg(benchmark::State& state)
{
    // Four bytes per pixel, all 255, start the page as opaque white; the row stride below is
    // therefore 1280 * 4 = 5120 bytes.
    std::vector<agg::int8u> pixels(std::size_t(kPageWidth) * kPageHeight * 4, 255);
    agg::rendering_buffer buffer(pixels.data(), kPageWidth, kPageHeight, kPageWidth * 4);
    agg::pixfmt_bgra32_pre format(buffer);
    agg::renderer_base<agg::pixfmt_bgra32_pre> renderer(format);
    // The lumenor brush's colour in bytes: 0.2, 0.5 and 0.8 of 255 are 51, 128 (rounded) and 204.
    // It is premultiplied because the pixel format stores premultiplied colour.
    const agg::rgba8 colour = agg::rgba8(51, 128, 204, 204).premultiply();
    for (auto _ : state) {
        for (int i = 0; i < kFills; ++i) {
            agg::rasterizer_scanline_aa<> rasterizer;
            agg::scanline_u8 scanline;
            agg::ellipse shape(FillX(i) + 40, FillY(i) + 30, 40, 30);
            rasterizer.add_path(shape);
            agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, colour);
            // Drops the ellipse's outline so that the same rasterizer can take the rectangle as a
            // separate shape.
            rasterizer.reset();
            rasterizer.move_to_d(FillX(i) + 10, FillY(i) + 10);
            rasterizer.line_to_d(FillX(i) + 70.5, FillY(i) + 10);
            rasterizer.line_to_d(FillX(i) + 70.5, FillY(i) + 50.5);
            rasterizer.line_to_d(FillX(i) + 10, FillY(i) + 50.5);
            rasterizer.close_polygon();
            agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, colour);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FillsAgg)->Unit(benchmark::kMillisecond);

const wchar_t* const kWords[] = {L"Lumenor", L"画布", L"drawing", L"a ", L"Second line"};

// One iteration measures all five words, so the reported time is for the set, not for one text.
// The cache is cleared once before the loop: a warm run fills it in its first pass and reads it
// afterwards, and entries left by an earlier benchmark cannot help.
void MeasureWords(benchmark::State& state, BaseDraw& draw, bool warm)
{
    CFontStyle font;
    font.size = 14;
    float size[2];
    CTextMeasureCache::Shared().Clear();
    for (auto _ : state) {
        for (const wchar_t* word : kWords)
            benchmark::DoNotOptimize(draw.MeasureText(word, &font, size, warm));
    }
}

void BM_MeasureTextGfxCold(benchmark::State& state)
{
    GDIDraw draw;
    MeasureWords(state, draw, false);
}
BENCHMARK(BM_MeasureTextGfxCold);

void BM_MeasureTextGfxWarm(benchmark::State& state)
{
    GDIDraw draw;
    MeasureWords(state, draw, true);
}
BENCHMARK(BM_MeasureTextGfxWarm);

void BM_MeasureTextLumenorCold(benchmark::State& state)
{
    os::TestHarness harness({320, 200});
    // Only text is measured here, so a tiny target is enough to get a working back-end.
    LumenorPage page(32, 32);
    if (!page.Ready()) {
        state.SkipWithError("libLumenor.so not loaded");
        return;
    }
    MeasureWords(state, page.Draw(), false);
}
BENCHMARK(BM_MeasureTextLumenorCold);

void BM_MeasureTextLumenorWarm(benchmark::State& state)
{
    os::TestHarness harness({320, 200});
    LumenorPage page(32, 32);
    if (!page.Ready()) {
        state.SkipWithError("libLumenor.so not loaded");
        return;
    }
    MeasureWords(state, page.Draw(), true);
}
BENCHMARK(BM_MeasureTextLumenorWarm);

}
