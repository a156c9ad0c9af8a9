// The canvas as a user works it, in the designer's real window: the designer
// on a private 1600 x 1000 X server, a project opened from the start page's
// recent list whose one page holds 4,000 boxes (40 rows of 100, all in
// view) and one text box, input only through XTest, every frame counted
// as the X server sees it put on the window (bench/PresentCounter.h), the
// designer's CPU read from /proc. Each round, in the same window:
//   - a full repaint of the canvas: the wheel scrolls the page a notch down
//     or up (the reference);
//   - one small move: the selected box nudged a pixel by an arrow key;
//   - one typed character: a letter typed into the text box being edited in
//     place;
//   - a drag of one box by a mouse reporting at 60 Hz for two seconds.
// Each action waits for its frame before the next is sent. Medians of the
// rounds: the CPU of one action, the ratios to the full repaint (goal: at
// most 1/20 each), frames per second of the drag (goal: at least 55) and
// the CPU per mouse move (goal: at most 4 ms); the machine's load beside
// them.
#include "model/CElemeBaseAttrModel.h"
#include "model/CFontStyle.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "support/RowedPage.h"

#include "BenchElements.h"
#include "DesignerScreen.h"
#include "RecentProject.h"
#include "StartPageClick.h"
// The screen headers come last: they bring in Xlib.
#include "PresentCounter.h"
#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <X11/keysym.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = WatchedScreen::Clock;
using designerscreen::LoadAverage;
using designerscreen::Median;

constexpr int kRounds = 5;

// The page: a grid of small boxes, then a text box under it; taller than
// the view, so the wheel scrolls it.
constexpr int kColumns = 100;
constexpr int kRows = 40;
static_assert(kColumns * kRows == 4000);
constexpr int kPitch = 10;
constexpr int kBox = 8;
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 1500;
constexpr int kTextLeft = 10;
constexpr int kTextTop = kRows * kPitch + 20;
constexpr int kTextWidth = 600;
constexpr int kTextHeight = 40;

constexpr auto kFrameLimit = std::chrono::seconds(3);
constexpr auto kQuiet = std::chrono::milliseconds(300);
constexpr auto kQuietLimit = std::chrono::seconds(5);

constexpr int kFullRepaints = 10;
constexpr int kNudges = 40;
constexpr int kTypedCharacters = 40;
constexpr int kMouseHz = 60;
constexpr int kDragMoves = 2 * kMouseHz;
constexpr int kDragSpan = 40;

unsigned long BoxColour(int row, int column)
{
    return (0x30UL + unsigned(column) * 2) << 16 | (0x40UL + unsigned(row) * 3) << 8 | 0xA0UL;
}

struct ScreenPoint {
    int x;
    int y;
};

ScreenPoint BoxCentre(int row, int column)
{
    return {designerscreen::kPageLeft + column * kPitch + kBox / 2, designerscreen::kPageTop + row * kPitch + kBox / 2};
}

// Boxes placed where they are drawn, each in a layout row of its own.
class GridPageBuild : public tavrotest::RowedPage {
public:
    explicit GridPageBuild(CPageData& source)
    {
        CPageData& page = Page();
        page.filePath = source.filePath;
        page.name = source.name;
        page.title = source.title;
        page.width = kPageWidth;
        page.height = kPageHeight;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                Placed(column * kPitch, row * kPitch, kBox, kBox)->GetStyleTable(true)->backgroundColor
                    = designerscreen::PageColour(BoxColour(row, column));
        CElemeBaseAttrModel* text = Placed(kTextLeft, kTextTop, kTextWidth, kTextHeight);
        text->text = L"在位编辑 text";
        auto font = std::make_unique<CFontStyle>();
        font->family = L"宋体";
        font->size = 14;
        font->color = CColorRGBA::FromRGBA(30, 30, 30, 255);
        text->SetFont(std::move(font));
    }

private:
    CElemeBaseAttrModel* Placed(int left, int top, int width, int height)
    {
        CElemeBaseAttrModel* box = Add(ElemeKind::Div, left, top, width, height);
        box->positioned = 1;
        box->position = std::make_unique<CBoxSides>();
        box->position->left = Px(float(left));
        box->position->top = Px(float(top));
        return box;
    }
};

// The designer with the grid page open and painted, its frames counted.
class CanvasWindow {
public:
    CanvasWindow(const WatchedScreen& screen, const RecentProject& project)
        : screen_(screen), run_(screen, DESIGNER_PROGRAM, project.DataFolder())
    {
        if (!startpage::ClickFirstRecentProject(screen, run_))
            return;
        const ScreenPoint first = BoxCentre(0, 0);
        const ScreenPoint last = BoxCentre(kRows - 1, kColumns - 1);
        if (!screen.WaitForPixel(first.x, first.y, BoxColour(0, 0), true)
            || !screen.WaitForPixel(last.x, last.y, BoxColour(kRows - 1, kColumns - 1), true))
            return;
        frames_ = std::make_unique<PresentCounter>(screen.Name(), std::uint32_t(screen.LargestWindow()));
        if (frames_->Watching())
            frames_->WaitQuiet(kQuiet, kQuietLimit);
    }

    bool Ready() const { return frames_ && frames_->Watching(); }

    // One action's designer CPU (ms), each of count actions waited for
    // until its frame shows; nothing when one showed none.
    std::optional<double> CpuPerAction(int count, const std::function<void(int)>& act)
    {
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        const double before = run_.CpuSeconds();
        for (int i = 0; i < count; ++i) {
            const int shown = frames_->Count();
            act(i);
            if (!frames_->WaitPast(shown, kFrameLimit))
                return std::nullopt;
        }
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        return (run_.CpuSeconds() - before) * 1e3 / count;
    }

    // A two-second drag of a box in the grid's middle at the mouse's rate,
    // ending where it began; the frames per second and CPU per move.
    struct Drag {
        double framesPerSecond;
        double cpuMsPerMove;
    };
    Drag DragBox()
    {
        const ScreenPoint start = BoxCentre(kRows / 2, kColumns / 2);
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        screen_.MoveTo(start.x, start.y);
        screen_.Button(WatchedScreen::kLeftButton, true);
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        const double before = run_.CpuSeconds();
        const int framesBefore = frames_->Count();
        const Clock::time_point began = Clock::now();
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kMouseHz;
        for (int i = 1; i <= kDragMoves; ++i) {
            std::this_thread::sleep_until(began + period * i);
            screen_.MoveTo(start.x + i % kDragSpan, start.y);
        }
        // The moves' frames end within a refresh or so of the last move.
        frames_->WaitQuiet(std::chrono::milliseconds(100), kQuietLimit);
        const double cpu = run_.CpuSeconds() - before;
        const int frames = frames_->Count() - framesBefore;
        const double seconds = std::chrono::duration<double>(period * kDragMoves).count();
        screen_.Button(WatchedScreen::kLeftButton, false);
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        return {frames / seconds, cpu * 1e3 / kDragMoves};
    }

    // Frames counted while the pointer only moves over the page's empty
    // part: none, unless the counter took the pointer's own drawing for
    // the program's.
    int FramesOfPointerAlone(ScreenPoint from)
    {
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        const int before = frames_->Count();
        for (int i = 1; i <= kMouseHz / 2; ++i) {
            screen_.MoveTo(from.x + i, from.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 / kMouseHz));
        }
        frames_->WaitQuiet(kQuiet, kQuietLimit);
        return frames_->Count() - before;
    }

private:
    const WatchedScreen& screen_;
    ProgramRun run_;
    std::unique_ptr<PresentCounter> frames_;
};

void BM_CanvasInTheWindow(benchmark::State& state)
{
    WatchedScreen screen(designerscreen::kWidth, designerscreen::kHeight);
    if (!screen.Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const RecentProject project(1, [](CPageData& page) { return GridPageBuild(page).Save(); });
    if (!project.Written()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    CanvasWindow window(screen, project);
    if (!window.Ready()) {
        state.SkipWithError("the page was not shown painted");
        return;
    }
    const ScreenPoint empty{designerscreen::kPageLeft + kPageWidth / 2,
                            designerscreen::kPageTop + kTextTop + kTextHeight * 4};
    const int pointerFrames = window.FramesOfPointerAlone(empty);
    const ScreenPoint grid = BoxCentre(kRows / 4, kColumns / 4);
    const ScreenPoint nudged = BoxCentre(kRows / 4, kColumns / 5);
    const ScreenPoint text{designerscreen::kPageLeft + kTextLeft + kTextWidth / 2,
                           designerscreen::kPageTop + kTextTop + kTextHeight / 2};
    std::vector<double> repaint, nudge, typed, nudgeRatio, typedRatio, dragFps, dragCpu, dragRatio, load;
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        screen.MoveTo(grid.x, grid.y);
        const std::optional<double> full = window.CpuPerAction(kFullRepaints, [&](int i) {
            constexpr unsigned kWheelUp = 4;
            constexpr unsigned kWheelDown = 5;
            screen.Button(i % 2 == 0 ? kWheelDown : kWheelUp, true);
            screen.Button(i % 2 == 0 ? kWheelDown : kWheelUp, false);
        });
        screen.Click(nudged.x, nudged.y);
        const std::optional<double> small = window.CpuPerAction(
            kNudges, [&](int i) { screen.Key(i % 2 == 0 ? XK_Right : XK_Left); });
        screen.Click(text.x, text.y);
        screen.Key(XK_F2);
        const std::optional<double> character
            = window.CpuPerAction(kTypedCharacters, [&](int i) { screen.Key(XK_a + i % 26); });
        screen.Key(XK_Escape);
        screen.Click(empty.x, empty.y);
        if (!full || !small || !character) {
            state.SkipWithError("an action showed no frame");
            return;
        }
        const CanvasWindow::Drag drag = window.DragBox();
        repaint.push_back(*full);
        nudge.push_back(*small);
        typed.push_back(*character);
        nudgeRatio.push_back(*small / *full);
        typedRatio.push_back(*character / *full);
        dragFps.push_back(drag.framesPerSecond);
        dragCpu.push_back(drag.cpuMsPerMove);
        dragRatio.push_back(drag.cpuMsPerMove / *full);
        load.push_back(LoadAverage());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    }
    state.counters["repaint_cpu_ms"] = Median(repaint);
    state.counters["nudge_cpu_ms"] = Median(nudge);
    state.counters["typed_cpu_ms"] = Median(typed);
    state.counters["nudge_ratio"] = Median(nudgeRatio);
    state.counters["typed_ratio"] = Median(typedRatio);
    state.counters["drag_fps"] = Median(dragFps);
    state.counters["drag_fps_min"] = *std::min_element(dragFps.begin(), dragFps.end());
    state.counters["drag_cpu_ms_per_move"] = Median(dragCpu);
    state.counters["drag_cpu_max"] = *std::max_element(dragCpu.begin(), dragCpu.end());
    state.counters["drag_ratio"] = Median(dragRatio);
    state.counters["loadavg"] = Median(load);
    state.counters["pointer_only_frames"] = pointerFrames;
    state.SetLabel("designer at 1600 x 1000, page of 4,000 boxes: a nudge, a typed character and a 60 Hz drag "
                   "against a full repaint of the canvas");
}
BENCHMARK(BM_CanvasInTheWindow)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}
