// One mouse move of a drag on a page of 4,000 boxes on the GDI canvas over a
// 1600 x 1000 screen: the canvas's mouse message, then the window system's
// paint, compose and present (the headless display); each move composes
// only what the canvas repainted. The reference, in the same run, is the same move with
// the whole screen composed on every frame, as every present did before.
// A second pair times a run of 120 moves (two seconds of a 60 Hz drag).
// Last, a two-second drag as the desktop delivers it: a mouse reporting at 60
// or 240 Hz on the wall clock, through the window system's own loop, with the
// loop taking at most one move per 16 ms display refresh against the same
// drag with every move taken as it comes (the reference). It counts the
// frames shown, the CPU spent and how long after the mouse's last event the
// loop had handled and shown everything (sustained: within one refresh).
// Goals: a move within 4 ms of CPU; 120 moves within two seconds; at 60 Hz
// every move gets its frame and the drag ends within one refresh of the
// mouse; at 240 Hz no more frames than refreshes.
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"

#include "CanvasBenchHost.h"
#include "support/RealClockDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace os;

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kElements = 4000;
constexpr int kColumns = 80;
constexpr int kSustainedMoves = 120;
constexpr int kWholeScreen = 1;
constexpr std::uint64_t kRefreshMs = 16;
constexpr int kDragSeconds = 2;
constexpr int kPaced = 1;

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
        return BenchPagePoint(*canvas, x, y);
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


using Clock = std::chrono::steady_clock;

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The headless display on the wall clock with a mouse that reports a script
// of events at a steady rate, each when its time comes, as a desktop queue
// hands them over; it notes when the last one arrived and when frames show.
class ScriptedMouse : public tavrotest::RealClockDriver {
public:
    ScriptedMouse(os::SIZE screen, std::optional<std::uint64_t> refreshMs) : RealClockDriver(screen)
    {
        SetRefreshInterval(refreshMs);
    }
    void Play(std::vector<InputEvent> script, Clock::duration period, HWND wake)
    {
        script_ = std::move(script);
        period_ = period;
        wake_ = wake;
        next_ = 0;
        frames_ = 0;
        ended_.reset();
        start_ = Clock::now();
    }
    void PollInput(const InputSink& sink) override
    {
        const Clock::time_point now = Clock::now();
        for (; next_ < script_.size() && now >= DueAt(next_); ++next_) {
            lastArrival_ = now;
            sink(script_[next_]);
        }
    }
    // The loop waits only once it has handled and shown everything: after
    // the script's last event that ends the run.
    void Wait(std::optional<std::uint64_t> timeoutMs) override
    {
        if (!script_.empty() && next_ == script_.size()) {
            if (!ended_) {
                ended_ = Clock::now();
                PostMessage(wake_, WM_NULL, 0, 0);
            }
            return;
        }
        const auto untilNext = std::chrono::ceil<std::chrono::milliseconds>(DueAt(next_) - Clock::now());
        const std::uint64_t next = std::uint64_t(std::max<std::int64_t>(0, untilNext.count()));
        HeadlessDriver::Wait(timeoutMs ? std::min(*timeoutMs, next) : next);
    }
    void Present(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed) override
    {
        HeadlessDriver::Present(screen, pieces, changed);
        if (!cairo_region_is_empty(changed))
            ++frames_;
    }
    bool Played() const { return ended_.has_value(); }
    int Frames() const { return frames_; }
    Clock::duration Length() const { return DueAt(script_.size() - 1) - start_; }
    Clock::duration EndLate() const { return *ended_ - lastArrival_; }

private:
    Clock::time_point DueAt(std::size_t index) const { return start_ + period_ * std::int64_t(index); }

    std::vector<InputEvent> script_;
    Clock::duration period_{};
    HWND wake_ = nullptr;
    std::size_t next_ = 0;
    int frames_ = 0;
    Clock::time_point start_;
    Clock::time_point lastArrival_;
    std::optional<Clock::time_point> ended_;
};

// The drag scene on a wall-clock display the scripted mouse drives.
struct LiveDragScene {
    explicit LiveDragScene(bool paced)
    {
        auto driver = std::make_unique<ScriptedMouse>(SIZE{kWidth, kHeight},
                                                      paced ? std::optional<std::uint64_t>(kRefreshMs) : std::nullopt);
        mouse = driver.get();
        WindowSystem::Install(std::move(driver));
        host = std::make_unique<CanvasBenchHost>(kWidth, kHeight);
        canvas = std::make_unique<CGDIWorkView>();
        canvas->SetDraw(std::make_unique<GDIDraw>());
        CPageData& page = OpenBenchPage(*canvas, *host, kWidth, kHeight, 1600, 900);
        AddBenchGrid(*canvas, page, {kElements, kColumns, 20, 18, 16, 12});
        ShowBenchPage(*canvas);
    }
    ~LiveDragScene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        host.reset();
        WindowSystem::Install(nullptr);
    }
    POINT At(int x, int y) const
    {
        return BenchPagePoint(*canvas, x, y);
    }
    // A press on the middle box, moves a pixel further right each, back to
    // the start every kSpan moves, and the release.
    std::vector<InputEvent> Script(int moves) const
    {
        auto event = [](InputKind kind, POINT at) {
            InputEvent e;
            e.kind = kind;
            e.pt = at;
            return e;
        };
        constexpr int kStartX = 808;
        constexpr int kStartY = 366;
        constexpr int kSpan = 40;
        std::vector<InputEvent> script{event(InputKind::MouseMove, At(kStartX, kStartY)),
                                       event(InputKind::MouseDown, At(kStartX, kStartY))};
        for (int i = 1; i <= moves; ++i)
            script.push_back(event(InputKind::MouseMove, At(kStartX + i % kSpan, kStartY)));
        script.push_back(event(InputKind::MouseUp, At(kStartX, kStartY)));
        return script;
    }

    ScriptedMouse* mouse = nullptr;
    std::unique_ptr<CanvasBenchHost> host;
    std::unique_ptr<CWorkView> canvas;
};

// range(0): the mouse's report rate (Hz); range(1): 1 paced to the refresh.
void BM_LiveDrag(benchmark::State& state)
{
    const int rate = int(state.range(0));
    const bool paced = state.range(1) == kPaced;
    const int moves = rate * kDragSeconds;
    LiveDragScene scene(paced);
    WindowSystem& system = WindowSystem::Instance();
    double frames = 0;
    double cpuMs = 0;
    double lateMs = 0;
    for (auto _ : state) {
        const std::vector<InputEvent> script = scene.Script(moves);
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
        const double cpuBefore = ProcessCpuMs();
        scene.mouse->Play(script, period, scene.host->m_hWnd);
        system.RunLoopWhile([&] { return !scene.mouse->Played(); });
        cpuMs += ProcessCpuMs() - cpuBefore;
        frames += scene.mouse->Frames();
        const double late = std::chrono::duration<double, std::milli>(scene.mouse->EndLate()).count();
        lateMs = std::max(lateMs, late);
        state.SetIterationTime(std::chrono::duration<double>(scene.mouse->Length()).count() + late / 1e3);
    }
    const double runs = double(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["moves"] = moves;
    state.counters["cpu_ms"] = cpuMs / runs;
    state.counters["end_late_ms"] = lateMs;
    state.SetLabel(std::to_string(rate) + " Hz mouse, " + (paced ? "one move per refresh" : "every move taken"));
}
BENCHMARK(BM_LiveDrag)
    ->Args({60, 0})
    ->Args({60, kPaced})
    ->Args({240, 0})
    ->Args({240, kPaced})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}
