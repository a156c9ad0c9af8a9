// Saving a big page as a user does: the designer on a private 1600 x 1000
// X server, its start page's recent list clicked on a project whose one
// page (20,000 elements: cards of floating panels, each panel lines of
// styled text) was open when it was last closed; once the page shows, a
// click on a line of text and an arrow key move it by a pixel, and Ctrl+S
// saves. Each round is a fresh designer, so its first save is the process's
// first; the same round then moves the line back and saves again, and once
// more, as warm saves of the same page. A save is timed from the key until
// the page's tab shows its title without the unsaved mark again (the page
// file and its generated page are both on the disk then). Goal: the first
// save within 1.5x the warm one (the round's last save). Medians of the
// rounds, wall and the designer's CPU from /proc, the spread and the
// machine's load are shown as counters.
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/WinPath.h"

#include "CardPage.h"
#include "DesignerScreen.h"
#include "RecentProject.h"
#include "StartPageClick.h"
// The screen headers come last: they bring in Xlib.
#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = WatchedScreen::Clock;
using designerscreen::LoadAverage;
using designerscreen::Median;

constexpr int kRounds = 5;
// The first save, then warm ones; the last is the reference.
constexpr int kSavesPerRound = 3;

// The page: cards whose panels hold lines of text.
constexpr int kCards = 400;
constexpr int kLinesPerPanel = 6;
static_assert(CardPage::Elements(kCards, kLinesPerPanel) == 20000);

bool WriteCardPage(CPageData& source)
{
    CardPage page(source, kCards);
    page.AddCards(kCards, [](CardPage& built, CElemeBaseAttrModel& panel, int index) {
        const int top = panel.GetTop() + CardPage::kInset;
        for (CElemeBaseAttrModel* line : built.AddLines(panel, top, kLinesPerPanel, index))
            line->className = L"item";
    });
    return page.Save();
}

// A pixel of the first card's background above its panels: the page is
// painted.
constexpr int kCardProbeX = designerscreen::kPageLeft + CardPage::kCardLeft + CardPage::kCardWidth / 2;
constexpr int kCardProbeY = designerscreen::kPageTop + CardPage::kCardGap + CardPage::kCardPadding / 2;
// The middle of the third line of the first card's fourth panel, clear of
// the floating tool box at the left.
constexpr int kLineX = designerscreen::kPageLeft + CardPage::kCardLeft + CardPage::kCardPadding
    + 3 * (CardPage::kPanelWidth + CardPage::kPanelGap) + CardPage::kInset + CardPage::kLineWidth / 2;
constexpr int kLineY = designerscreen::kPageTop + CardPage::kCardGap + CardPage::kCardPadding + CardPage::kInset
    + 2 * (CardPage::kLineHeight + CardPage::kLineGap) + CardPage::kLineHeight / 2;
// The strip of page tabs above the document area, where the open page's
// tab shows "*" while it holds an unsaved change.
constexpr int kTabsLeft = 200;
constexpr int kTabsTop = 86;
constexpr int kTabsWidth = 450;
constexpr int kTabsHeight = 32;

// The keyboard of the watched screen as the X server gets it from a person,
// and the tab strip's pixels.
class KeysAndTabs {
public:
    explicit KeysAndTabs(const WatchedScreen& screen) : connection_(XOpenDisplay(screen.Name().c_str())) {}
    ~KeysAndTabs()
    {
        if (connection_)
            XCloseDisplay(connection_);
    }
    KeysAndTabs(const KeysAndTabs&) = delete;
    KeysAndTabs& operator=(const KeysAndTabs&) = delete;

    bool Ready() const { return connection_ != nullptr; }

    // The keys pressed in order and let go in reverse, as a chord.
    void Press(std::initializer_list<KeySym> keys) const
    {
        for (KeySym key : keys)
            XTestFakeKeyEvent(connection_, XKeysymToKeycode(connection_, key), True, CurrentTime);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            XTestFakeKeyEvent(connection_, XKeysymToKeycode(connection_, *key), False, CurrentTime);
        XFlush(connection_);
    }

    std::string Tabs() const
    {
        XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), kTabsLeft, kTabsTop, kTabsWidth,
                                  kTabsHeight, AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::string pixels(image->data, size_t(image->bytes_per_line) * size_t(image->height));
        XDestroyImage(image);
        return pixels;
    }
    // Until the tab strip shows that picture (or, with shows false, another),
    // for at most the timeout.
    std::optional<Clock::time_point> WaitForTabs(const std::string& picture, bool shows,
                                                 Clock::duration timeout = WatchedScreen::kFrameTimeout) const
    {
        const Clock::time_point limit = Clock::now() + timeout;
        while (Clock::now() < limit) {
            if ((Tabs() == picture) == shows)
                return Clock::now();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return std::nullopt;
    }

private:
    Display* connection_;
};

// The page file's identity: a save renames a new file into place.
std::optional<ino_t> FileNode(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_ino;
}

// The first edit: a click on the line and the key that moves it, until the
// page shows the mark. A page that has only just shown may let the first
// click go while it settles, so the click is made again until the key
// moves the line.
bool SelectAndMoveLine(const WatchedScreen& screen, const KeysAndTabs& keys, const std::string& unmarked)
{
    constexpr int kTries = 5;
    constexpr std::chrono::seconds kMoveShows{10};
    for (int i = 0; i < kTries; ++i) {
        screen.Click(kLineX, kLineY);
        keys.Press({XK_Right});
        if (keys.WaitForTabs(unmarked, false, kMoveShows))
            return true;
    }
    return false;
}

// The CPU time /proc counts in: a save shown as none took less.
const double kCpuTick = 1.0 / double(sysconf(_SC_CLK_TCK));

struct SaveSample {
    double wall = 0;
    double cpu = 0;
};

// One edit and its save in the running designer: the selected line moved
// by the key (none when it has just been moved), the tab marked, then
// Ctrl+S until the mark goes. Nothing, and why, when the edit did not mark
// the page or the save did not replace its file.
std::optional<SaveSample> EditAndSave(const KeysAndTabs& keys, const std::string& unmarked,
                                      std::optional<KeySym> move, const ProgramRun& run,
                                      const std::string& pageFile, std::string& failure)
{
    if (move)
        keys.Press({*move});
    if (!keys.WaitForTabs(unmarked, false)) {
        failure = "the moved line did not mark the page";
        return std::nullopt;
    }
    const std::optional<ino_t> before = FileNode(pageFile);
    const double cpuBefore = run.CpuSeconds();
    const Clock::time_point pressed = Clock::now();
    keys.Press({XK_Control_L, XK_s});
    const std::optional<Clock::time_point> saved = keys.WaitForTabs(unmarked, true);
    const double cpu = run.CpuSeconds() - cpuBefore;
    if (!saved) {
        failure = "Ctrl+S did not take the mark away";
        return std::nullopt;
    }
    if (FileNode(pageFile) == before) {
        failure = "the save did not replace the page file";
        return std::nullopt;
    }
    return SaveSample{std::chrono::duration<double>(*saved - pressed).count(), cpu};
}

void BM_BigPageFirstSaveInWindow(benchmark::State& state)
{
    WatchedScreen screen(designerscreen::kWidth, designerscreen::kHeight);
    const KeysAndTabs keys(screen);
    if (!screen.Ready() || !keys.Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const RecentProject project(1, WriteCardPage);
    if (!project.Written()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    const std::string pageFile = os::ResolveWinPath(project.PagePaths().front()).string();
    std::vector<std::vector<double>> wall(kSavesPerRound), cpu(kSavesPerRound);
    std::vector<double> ratios, cpuRatios, loadAverages;
    for (auto _ : state) {
        std::vector<SaveSample> saves;
        {
            ProgramRun run(screen, DESIGNER_PROGRAM, project.DataFolder());
            if (!startpage::ClickFirstRecentProject(screen, run)
                || !screen.WaitForPixel(kCardProbeX, kCardProbeY, CardPage::kFirstCardColour, true)) {
                state.SkipWithError("the page was not shown painted");
                return;
            }
            const std::string unmarked = keys.Tabs();
            if (!SelectAndMoveLine(screen, keys, unmarked)) {
                state.SkipWithError("the line could not be selected and moved");
                return;
            }
            for (int i = 0; i < kSavesPerRound; ++i) {
                // The first edit was made with the line's selection; the
                // next ones move it back and forth.
                const std::optional<KeySym> move
                    = i == 0 ? std::nullopt : std::optional<KeySym>(i % 2 == 0 ? XK_Right : XK_Left);
                std::string failure;
                const std::optional<SaveSample> save = EditAndSave(keys, unmarked, move, run, pageFile, failure);
                if (!save) {
                    state.SkipWithError((failure + " (save " + std::to_string(i + 1) + ")").c_str());
                    return;
                }
                saves.push_back(*save);
            }
        }
        state.SetIterationTime(saves.front().wall);
        for (int i = 0; i < kSavesPerRound; ++i) {
            wall[i].push_back(saves[i].wall);
            cpu[i].push_back(saves[i].cpu);
        }
        ratios.push_back(saves.front().wall / saves.back().wall);
        cpuRatios.push_back(saves.front().cpu / std::max(saves.back().cpu, kCpuTick));
        loadAverages.push_back(LoadAverage());
    }
    const double ms = 1000;
    const std::vector<double>& first = wall.front();
    const std::vector<double>& warm = wall.back();
    state.counters["first_ms"] = Median(first) * ms;
    state.counters["first_min_ms"] = *std::min_element(first.begin(), first.end()) * ms;
    state.counters["first_max_ms"] = *std::max_element(first.begin(), first.end()) * ms;
    state.counters["first_cpu_ms"] = Median(cpu.front()) * ms;
    state.counters["second_ms"] = Median(wall[1]) * ms;
    state.counters["second_cpu_ms"] = Median(cpu[1]) * ms;
    state.counters["warm_ms"] = Median(warm) * ms;
    state.counters["warm_min_ms"] = *std::min_element(warm.begin(), warm.end()) * ms;
    state.counters["warm_max_ms"] = *std::max_element(warm.begin(), warm.end()) * ms;
    state.counters["warm_cpu_ms"] = Median(cpu.back()) * ms;
    // Each round's own ratio, its first save against its warm one, so that
    // a round slowed by the machine's other work weighs on both alike.
    state.counters["ratio"] = Median(ratios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["loadavg"] = Median(loadAverages);
    state.SetLabel("designer at 1600 x 1000, Ctrl+S on a page of 20000 elements: the process's first save against "
                   "its third");
}

BENCHMARK(BM_BigPageFirstSaveInWindow)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}
