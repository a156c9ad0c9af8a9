// Start-up as a user sees it: the designer started on a private X server
// until its first frame is on the screen, against an empty SDL window made
// with the same renderer (bench/programs/EmptySdlWindow.cpp), both started
// the same way and watched by this program through the X server, on screens
// of 1024 x 768, 1600 x 1000 and 1920 x 1080, each pair on its own screen
// (goal: the designer within 1.2x). Then each program's resident memory once
// it has been idle for a few seconds (goal: at most 40 MB more than the
// empty window on the same screen). Last, the designer started until a project of 200 pages is open
// on the screen, opened as a person does it: a click on its entry in the
// start page's recent list (timed against the same empty window's first
// frame; no goal).
#include "shell/CMainView.h"
#include "shell/CTAVROSoftDlg.h"
#include "support/TempDir.h"

#include "RecentProject.h"
#include "StartPageClick.h"
// The screen headers come last: they bring in Xlib.
#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = WatchedScreen::Clock;

constexpr auto kIdleSettle = std::chrono::seconds(4);
constexpr int kProjectPages = 200;

// The opened project's active document tab, dark, at the left of the tab
// strip under the header bar; the document area starts beside the left
// berth's default width. Neither the start page nor the loading box nor the
// main window without a project paints it.
constexpr int kActiveTabX = 208;
constexpr int kActiveTabY = CTAVROSoftDlg::kHeaderBottom + CMainView::kTabHeight / 2;
constexpr unsigned long kActiveTabColour = 0x393939;

enum Program { kDesigner, kEmptyWindow };

const char* ProgramOf(Program program) { return program == kDesigner ? DESIGNER_PROGRAM : EMPTY_WINDOW_PROGRAM; }

constexpr int kSmallWidth = 1024;
constexpr int kSmallHeight = 768;

std::unique_ptr<WatchedScreen>& CurrentScreen()
{
    static std::unique_ptr<WatchedScreen> screen;
    return screen;
}

// The screen of that size, started when the last one had another size.
void UseScreen(int width, int height)
{
    std::unique_ptr<WatchedScreen>& screen = CurrentScreen();
    if (!screen || screen->Width() != width || screen->Height() != height) {
        screen.reset();
        screen = std::make_unique<WatchedScreen>(width, height);
    }
}

WatchedScreen& TheScreen()
{
    if (!CurrentScreen())
        UseScreen(kSmallWidth, kSmallHeight);
    return *CurrentScreen();
}

// range(0) x range(1): the screen's size.
void StartToFirstFrame(benchmark::State& state, Program program)
{
    UseScreen(int(state.range(0)), int(state.range(1)));
    if (!TheScreen().Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    tavrotest::TempDir data;
    for (auto _ : state) {
        ProgramRun run(TheScreen(), ProgramOf(program), data.Path().string());
        const std::optional<Clock::time_point> frame = run.Started() ? TheScreen().WaitForFrame() : std::nullopt;
        if (!frame) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*frame - run.StartedAt()).count());
    }
    // Memory once idle, from one more run.
    ProgramRun run(TheScreen(), ProgramOf(program), data.Path().string());
    if (run.Started() && TheScreen().WaitForFrame()) {
        std::this_thread::sleep_for(kIdleSettle);
        state.counters["idle_rss_mb"] = run.ResidentMegabytes();
    }
    state.SetLabel(std::string(program == kDesigner ? "designer" : "empty SDL window") + " on "
                   + std::to_string(state.range(0)) + " x " + std::to_string(state.range(1)));
}

// From the start until the project's window is painted: the first entry of
// the recent list is clicked once the start page has slid in.
std::optional<Clock::time_point> OpenFromRecentList(const ProgramRun& run)
{
    if (!startpage::ClickFirstRecentProject(TheScreen(), run))
        return std::nullopt;
    return TheScreen().WaitForPixel(kActiveTabX, kActiveTabY, kActiveTabColour, true);
}

void BM_DesignerToOpenedProject(benchmark::State& state)
{
    UseScreen(kSmallWidth, kSmallHeight);
    if (!TheScreen().Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const RecentProject project(int(state.range(0)));
    if (!project.Written()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    for (auto _ : state) {
        ProgramRun run(TheScreen(), DESIGNER_PROGRAM, project.DataFolder());
        const std::optional<Clock::time_point> opened = OpenFromRecentList(run);
        if (!opened) {
            state.SkipWithError("the project's window was not shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*opened - run.StartedAt()).count());
    }
    state.SetLabel("designer, project of " + std::to_string(state.range(0)) + " pages opened from the recent list");
}

void BM_DesignerToFirstFrame(benchmark::State& state) { StartToFirstFrame(state, kDesigner); }
void BM_EmptySdlWindowToFirstFrame(benchmark::State& state) { StartToFirstFrame(state, kEmptyWindow); }
// Each screen size in turn, the reference first: the pair shares a screen.
int RegisterStartupPairs()
{
    constexpr std::array<std::array<int, 2>, 3> kScreens{{{kSmallWidth, kSmallHeight}, {1600, 1000}, {1920, 1080}}};
    for (const auto& [width, height] : kScreens) {
        for (auto [name, function] : {std::pair{"BM_EmptySdlWindowToFirstFrame", &BM_EmptySdlWindowToFirstFrame},
                                      std::pair{"BM_DesignerToFirstFrame", &BM_DesignerToFirstFrame}})
            benchmark::RegisterBenchmark(name, function)
                ->Args({width, height})
                ->Iterations(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int kStartupPairs = RegisterStartupPairs();
BENCHMARK(BM_DesignerToOpenedProject)
    ->Arg(kProjectPages)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}
