// One mouse move of a drag on a page of 4,000 boxes on the GDI canvas over a
// 1600 x 1000 screen: the canvas's mouse message, then the window system's
// paint, compose and present (the headless display); each move composes
// only what the canvas repainted. The reference, in the same run, is the same move with
// the whole screen composed on every frame, as every present did before.
// A second pair times a run of 120 moves (two seconds of a 60 Hz drag).
// Goals: a move within 4 ms of CPU; 120 moves within two seconds.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"

#include "CanvasBenchHost.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <utility>

using namespace os;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kElements = 4000;
constexpr int kColumns = 80;
constexpr int kSustainedMoves = 120;
constexpr int kWholeScreen = 1;

// 4,000 boxes of 16 x 12 in a grid of 80 columns, 20 x 18 page pixels apart.
struct DragScene {
    DragScene()
    {
        canvas = std::make_unique<CGDIWorkView>();
        canvas->SetDraw(std::make_unique<GDIDraw>());
        CPageData& page = OpenBenchPage(*canvas, host, kWidth, kHeight, 1600, 900);
        AddBenchGrid(*canvas, page, {kElements, kColumns, 20, 18, 16, 12});
        ShowBenchPage(*canvas);
        harness.Pump();
    }
    ~DragScene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
    }

    // Screen point of a page point (the host is at the screen's origin).
    POINT At(int x, int y) const
    {
        const CIntRect page = canvas->GetPageRect();
        const POINT scroll = canvas->GetScroll();
        return {page.left - scroll.x + x, page.top - scroll.y + y};
    }

    TestHarness harness{SIZE{kWidth, kHeight}};
    CanvasBenchHost host{kWidth, kHeight};
    std::unique_ptr<CWorkView> canvas;
};

// Moves the pressed box one step right and back, alternately.
class Dragger {
public:
    explicit Dragger(DragScene& scene, bool wholeScreen) : scene_(scene), wholeScreen_(wholeScreen)
    {
        box_ = *std::next(scene_.canvas->GetElements()->begin(), kPressedBox);
        scene_.canvas->GetPageView()->GetSelection().Add(box_, false);
        Send(WM_LBUTTONDOWN, MK_LBUTTON);
    }
    ~Dragger() { Send(WM_LBUTTONUP, 0); }

    void Move()
    {
        offset_ = offset_ == 0 ? kStep : 0;
        if (wholeScreen_)
            scene_.harness.System().MarkScreenDirty();
        Send(WM_MOUSEMOVE, MK_LBUTTON);
        scene_.harness.Pump();
    }
    // A move, with nothing else marked changed, shows a frame: the canvas
    // repainted what the drag moved.
    bool Moved()
    {
        bool shown = false;
        scene_.harness.Driver().SetPresentWatch(
            [&](const cairo_region_t* changed) { shown = shown || !cairo_region_is_empty(changed); });
        const bool wholeScreen = std::exchange(wholeScreen_, false);
        Move();
        wholeScreen_ = wholeScreen;
        scene_.harness.Driver().SetPresentWatch(nullptr);
        return shown;
    }

private:
    // As the window system hands the canvas its mouse messages.
    void Send(UINT message, WPARAM keys) const
    {
        const POINT at = scene_.At(kStartX + offset_, kStartY);
        SendMessage(scene_.canvas->m_hWnd, message, keys, MAKELPARAM(at.x, at.y));
    }

    static constexpr int kStartX = 808;
    static constexpr int kStartY = 366;
    static constexpr int kStep = 10;
    // The box under the start point: row 20, column 40.
    static constexpr int kPressedBox = 20 * kColumns + 40;
    CElemeBaseAttrModel* box_ = nullptr;
    DragScene& scene_;
    bool wholeScreen_;
    int offset_ = 0;
};

void SetLabel(benchmark::State& state)
{
    state.SetLabel(state.range(0) == kWholeScreen ? "whole screen composed" : "changed area composed");
}

void BM_DragMove(benchmark::State& state)
{
    DragScene scene;
    Dragger drag(scene, state.range(0) == kWholeScreen);
    for (auto _ : state)
        drag.Move();
    if (!drag.Moved())
        state.SkipWithError("the drag presented no frame");
    SetLabel(state);
}
BENCHMARK(BM_DragMove)->Arg(0)->Arg(kWholeScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_DragRunOf120Moves(benchmark::State& state)
{
    DragScene scene;
    Dragger drag(scene, state.range(0) == kWholeScreen);
    for (auto _ : state)
        for (int i = 0; i < kSustainedMoves; ++i)
            drag.Move();
    if (!drag.Moved())
        state.SkipWithError("the drag presented no frame");
    SetLabel(state);
}
BENCHMARK(BM_DragRunOf120Moves)->Arg(0)->Arg(kWholeScreen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}
