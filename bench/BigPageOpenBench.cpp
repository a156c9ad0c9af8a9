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
#include "model/CFontStyle.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/helpers/ElementList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PngCodec.h"
#include "platform/os/CodePage.h"
#include "platform/os/ProcessSpawn.h"
#include "shell/CNDialogLoading.h"
#include "store/CPageLoader.h"
#include "support/RowedPage.h"

#include "BarePageLoad.h"
#include "BenchElements.h"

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

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
constexpr int kRepetitions = 7;
constexpr int kLoadsPerRepetition = 3;
constexpr int kFreshLoadsPerRepetition = 3;

// The page: cards one under the other, each holding a row of panels that
// float left; a panel holds a picture and lines of text.
constexpr int kBigPageCards = 100;
constexpr int kPanelsPerCard = 7;
constexpr int kTextsPerPanel = 5;
constexpr int kElementsPerCard = 1 + kPanelsPerCard * (2 + kTextsPerPanel);
static_assert(kBigPageCards * kElementsPerCard == 5000);
constexpr int kPictures = 8;

constexpr int kPageWidth = 1000;
constexpr int kCardLeft = 20;
constexpr int kCardGap = 10;
constexpr int kCardWidth = 960;
constexpr int kCardHeight = 190;
constexpr int kCardPadding = 10;
constexpr int kPanelWidth = 130;
constexpr int kPanelGap = 5;
constexpr int kPanelHeight = 170;
constexpr int kInset = 10;
constexpr int kPictureWidth = 110;
constexpr int kPictureHeight = 60;
constexpr int kTextHeight = 18;
constexpr int kTextGap = 1;

constexpr unsigned long kFirstCardColour = 0xC85A28;
// The pictures are plain fills of these colours, picture i of kPictures.
constexpr unsigned long PictureColour(int i) { return 0x1E6E3C + 0x0A0A14 * static_cast<unsigned long>(i); }

CColorRGBA Rgb(unsigned long rgb)
{
    return CColorRGBA::FromRGBA(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255);
}

// The big page: cards of panels, a card's panels sharing one layout row.
class BigPageBuild : public tavrotest::RowedPage {
public:
    BigPageBuild(CPageData& source, int cards)
    {
        CPageData& page = Page();
        page.filePath = source.filePath;
        page.name = source.name;
        page.title = source.title;
        page.width = kPageWidth;
        // One height for every page: the view then places each alike.
        page.height = kCardGap + kBigPageCards * (kCardHeight + kCardGap);
        for (int card = 0; card < cards; ++card)
            AddCard(card);
    }

private:
    void AddCard(int index)
    {
        const int top = kCardGap + index * (kCardHeight + kCardGap);
        CElemeBaseAttrModel* card = Add(ElemeKind::Div, kCardLeft, top, kCardWidth, kCardHeight, nullptr);
        Flow(*card, kCardGap, kCardLeft);
        card->GetStyleTable(true)->backgroundColor
            = index == 0 ? Rgb(kFirstCardColour) : CColorRGBA::FromRGBA(240, 236 - index % 20, 228, 255);
        std::vector<CElemeBaseAttrModel*> panels;
        for (int p = 0; p < kPanelsPerCard; ++p) {
            const int left = kCardLeft + kCardPadding + p * (kPanelWidth + kPanelGap);
            CElemeBaseAttrModel* panel = Add(ElemeKind::Div, left, top + kCardPadding, kPanelWidth, kPanelHeight, card);
            Flow(*panel, kCardPadding, p == 0 ? kCardPadding : kPanelGap);
            panel->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(252, 252, 250, 255);
            AddPanelContent(*panel, index * kPanelsPerCard + p);
            panels.push_back(panel);
        }
        FloatRow(panels);
    }

    void AddPanelContent(CElemeBaseAttrModel& panel, int index)
    {
        const int left = panel.GetLeft() + kInset;
        int top = panel.GetTop() + kInset;
        CElemeBaseAttrModel* picture = Add(ElemeKind::Image, left, top, kPictureWidth, kPictureHeight, &panel);
        Flow(*picture, kInset, kInset);
        const int pictureIndex = index % kPictures;
        picture->imageAttr = std::make_unique<CImageAttr>();
        picture->imageAttr->imageId = L"pic" + std::to_wstring(pictureIndex);
        picture->imageAttr->name = picture->imageAttr->imageId;
        picture->imageAttr->path = PicturePath(pictureIndex);
        picture->imageAttr->extension = L".png";
        picture->imageAttr->width = kPictureWidth;
        picture->imageAttr->height = kPictureHeight;
        top += kPictureHeight + kInset;
        for (int t = 0; t < kTextsPerPanel; ++t) {
            CElemeBaseAttrModel* text = Add(ElemeKind::Div, left, top, kPictureWidth, kTextHeight, &panel);
            Flow(*text, t == 0 ? kInset : kTextGap, kInset);
            text->text = L"第" + std::to_wstring(index) + L"项 line " + std::to_wstring(t);
            auto font = std::make_unique<CFontStyle>();
            font->family = L"宋体";
            font->size = 12;
            font->color = CColorRGBA::FromRGBA(30, 30, 30, 255);
            text->SetFont(std::move(font));
            top += kTextHeight + kTextGap;
        }
    }

public:
    static std::wstring PicturePath(int index) { return L"Images/pic" + std::to_wstring(index) + L".png"; }

};

// A page of one element: the first card alone, empty, in its colour.
class SingleBoxPageBuild : public tavrotest::RowedPage {
public:
    explicit SingleBoxPageBuild(CPageData& source)
    {
        CPageData& page = Page();
        page.filePath = source.filePath;
        page.name = source.name;
        page.title = source.title;
        page.width = kPageWidth;
        page.height = kCardGap + kBigPageCards * (kCardHeight + kCardGap);
        CElemeBaseAttrModel* card = Add(ElemeKind::Div, kCardLeft, kCardGap, kCardWidth, kCardHeight, nullptr);
        Flow(*card, kCardGap, kCardLeft);
        card->GetStyleTable(true)->backgroundColor = Rgb(kFirstCardColour);
    }
};

// range(0) of the page benchmarks: the page's cards, or this for the page
// of one element.
constexpr int kSingleElementPage = 0;

// A writer of a page of that many cards (or of one element).
RecentProject::PageWriter CardPageWriter(int cards)
{
    if (cards == kSingleElementPage)
        return [](CPageData& page) { return SingleBoxPageBuild(page).Save(); };
    return [cards](CPageData& page) { return BigPageBuild(page, cards).Save(); };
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double oneMinute = 0;
    in >> oneMinute;
    return oneMinute;
}

// Where the document area shows the page's top left at 100% on this
// screen, with the panes at their default widths.
constexpr int kPageLeftOnScreen = 276;
constexpr int kPageTopOnScreen = 139;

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
    WatchedScreen screen(kScreenWidth, kScreenHeight);
    if (!screen.Ready()) {
        state.SkipWithError("no private X server (Xvfb)");
        return;
    }
    const int cards = int(state.range(0));
    const bool single = cards == kSingleElementPage;
    const int pageElements = single ? 1 : cards * kElementsPerCard;
    const RecentProject project(1, CardPageWriter(cards), way == OpenWay::RecentList);
    if (!project.Written() || !WritePictures(project.SiteFolder())) {
        state.SkipWithError("the project could not be written");
        return;
    }
    const std::wstring pagePath = project.PagePaths().front();
    std::vector<Probe> probes = {
        {kPageLeftOnScreen + kCardLeft + kCardWidth / 2, kPageTopOnScreen + kCardGap + kCardPadding / 2,
         kFirstCardColour},
        {kPageLeftOnScreen + kCardLeft + kCardPadding + (kPanelsPerCard - 1) * (kPanelWidth + kPanelGap) + kInset
             + kPictureWidth / 2,
         kPageTopOnScreen + kCardGap + kCardPadding + kInset + kPictureHeight / 2,
         PictureColour((kPanelsPerCard - 1) % kPictures)},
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
