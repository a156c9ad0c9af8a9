// Start-up as a user sees it: the designer started on a private X server
// until its first frame is on the screen, against an empty SDL window made
// with the same renderer (bench/programs/EmptySdlWindow.cpp), both started
// the same way and watched by this program through the X server (goal: the
// designer within 1.2x). Then each program's resident memory once it has
// been idle for a few seconds (goal: at most 40 MB more than the empty
// window).
#include "platform/os/ProcessSpawn.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The root's colour while no program shows a window: no program paints it.
constexpr unsigned long kRootColour = 0x123456;
constexpr auto kFrameTimeout = std::chrono::seconds(60);
constexpr auto kIdleSettle = std::chrono::seconds(4);

enum Program { kDesigner, kEmptyWindow };

// A private X server with its root painted kRootColour, and a connection
// that reads the screen's middle pixel.
class Screen {
public:
    Screen()
    {
        if (!display_.Started())
            return;
        connection_ = XOpenDisplay(display_.Name().c_str());
        if (!connection_)
            return;
        const Window root = DefaultRootWindow(connection_);
        XSetWindowBackground(connection_, root, kRootColour);
        XClearWindow(connection_, root);
        XSync(connection_, False);
        x_ = DisplayWidth(connection_, DefaultScreen(connection_)) / 2;
        y_ = DisplayHeight(connection_, DefaultScreen(connection_)) / 2;
    }
    ~Screen()
    {
        if (connection_)
            XCloseDisplay(connection_);
    }
    bool Ready() const { return connection_ != nullptr; }
    const std::string& Name() const { return display_.Name(); }

    unsigned long MiddlePixel() const
    {
        XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), x_, y_, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return kRootColour;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Until the middle of the screen shows something else than the root.
    std::optional<Clock::time_point> WaitForFrame() const
    {
        const Clock::time_point limit = Clock::now() + kFrameTimeout;
        while (Clock::now() < limit) {
            if (MiddlePixel() != kRootColour)
                return Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }
    // Until no window covers the middle of the screen any more.
    void WaitForRoot() const
    {
        const Clock::time_point limit = Clock::now() + kFrameTimeout;
        while (Clock::now() < limit && MiddlePixel() != kRootColour)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    tavrotest::XvfbDisplay display_;
    Display* connection_ = nullptr;
    int x_ = 0;
    int y_ = 0;
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// One run of a program on the screen, ended with the object.
class Run {
public:
    Run(Program program, const std::string& dataFolder)
    {
        os::SpawnOptions options;
        options.silenceStderr = true;
        options.environment = {"DISPLAY=" + TheScreen().Name(), "TAVRO_DATA_DIR=" + dataFolder};
        options.program = program == kDesigner ? DESIGNER_PROGRAM : EMPTY_WINDOW_PROGRAM;
        started_ = Clock::now();
        if (auto process = os::SpawnProcess({options.program}, options))
            pid_ = process->pid;
    }
    ~Run()
    {
        if (pid_ <= 0)
            return;
        // Ended at once: how a program ends is not measured here.
        kill(pid_, SIGKILL);
        os::WaitForProcess(pid_);
        TheScreen().WaitForRoot();
    }
    bool Started() const { return pid_ > 0; }
    Clock::time_point StartedAt() const { return started_; }
    double ResidentMegabytes() const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

void StartToFirstFrame(benchmark::State& state, Program program)
{
    if (!TheScreen().Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    tavrotest::TempDir data;
    for (auto _ : state) {
        Run run(program, data.Path().string());
        const std::optional<Clock::time_point> frame = run.Started() ? TheScreen().WaitForFrame() : std::nullopt;
        if (!frame) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*frame - run.StartedAt()).count());
    }
    // Memory once idle, from one more run.
    Run run(program, data.Path().string());
    if (run.Started() && TheScreen().WaitForFrame()) {
        std::this_thread::sleep_for(kIdleSettle);
        state.counters["idle_rss_mb"] = run.ResidentMegabytes();
    }
    state.SetLabel(program == kDesigner ? "designer" : "empty SDL window");
}

void BM_DesignerToFirstFrame(benchmark::State& state) { StartToFirstFrame(state, kDesigner); }
void BM_EmptySdlWindowToFirstFrame(benchmark::State& state) { StartToFirstFrame(state, kEmptyWindow); }
BENCHMARK(BM_EmptySdlWindowToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignerToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}
