// The canvas preview of an animation: building the 5,000-entry easing table
// against evaluating the same curve points plainly; one frame's values with
// 1 and 9 moving properties against a plain interpolation loop over as many
// values; a live frame (one element turning, scaled, with a shadow, drawn
// over the page's snapshot) on pages of 20, 200 and 2,000 elements against
// a full frame of the same page, on both back-ends, with frames per second
// as a counter; a whole 1 s run at 70 frames per second on the real clock
// on pages of 1 and 200 boxes, its process CPU time against its wall time.
#include "canvas/CD2DWorkView.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/animation/CAnimationEasing.h"
#include "canvas/animation/CAnimationRun.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/ElemeKind.h"
#include "model/animation/AnimPropertyKind.h"
#include "model/animation/CAnimationData.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"

#include "support/RealClockWindowSystem.h"

#include "BuiltLumenor.h"
#include "CanvasBenchHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr const wchar_t* kNames[] = {L"translateX", L"translateY", L"scaleX", L"scaleY", L"skewX",
                                     L"skewY",      L"rotate",     L"opacity", L"rotate"};

// One keyframe at the end moving `tracks` properties.
CAnimationData Animation(int tracks, float seconds, const wchar_t* timing)
{
    CAnimationData animation;
    animation.duration = seconds;
    animation.timing = timing;
    KeyFrames keyframe;
    keyframe.position = 1.0f;
    for (int i = 0; i < tracks && i < 8; ++i) {
        KeyFrameProperty property;
        property.name = kNames[i];
        property.kind = GetAnimPropertyKind(property.name);
        property.value.value = property.kind == AnimPropertyKind::Opacity ? 0.5f : 40.0f;
        keyframe.properties.push_back(property);
    }
    if (tracks > 8) {  // the ninth moves the background colour, which the preview leaves alone
        KeyFrameProperty colour;
        colour.name = L"background-color";
        colour.kind = AnimPropertyKind::BackgroundColor;
        colour.value.value = 1.0f;
        keyframe.properties.push_back(colour);
    }
    animation.keyframes.push_back(keyframe);
    return animation;
}

float Bernstein(float t, float p1, float p2)
{
    const float u = 1.0f - t;
    return 3.0f * t * u * u * p1 + 3.0f * t * t * u * p2 + t * t * t;
}

void BM_EasingTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CAnimationEasing::BuildTable(L"ease", 5000.0f));
}
BENCHMARK(BM_EasingTable)->Unit(benchmark::kMicrosecond);

// Reference: the same 5,000 curve points, stored in order.
void BM_EasingCurvePointsPlain(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<float> points(5000);
        for (int i = 0; i < 5000; ++i) {
            const float t = float(i) / 5000.0f;
            points[std::size_t(i)] = Bernstein(t, 0.1f, 1.0f) + Bernstein(t, 0.25f, 0.25f) * 0.0f;
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_EasingCurvePointsPlain)->Unit(benchmark::kMicrosecond);

void BM_ComputeFrame(benchmark::State& state)
{
    CElemeBaseAttrModel element;
    CAnimationData animation = Animation(int(state.range(0)), 1.0f, L"ease");
    CAnimationRun run;
    run.Init(nullptr, &element, &animation, nullptr);
    run.Prepare();
    int ms = 0;
    for (auto _ : state) {
        run.SetCurrentTime(ms);
        benchmark::DoNotOptimize(run.ComputeFrame());
        ms = (ms + 7) % 1000;
    }
    run.Stop();
}
BENCHMARK(BM_ComputeFrame)->Arg(1)->Arg(9);

// Reference: as many interpolations into a kept vector.
void BM_PlainInterpolation(benchmark::State& state)
{
    const int tracks = int(state.range(0));
    std::vector<float> starts(std::size_t(tracks), 0.0f);
    std::vector<float> ends(std::size_t(tracks), 40.0f);
    auto values = std::vector<float>(std::size_t(tracks));
    float fraction = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < tracks; ++i)
            values[std::size_t(i)] = (ends[std::size_t(i)] - starts[std::size_t(i)]) * fraction + starts[std::size_t(i)];
        benchmark::DoNotOptimize(values.data());
        fraction = fraction > 1.0f ? 0.0f : fraction + 0.007f;
    }
}
BENCHMARK(BM_PlainInterpolation)->Arg(1)->Arg(9);

// The window system a scene's windows live in: the test harness's virtual
// clock, where a benchmark moves time itself, or the real clock.
struct SceneClock {
    explicit SceneClock(bool real)
    {
        if (real)
            realClock = std::make_unique<tavrotest::RealClockWindowSystem>(os::SIZE{kWidth, kHeight});
        else
            harness = std::make_unique<os::TestHarness>(os::SIZE{kWidth, kHeight});
    }

    std::unique_ptr<os::TestHarness> harness;
    std::unique_ptr<tavrotest::RealClockWindowSystem> realClock;
};

// A page of count boxes; the first turns, is scaled and casts a shadow.
struct Scene {
    Scene(bool direct, int count, bool realClock = false) : clock(realClock)
    {
        if (direct) {
            UseBuiltLumenor();
            previous = CD2DLoader::Install(std::make_unique<CD2DLoader>());
            canvas = std::make_unique<CD2DWorkView>();
            canvas->SetDraw(std::make_unique<DirectDraw>(CD2DLoader::Current()));
        } else {
            canvas = std::make_unique<CGDIWorkView>();
            canvas->SetDraw(std::make_unique<GDIDraw>());
        }
        CPageData& page = OpenBenchPage(*canvas, host, kWidth, kHeight, 1000, 700);
        for (int i = 0; i < count; ++i) {
            auto* element = new CElemeBaseAttrModel();
            element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(10000 + i);
            element->kind = ElemeKind::Div;
            const int left = (i % 50) * 20;
            const int top = (i / 50) * 17 % 680;
            element->SetRect(left, top, left + 18, top + 15);
            element->offsetInParent = {float(left), float(top)};
            element->page = &page;
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(40 + i % 200, 90, 160, 255);
            canvas->GetElements()->push_back(element);
        }
        moving = canvas->GetElements()->front();
        moving->SetRect(300, 200, 460, 280);
        moving->offsetInParent = {300.0f, 200.0f};
        CStyleTable* style = moving->GetStyleTable(true);
        style->transform = std::make_unique<CTransformStyle>();
        style->transform->scale = std::make_unique<CFloatPair>(CFloatPair{1.2f, 1.2f});
        style->shadow = std::make_unique<CShadowStyle>();
        style->shadow->offsetX.value = style->shadow->offsetX.pixel = 6.0f;
        style->shadow->offsetY.value = style->shadow->offsetY.pixel = 6.0f;
        style->shadow->blur.value = style->shadow->blur.pixel = 8.0f;
        style->shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 128);
        ShowBenchPage(*canvas);
    }
    ~Scene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        if (previous || CD2DLoader::Current())
            CD2DLoader::Install(std::move(previous));
    }
    void Frame()
    {
        moving->GetStyleTable(true)->transform->rotate += 1.0f;
        moving->UpdateTransformCache();
        canvas->Redraw();
    }

    SceneClock clock;
    CanvasBenchHost host{kWidth, kHeight};
    std::unique_ptr<CWorkView> canvas;
    std::unique_ptr<CD2DLoader> previous;
    CElemeBaseAttrModel* moving = nullptr;
};

void Frames(benchmark::State& state, bool direct, bool live)
{
    Scene scene(direct, int(state.range(0)));
    if (live)
        scene.canvas->GetPageView()->BeginLiveEdit(scene.moving);
    scene.Frame();  // the live mode takes its snapshot here
    for (auto _ : state)
        scene.Frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (live)
        scene.canvas->GetPageView()->EndLiveEdit(scene.moving);
}

void BM_LiveFrameGdi(benchmark::State& state) { Frames(state, false, true); }
void BM_FullFrameGdi(benchmark::State& state) { Frames(state, false, false); }
void BM_LiveFrameD2D(benchmark::State& state) { Frames(state, true, true); }
void BM_FullFrameD2D(benchmark::State& state) { Frames(state, true, false); }
BENCHMARK(BM_LiveFrameGdi)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameGdi)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFrameD2D)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameD2D)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Frames the preview reported to its progress window (the time panel's
// place), on the user-interface thread.
int g_previewFrames = 0;

os::LRESULT CountFramesProc(os::HWND hwnd, os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == CAnimationRun::kProgressMessage && wParam)
        ++g_previewFrames;
    return os::DefWindowProc(hwnd, message, wParam, lParam);
}

os::HWND FrameCounterWindow()
{
    if (!os::IsClassRegistered(L"PreviewFrameCounter")) {
        os::WNDCLASS cls;
        cls.lpfnWndProc = CountFramesProc;
        cls.lpszClassName = L"PreviewFrameCounter";
        os::RegisterClass(cls);
    }
    return os::CreateWindowEx(0, L"PreviewFrameCounter", L"", os::WS_POPUP, 0, 0, 1, 1, nullptr, 0);
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A whole 1 s run at 70 frames per second on the real clock, on a GDI
// canvas of count boxes: the worker waits to each frame's deadline and the
// user-interface thread sleeps between frames, so the process's CPU time
// stays a small share of the wall time. Each run is bounded by 10 s.
void BM_PreviewRunRealClock(benchmark::State& state)
{
    constexpr int kFps = 70;
    constexpr std::chrono::seconds kBound{10};
    Scene scene(false, int(state.range(0)), true);
    const os::HWND counter = FrameCounterWindow();
    CAnimationData animation = Animation(7, 1.0f, L"ease");
    CAnimationRun run;
    run.Init(scene.canvas->GetPageView(), scene.moving, &animation, counter);
    run.SetFps(kFps);
    g_previewFrames = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        if (!run.Start(true)) {
            state.SkipWithError("the preview did not start");
            break;
        }
        if (!scene.clock.realClock->RunLoopWhile([&] { return !run.IsIdle(); }, kBound)) {
            run.Stop();
            state.SkipWithError("the preview did not end within 10 s");
            break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
    }
    os::DestroyWindow(counter);
    if (wallSeconds <= 0)
        return;
    state.counters["fps"] = double(g_previewFrames) / wallSeconds;
    state.counters["cpu_per_wall"] = cpuSeconds / wallSeconds;
}
BENCHMARK(BM_PreviewRunRealClock)
    ->Arg(1)
    ->Arg(200)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}
