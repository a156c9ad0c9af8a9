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
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProcessSpawn.h"
#include "shell/CDialogLogin.h"
#include "shell/CMainView.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CTAVROSoftDlg.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The root's colour while no program shows a window: no program paints it.
constexpr unsigned long kRootColour = 0x123456;
constexpr auto kFrameTimeout = std::chrono::seconds(60);
constexpr auto kIdleSettle = std::chrono::seconds(4);
constexpr int kProjectPages = 200;
constexpr unsigned kLeftButton = 1;

// Where the start page shows, from the top left of the start-up dialog
// (centred on the work area, which is the whole screen here): the grey line
// under the "最近" title, there only once the page has slid in, and the
// first entry of the recent list.
constexpr int kRecentLineX = 12;
constexpr int kRecentLineY = 209;
constexpr unsigned long kRecentLineColour = 0xA0A4A7;
constexpr int kFirstEntryX = 60;
constexpr int kFirstEntryY = 250;
// The opened project's active document tab, dark, at the left of the tab
// strip under the header bar; the document area starts beside the left
// berth's default width. Neither the start page nor the loading box nor the
// main window without a project paints it.
constexpr int kActiveTabX = 208;
constexpr int kActiveTabY = CTAVROSoftDlg::kHeaderBottom + CMainView::kTabHeight / 2;
constexpr unsigned long kActiveTabColour = 0x393939;

enum Program { kDesigner, kEmptyWindow };

// A private X server with its root painted kRootColour, and a connection
// that reads the screen's middle pixel.
class Screen {
public:
    Screen(int width, int height) : display_(width, height)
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
        width_ = DisplayWidth(connection_, DefaultScreen(connection_));
        height_ = DisplayHeight(connection_, DefaultScreen(connection_));
    }
    ~Screen()
    {
        if (connection_)
            XCloseDisplay(connection_);
    }
    bool Ready() const { return connection_ != nullptr; }
    const std::string& Name() const { return display_.Name(); }

    int Width() const { return width_; }
    int Height() const { return height_; }

    unsigned long Pixel(int x, int y) const
    {
        XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return kRootColour;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }
    // Until the pixel is of the colour (or, with shows false, of another).
    std::optional<Clock::time_point> WaitForPixel(int x, int y, unsigned long colour, bool shows) const
    {
        const Clock::time_point limit = Clock::now() + kFrameTimeout;
        while (Clock::now() < limit) {
            if ((Pixel(x, y) == colour) == shows)
                return Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }
    // Until the middle of the screen shows something else than the root.
    std::optional<Clock::time_point> WaitForFrame() const
    {
        return WaitForPixel(width_ / 2, height_ / 2, kRootColour, false);
    }
    // Until no window covers the middle of the screen any more.
    void WaitForRoot() const { WaitForPixel(width_ / 2, height_ / 2, kRootColour, true); }

    // A left click as the X server gets it from a mouse.
    void Click(int x, int y) const
    {
        XTestFakeMotionEvent(connection_, DefaultScreen(connection_), x, y, CurrentTime);
        XTestFakeButtonEvent(connection_, kLeftButton, True, CurrentTime);
        XTestFakeButtonEvent(connection_, kLeftButton, False, CurrentTime);
        XFlush(connection_);
    }

private:
    tavrotest::XvfbDisplay display_;
    Display* connection_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

constexpr int kSmallWidth = 1024;
constexpr int kSmallHeight = 768;

std::unique_ptr<Screen>& CurrentScreen()
{
    static std::unique_ptr<Screen> screen;
    return screen;
}

// The screen of that size, started when the last one had another size.
void UseScreen(int width, int height)
{
    std::unique_ptr<Screen>& screen = CurrentScreen();
    if (!screen || screen->Width() != width || screen->Height() != height) {
        screen.reset();
        screen = std::make_unique<Screen>(width, height);
    }
}

Screen& TheScreen()
{
    if (!CurrentScreen())
        UseScreen(kSmallWidth, kSmallHeight);
    return *CurrentScreen();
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
    state.SetLabel(std::string(program == kDesigner ? "designer" : "empty SDL window") + " on "
                   + std::to_string(state.range(0)) + " x " + std::to_string(state.range(1)));
}

// A plain-HTML project whose pages were all open when it was last closed,
// first in the recent list of a data folder, both written by the
// designer's own writers.
class RecentProject {
public:
    explicit RecentProject(int pages)
    {
        tavrotest::ScopedEnv dataEnv("TAVRO_DATA_DIR", data_.Path().string());
        TheApp().CreateDataFolders();
        const std::filesystem::path folder = site_.Path();
        for (const char* sub : {"BIN", "HTML/Images", "HTML/scripts", "HTML/styles", "Cache"})
            std::filesystem::create_directories(folder / sub);
        CProjectModel model;
        model.name = L"bench";
        model.title = model.name;
        model.folder = os::FromUtf8(folder.string());
        model.projectFileName = model.name + L".snx";
        model.projectFilePath = model.folder + L"\\" + model.projectFileName;
        for (int i = 0; i < pages; ++i) {
            CPageData page;
            page.name = L"p" + std::to_wstring(i);
            page.title = page.name;
            page.width = 800;
            page.height = 600;
            page.filePath = model.folder + L"\\BIN\\" + page.name + L".qel";
            written_ = CProjectSerializer().CreatePageFile(page) && written_;
            model.lastOpenPages.push_back(L"\\BIN\\" + page.name + L".qel");
        }
        if (pages > 0)
            model.lastActivePage = model.lastOpenPages.front();
        written_ = CProjectSerializer().WriteProject(model) && written_;
        CConfigStore config;
        config.recentProjects.push_back({model.title, model.name, model.folder, model.projectFileName, 0, 1});
        written_ = config.Save() && written_;
    }
    bool Written() const { return written_; }
    std::string DataFolder() const { return data_.Path().string(); }

private:
    tavrotest::TempDir data_;
    tavrotest::TempDir site_;
    bool written_ = true;
};

// From the start until the project's window is painted: the first entry of
// the recent list is clicked once the start page has slid in.
std::optional<Clock::time_point> OpenFromRecentList(const Run& run)
{
    const Screen& screen = TheScreen();
    const int left = (screen.Width() - CDialogLogin::kWidth) / 2;
    const int top = (screen.Height() - CDialogLogin::kHeight) / 2;
    if (!run.Started() || !screen.WaitForPixel(left + kRecentLineX, top + kRecentLineY, kRecentLineColour, true))
        return std::nullopt;
    screen.Click(left + kFirstEntryX, top + kFirstEntryY);
    return screen.WaitForPixel(kActiveTabX, kActiveTabY, kActiveTabColour, true);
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
        Run run(kDesigner, project.DataFolder());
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
