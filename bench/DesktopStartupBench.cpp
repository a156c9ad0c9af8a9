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
// frame; no goal). The goals are read from BM_StartupAsUsersHaveIt: at
// 1600 x 1000, rounds that each start the empty window, the designer with
// the data folder a user has after a session (a project in the recent
// list, the layout and settings the designer saved when the session ended)
// and the designer with a new one.
#include "shell/CMainView.h"
#include "shell/CTAVROSoftDlg.h"
#include "support/TempDir.h"

#include "RecentProject.h"
#include "StartPageClick.h"
// The screen headers come last: they bring in Xlib.
#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double oneMinute = 0;
    in >> oneMinute;
    return oneMinute;
}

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

// Until the program's first frame, seconds from its start; none when it
// showed none. Its memory once idle, when asked.
std::optional<double> SecondsToFirstFrame(const char* program, const std::string& dataFolder,
                                          double* idleMegabytes = nullptr)
{
    ProgramRun run(TheScreen(), program, dataFolder);
    const std::optional<Clock::time_point> frame = run.Started() ? TheScreen().WaitForFrame() : std::nullopt;
    if (!frame)
        return std::nullopt;
    if (idleMegabytes) {
        std::this_thread::sleep_for(kIdleSettle);
        *idleMegabytes = run.ResidentMegabytes();
    }
    return std::chrono::duration<double>(*frame - run.StartedAt()).count();
}

// The data folder a user starts with: the designer's own, as it left it
// when the desktop session that last used it ended with a project open
// (the project first in the recent list, its layout and settings saved).
bool LiveThroughASession(const RecentProject& project)
{
    ProgramRun run(TheScreen(), DESIGNER_PROGRAM, project.DataFolder());
    return OpenFromRecentList(run) && run.EndAsSessionEnds();
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Start-up as the user has it, at the screen size users have: in each round
// the empty SDL window, the designer with a data folder a session has used
// and the designer with a new one, each started and watched alike; the
// ratios are the medians of the rounds' own (goal: the user's start within
// 1.2x, its idle memory within 40 MB of the empty window's).
void BM_StartupAsUsersHaveIt(benchmark::State& state)
{
    UseScreen(int(state.range(0)), int(state.range(1)));
    if (!TheScreen().Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const RecentProject used(1);
    if (!used.Written() || !LiveThroughASession(used)) {
        state.SkipWithError("the designer did not live through a session with the project");
        return;
    }
    tavrotest::TempDir fresh;
    std::vector<double> empty, designer, designerFresh, userRatios, freshRatios;
    for (auto _ : state) {
        const std::optional<double> emptyFrame = SecondsToFirstFrame(EMPTY_WINDOW_PROGRAM, fresh.Path().string());
        const std::optional<double> userFrame = SecondsToFirstFrame(DESIGNER_PROGRAM, used.DataFolder());
        const std::optional<double> freshFrame = SecondsToFirstFrame(DESIGNER_PROGRAM, fresh.Path().string());
        if (!emptyFrame || !userFrame || !freshFrame) {
            state.SkipWithError("a program showed no frame");
            return;
        }
        state.SetIterationTime(*userFrame);
        empty.push_back(*emptyFrame);
        designer.push_back(*userFrame);
        designerFresh.push_back(*freshFrame);
        userRatios.push_back(*userFrame / *emptyFrame);
        freshRatios.push_back(*freshFrame / *emptyFrame);
    }
    double emptyMegabytes = 0;
    double designerMegabytes = 0;
    SecondsToFirstFrame(EMPTY_WINDOW_PROGRAM, fresh.Path().string(), &emptyMegabytes);
    SecondsToFirstFrame(DESIGNER_PROGRAM, used.DataFolder(), &designerMegabytes);
    const double ms = 1000;
    state.counters["empty_ms"] = MedianOf(empty) * ms;
    state.counters["designer_ms"] = MedianOf(designer) * ms;
    state.counters["designer_new_data_ms"] = MedianOf(designerFresh) * ms;
    state.counters["ratio"] = MedianOf(userRatios);
    state.counters["ratio_min"] = *std::min_element(userRatios.begin(), userRatios.end());
    state.counters["ratio_max"] = *std::max_element(userRatios.begin(), userRatios.end());
    state.counters["new_data_ratio"] = MedianOf(freshRatios);
    state.counters["extra_rss_mb"] = designerMegabytes - emptyMegabytes;
    state.counters["loadavg"] = LoadAverage();
    state.SetLabel("designer with a used data folder against an empty SDL window, " + std::to_string(state.range(0))
                   + " x " + std::to_string(state.range(1)));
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
BENCHMARK(BM_StartupAsUsersHaveIt)
    ->Args({1600, 1000})
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerToOpenedProject)
    ->Arg(kProjectPages)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}
