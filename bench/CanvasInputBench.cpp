// The canvas under the mouse on a page of 10,000 elements: a click's hit
// test and a rubber band against a plain loop over the same rectangles;
// the end of a move of 1 and of 100 elements against shifting as many
// rectangles.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

#include "CanvasBenchHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace os;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kElements = 10000;
constexpr int kColumns = 100;

// A page of 10,000 small boxes in a grid of 100 columns, 10 x 7 page pixels
// apart, shown on the GDI canvas.
struct Scene {
    Scene()
    {
        canvas = std::make_unique<CGDIWorkView>();
        canvas->SetDraw(std::make_unique<GDIDraw>());
        CPageData& page = OpenBenchPage(*canvas, host, kWidth, kHeight, 1000, 720);
        AddBenchGrid(*canvas, page, {kElements, kColumns, 10, 7, 8, 5});
        for (const CElemeBaseAttrModel* element : *canvas->GetElements())
            rects.push_back(element->GetRect());
        ShowBenchPage(*canvas);
    }
    ~Scene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
    }

    // Window point of a page point.
    POINT At(int x, int y) const
    {
        return BenchPagePoint(*canvas, x, y);
    }
    void Send(UINT message, POINT p, WPARAM keys) const
    {
        SendMessage(canvas->m_hWnd, message, keys, MAKELPARAM(p.x, p.y));
    }
    void Press(POINT p) const { Send(WM_LBUTTONDOWN, p, MK_LBUTTON); }
    void Move(POINT p) const { Send(WM_MOUSEMOVE, p, MK_LBUTTON); }
    void Release(POINT p) const { Send(WM_LBUTTONUP, p, 0); }

    TestHarness harness{SIZE{kWidth, kHeight}};
    CanvasBenchHost host{kWidth, kHeight};
    std::unique_ptr<CWorkView> canvas;
    std::vector<CIntRect> rects;
};

bool Contains(const CIntRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Reference: the first rectangle of the list under a point, walked from
// the end as the canvas walks its elements.
void BM_PlainLoopHitTest(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        int hit = -1;
        for (int i = int(scene.rects.size()) - 1; i >= 0 && hit < 0; --i)
            hit = Contains(scene.rects[std::size_t(i)], 2, 2) ? i : -1;
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_PlainLoopHitTest)->Unit(benchmark::kMicrosecond);

// A click on the first element: the walk passes all 10,000.
void BM_CanvasClickHitTest(benchmark::State& state)
{
    Scene scene;
    const POINT p = scene.At(2, 2);
    for (auto _ : state) {
        scene.Press(p);
        scene.Release(p);
    }
}
BENCHMARK(BM_CanvasClickHitTest)->Unit(benchmark::kMicrosecond);

// Reference: the rectangles wholly inside a band of 10 x 10 elements.
void BM_PlainLoopBand(benchmark::State& state)
{
    Scene scene;
    const CIntRect band{495, 345, 595, 415};
    for (auto _ : state) {
        int inside = 0;
        for (const CIntRect& r : scene.rects)
            inside += r.left >= band.left && r.top >= band.top && r.right < band.right && r.bottom < band.bottom;
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_PlainLoopBand)->Unit(benchmark::kMicrosecond);

// The same band dragged with the mouse, from a gap between elements.
void BM_CanvasRubberBand(benchmark::State& state)
{
    Scene scene;
    const POINT from = scene.At(495, 345);
    const POINT to = scene.At(595, 415);
    for (auto _ : state) {
        scene.Press(from);
        scene.Move({from.x + 10, from.y + 10});
        scene.Move(to);
        scene.Release(to);
        state.PauseTiming();
        SendMessage(scene.canvas->m_hWnd, CUWrokEventView::kForwardedKeyDown, 'S', 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CanvasRubberBand)->Unit(benchmark::kMicrosecond);

// Reference: shifting as many rectangles as the move ends with.
void BM_PlainLoopShift(benchmark::State& state)
{
    Scene scene;
    const std::size_t count = std::size_t(state.range(0));
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            CIntRect& r = scene.rects[i];
            r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoopShift)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The end of a move of the first count elements: press on one of them,
// drag, release (the timed part), then undo outside the timing.
void BM_CanvasEndOfMove(benchmark::State& state)
{
    Scene scene;
    const int count = int(state.range(0));
    CPageSelection& selection = scene.canvas->GetPageView()->GetSelection();
    CActionHistory& history = scene.canvas->GetPageView()->GetHistory();
    auto element = scene.canvas->GetElements()->begin();
    for (int i = 0; i < count; ++i, ++element)
        selection.Add(*element, false);
    const POINT on = scene.At(2, 2);
    const POINT to{on.x + 20, on.y + 20};
    for (auto _ : state) {
        state.PauseTiming();
        scene.Press(on);
        scene.Move({on.x + 10, on.y + 10});
        scene.Move(to);
        state.ResumeTiming();
        scene.Release(to);
        state.PauseTiming();
        history.Undo();
        history.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CanvasEndOfMove)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}
