// Opening a big page as a user does: the designer on a private 1600 x 1000
// X server, its start page's recent list clicked on a project whose one
// page (5,000 elements: cards of floating panels, each panel a picture and
// lines of text) was open when it was last closed, timed from the click
// until the screen shows the page painted (a pixel of the first card's
// background and one of a picture in its last panel). In the same run, and
// interleaved with it, two references: the same page file read by the
// page loader alone, again and again in this warm process (goal: the open
// within 5x), and as the first load of a fresh process (fresh_*), as the
// designer's one load of the page is. Medians of the repetitions, wall and
// CPU (the designer's own threads from /proc, the loading thread for the
// loads), the spread and the machine's load are shown as counters; work_ms
// and the work ratios leave out the fixed pause the loading box makes
// before it closes on success (goal for a page of one element: within
// 150 ms of it). round_ratio and round_fresh_ratio are the medians of each
// round's open against that round's own loads (goal from the file pane of
// the open project: the 5,000 elements within 3x the fresh load). The same
// opens of a page of one card (50 elements) and of one element show the
// part that does not grow with the page.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/helpers/ElementList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PngCodec.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProcessSpawn.h"
#include "shell/CNDialogLoading.h"
#include "store/CPageLoader.h"

#include "BarePageLoad.h"
#include "BenchElements.h"
#include "CardPage.h"
#include "DesignerScreen.h"
#include "RecentProject.h"
#include "StartPageClick.h"
// The screen headers come last: they bring in Xlib.
#include "ProgramRun.h"
#include "WatchedScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = WatchedScreen::Clock;
using designerscreen::LoadAverage;
using designerscreen::Median;

constexpr int kRepetitions = 7;
constexpr int kLoadsPerRepetition = 3;
constexpr int kFreshLoadsPerRepetition = 3;

// The page: cards whose panels hold a picture and lines of text.
constexpr int kBigPageCards = 100;
constexpr int kLinesPerPanel = 5;
constexpr int kElementsPerPanel = 1 + kLinesPerPanel;
static_assert(CardPage::Elements(kBigPageCards, kElementsPerPanel) == 5000);
constexpr int kPictures = 8;
constexpr int kPictureWidth = CardPage::kLineWidth;
constexpr int kPictureHeight = 60;

// The pictures are plain fills of these colours, picture i of kPictures.
constexpr unsigned long PictureColour(int i) { return 0x1E6E3C + 0x0A0A14 * static_cast<unsigned long>(i); }

std::wstring PicturePath(int index) { return L"Images/pic" + std::to_wstring(index) + L".png"; }

void AddPictureAndLines(CardPage& page, CElemeBaseAttrModel& panel, int index)
{
    const int top = panel.GetTop() + CardPage::kInset;
    CElemeBaseAttrModel* picture
        = page.Add(ElemeKind::Image, panel.GetLeft() + CardPage::kInset, top, kPictureWidth, kPictureHeight, &panel);
    CardPage::Flow(*picture, CardPage::kInset, CardPage::kInset);
    const int pictureIndex = index % kPictures;
    picture->imageAttr = std::make_unique<CImageAttr>();
    picture->imageAttr->imageId = L"pic" + std::to_wstring(pictureIndex);
    picture->imageAttr->name = picture->imageAttr->imageId;
    picture->imageAttr->path = PicturePath(pictureIndex);
    picture->imageAttr->extension = L".png";
    picture->imageAttr->width = kPictureWidth;
    picture->imageAttr->height = kPictureHeight;
    page.AddLines(panel, top + kPictureHeight + CardPage::kInset, kLinesPerPanel, index);
}

// range(0) of the page benchmarks: the page's cards, or this for the page
// of one element.
constexpr int kSingleElementPage = 0;

// A writer of a page of that many cards (or of one element: the first card
// alone, empty, in its colour). Every page is as tall as the big one: the
// view then places each alike.
RecentProject::PageWriter CardPageWriter(int cards)
{
    return [cards](CPageData& source) {
        CardPage page(source, kBigPageCards);
        if (cards == kSingleElementPage)
            page.AddCard(0);
        else
            page.AddCards(cards, AddPictureAndLines);
        return page.Save();
    };
}

bool WritePictures(const std::filesystem::path& site)
{
    bool written = true;
    for (int i = 0; i < kPictures; ++i) {
        gfx::Bitmap picture(kPictureWidth, kPictureHeight, gfx::PixelFormat::Rgb24);
        picture.Fill(0xFF000000 | uint32_t(PictureColour(i)));
        const std::vector<uint8_t> bytes = gfx::PngCodec::Encode(picture);
        std::ofstream out(site / "HTML" / "Images" / ("pic" + std::to_string(i) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        written = written && !bytes.empty() && out.good();
    }
    return written;
}

// The same load as the first one of a fresh process (the program beside
// this one), as the designer's own open is: no memory of this process's
// earlier loads to reuse. Nothing when the program failed.
std::optional<barepage::Sample> FreshProcessPageLoad(const std::wstring& path, const std::string& dataFolder,
                                                     int& elements)
{
    os::SpawnOptions options;
    options.captureStdout = true;
    options.environment = {"TAVRO_DATA_DIR=" + dataFolder};
    options.program = FRESH_LOAD_PROGRAM;
    const std::optional<os::SpawnedProcess> process = os::SpawnProcess({options.program, os::ToUtf8(path)}, options);
    if (!process)
        return std::nullopt;
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(process->stdoutFd, buffer, sizeof buffer)) > 0;)
        output.append(buffer, size_t(n));
    close(process->stdoutFd);
    barepage::Sample sample;
    std::istringstream fields(output);
    const bool parsed = bool(fields >> elements >> sample.wall >> sample.cpu);
    if (os::WaitForProcess(process->pid) != 0 || !parsed)
        return std::nullopt;
    return sample;
}

// A pixel the painted page shows: the first card's background above its
// panels (clear of the floating tool box at the left), and the picture of
// the first card's last panel.
struct Probe {
    int x;
    int y;
    unsigned long colour;
};

// Where the project's open is timed from, and how: clicked on the start
// page's recent list; or, for a page opened in a project already open, the
// file pane's first page double-clicked once the project shows.
enum class OpenWay { RecentList, FilePane };

// The file pane's first page on this screen, and a pixel of its page icon
// that shows once the project's panes are up.
constexpr int kFirstFileX = 107;
constexpr int kFirstFileY = 165;
constexpr int kFirstFileIconX = 60;
constexpr unsigned long kFileIconColour = 0x1E94F0;

// When the open began; none when the program never got there.
std::optional<Clock::time_point> StartOpen(OpenWay way, const WatchedScreen& screen, const ProgramRun& run)
{
    const std::optional<Clock::time_point> click = startpage::ClickFirstRecentProject(screen, run);
    if (way == OpenWay::RecentList || !click)
        return click;
    if (!screen.WaitForPixel(kFirstFileIconX, kFirstFileY, kFileIconColour, true))
        return std::nullopt;
    screen.DoubleClick(kFirstFileX, kFirstFileY);
    return Clock::now();
}

// range(0): the page's cards.
void PageOpenedUntilPainted(benchmark::State& state, OpenWay way)
{
    WatchedScreen screen(designerscreen::kWidth, designerscreen::kHeight);
    if (!screen.Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const int cards = int(state.range(0));
    const bool single = cards == kSingleElementPage;
    const int pageElements = single ? 1 : CardPage::Elements(cards, kElementsPerPanel);
    const RecentProject project(1, CardPageWriter(cards), way == OpenWay::RecentList);
    if (!project.Written() || !WritePictures(project.SiteFolder())) {
        state.SkipWithError("the project could not be written");
        return;
    }
    const std::wstring pagePath = project.PagePaths().front();
    constexpr int kLastPanel = CardPage::kPanelsPerCard - 1;
    std::vector<Probe> probes = {
        {designerscreen::kPageLeft + CardPage::kCardLeft + CardPage::kCardWidth / 2,
         designerscreen::kPageTop + CardPage::kCardGap + CardPage::kCardPadding / 2, CardPage::kFirstCardColour},
        {designerscreen::kPageLeft + CardPage::kCardLeft + CardPage::kCardPadding
             + kLastPanel * (CardPage::kPanelWidth + CardPage::kPanelGap) + CardPage::kInset + kPictureWidth / 2,
         designerscreen::kPageTop + CardPage::kCardGap + CardPage::kCardPadding + CardPage::kInset
             + kPictureHeight / 2,
         PictureColour(kLastPanel % kPictures)},
    };
    if (single)
        probes.pop_back();
    std::vector<double> openWall, openCpu, loadWall, loadCpu, freshWall, freshCpu, loadAverages;
    // Each round's open against that round's own loads, so that a busy
    // moment of the machine weighs on both sides of its ratio.
    std::vector<double> roundRatios, roundFreshRatios;
    for (auto _ : state) {
        std::optional<Clock::time_point> painted;
        double cpu = 0;
        Clock::time_point began;
        {
            ProgramRun run(screen, DESIGNER_PROGRAM, project.DataFolder());
            const std::optional<Clock::time_point> start = StartOpen(way, screen, run);
            const double cpuBefore = run.CpuSeconds();
            if (start) {
                began = *start;
                painted = screen.WaitForPixel(probes[0].x, probes[0].y, probes[0].colour, true);
                cpu = run.CpuSeconds() - cpuBefore;
            }
            const auto shows = [&screen](const Probe& probe) { return screen.Pixel(probe.x, probe.y) == probe.colour; };
            if (painted && !std::all_of(probes.begin(), probes.end(), shows))
                painted.reset();
        }
        if (!painted) {
            state.SkipWithError("the page was not shown painted");
            return;
        }
        const double wall = std::chrono::duration<double>(*painted - began).count();
        state.SetIterationTime(wall);
        openWall.push_back(wall);
        openCpu.push_back(cpu);
        std::vector<double> roundLoads, roundFresh;
        for (int i = 0; i < kLoadsPerRepetition; ++i) {
            int elements = 0;
            const barepage::Sample sample = barepage::Load(pagePath, elements);
            if (elements != pageElements) {
                state.SkipWithError("the page file does not hold the page's elements");
                return;
            }
            loadWall.push_back(sample.wall);
            loadCpu.push_back(sample.cpu);
            roundLoads.push_back(sample.wall);
        }
        for (int i = 0; i < kFreshLoadsPerRepetition; ++i) {
            int elements = 0;
            const std::optional<barepage::Sample> sample = FreshProcessPageLoad(pagePath, project.DataFolder(), elements);
            if (!sample) {
                state.SkipWithError("the fresh-process page load failed");
                return;
            }
            if (elements != pageElements) {
                state.SkipWithError("the fresh process did not read the page's elements");
                return;
            }
            freshWall.push_back(sample->wall);
            freshCpu.push_back(sample->cpu);
            roundFresh.push_back(sample->wall);
        }
        roundRatios.push_back(wall / Median(roundLoads));
        roundFreshRatios.push_back(wall / Median(roundFresh));
        loadAverages.push_back(LoadAverage());
    }
    const double ms = 1000;
    state.counters["open_ms"] = Median(openWall) * ms;
    state.counters["open_min_ms"] = *std::min_element(openWall.begin(), openWall.end()) * ms;
    state.counters["open_max_ms"] = *std::max_element(openWall.begin(), openWall.end()) * ms;
    state.counters["open_cpu_ms"] = Median(openCpu) * ms;
    state.counters["load_ms"] = Median(loadWall) * ms;
    state.counters["load_min_ms"] = *std::min_element(loadWall.begin(), loadWall.end()) * ms;
    state.counters["load_max_ms"] = *std::max_element(loadWall.begin(), loadWall.end()) * ms;
    state.counters["load_cpu_ms"] = Median(loadCpu) * ms;
    state.counters["ratio"] = Median(openWall) / Median(loadWall);
    // Without the loading box's fixed pause before it closes; an open in a
    // project already open shows no loading box.
    const double pause = way == OpenWay::RecentList ? double(CNDialogLoading::kSuccessDelayMs) / ms : 0.0;
    state.counters["work_ms"] = (Median(openWall) - pause) * ms;
    state.counters["work_ratio"] = (Median(openWall) - pause) / Median(loadWall);
    state.counters["cpu_ratio"] = Median(openCpu) / Median(loadCpu);
    state.counters["fresh_load_ms"] = Median(freshWall) * ms;
    state.counters["fresh_load_min_ms"] = *std::min_element(freshWall.begin(), freshWall.end()) * ms;
    state.counters["fresh_load_max_ms"] = *std::max_element(freshWall.begin(), freshWall.end()) * ms;
    state.counters["fresh_load_cpu_ms"] = Median(freshCpu) * ms;
    state.counters["fresh_ratio"] = Median(openWall) / Median(freshWall);
    state.counters["fresh_work_ratio"] = (Median(openWall) - pause) / Median(freshWall);
    state.counters["fresh_cpu_ratio"] = Median(openCpu) / Median(freshCpu);
    // The medians of the rounds' own ratios.
    state.counters["round_ratio"] = Median(roundRatios);
    state.counters["round_fresh_ratio"] = Median(roundFreshRatios);
    state.counters["loadavg"] = Median(loadAverages);
    const std::string from = way == OpenWay::RecentList ? " from the recent list" : " from the file pane of its open project";
    state.SetLabel("designer at 1600 x 1000 opening a page of " + std::to_string(pageElements) + " elements" + from
                   + ", against the page loader alone");
}

void BM_PageOpenedFromRecentListUntilPainted(benchmark::State& state)
{
    PageOpenedUntilPainted(state, OpenWay::RecentList);
}

void BM_PageOpenedInOpenProjectUntilPainted(benchmark::State& state)
{
    PageOpenedUntilPainted(state, OpenWay::FilePane);
}

// The big page, then a page of one card: what opening costs whatever the
// page holds.
BENCHMARK(BM_PageOpenedFromRecentListUntilPainted)
    ->Arg(kBigPageCards)
    ->Arg(1)
    ->Arg(kSingleElementPage)
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageOpenedInOpenProjectUntilPainted)
    ->Arg(kBigPageCards)
    ->Arg(1)
    ->Arg(kSingleElementPage)
    ->Iterations(kRepetitions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}
