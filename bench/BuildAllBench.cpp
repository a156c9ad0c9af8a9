// Build-all through its dialog: 50, 200 and 800 page files of 100
// positioned boxes (with 2 master pages and 20 templates in the project),
// against Debian's hugo building the same number of pages from front matter
// with one layout, each page written as many HTML bytes as ours (all cores
// for both; hugo also with GOMAXPROCS=1). Two cases users hit, each with
// hugo's own: every output file absent (all removed before each run) and
// every output present and unchanged (a second build of an untouched site).
// Each run checks that its set-up did what it says (no output left before an
// "absent" run, every output there before an "unchanged" one) and that the
// run wrote every output. The dialog runs on the wall clock, as on the
// desktop. The program folder is the build's, with its shipped data files,
// as an installed program's is. Each run also gives the CPU time it took in
// all its threads (hugo: its process), steadier than wall time on a busy
// machine.
// Goals: 200 pages with every output absent within 1.2x hugo's, and 50, 200
// and 800 pages near linear.
// Also the template-cache save for 5, 20 and 100 templates.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "store/TemplateCacheEntry.h"

#include "BenchElements.h"
#include "RealClockDisplay.h"
#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kBoxes = 100;
constexpr int kOutputsAbsent = 0;
constexpr int kOutputsUnchanged = 1;
const char kPageFolder[] = "BIN";

int Left(int box)
{
    return 10 + 40 * (box % 20);
}

int Top(int box)
{
    return 10 + 20 * box;
}

// A project folder with `pages` page files and 2 master files below BIN
// and 20 templates in the project.
struct BuildSite {
    explicit BuildSite(int pages)
    {
        folder = ScratchPath(("-build" + std::to_string(pages)).c_str());
        fs::remove_all(folder);
        fs::create_directories(folder + "/BIN");
        static const std::string data = ScratchPath("-user");
        setenv("TAVRO_DATA_DIR", data.c_str(), 1);
        setenv("TAVRO_PROGRAM_DIR", TAVRO_BUILD_DIR, 1);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder);
        CProjectModel* model = project.get();
        TheApp().SetCurrentProject(std::move(project));
        SavePage(L"page.qel", PageType::Normal);
        for (int i = 0; i < pages; ++i)
            fs::copy_file(folder + "/BIN/page.qel", folder + "/BIN/p" + std::to_string(i) + ".qel");
        fs::remove(folder + "/BIN/page.qel");
        SavePage(L"m1.mqel", PageType::Master);
        SavePage(L"m2.mqel", PageType::Master);
        for (int t = 0; t < 20; ++t)
            AddTemplate(*model, L"t" + std::to_wstring(t));
    }
    ~BuildSite()
    {
        TheApp().SetCurrentProject(nullptr);
        fs::remove_all(folder);
    }

    void SavePage(const std::wstring& name, int type)
    {
        CPageView view;
        CPageData& page = view.GetPageData();
        page.name = name;
        page.pageType = type;
        page.width = 1000;
        page.guid = L"00112233445566778899AABBCCDDEEFF";
        page.filePath = os::FromUtf8(folder) + L"\\BIN\\" + name;
        for (int i = 0; i < kBoxes; ++i) {
            auto* e = new CElemeBaseAttrModel();
            e->positioned = 1;
            e->SetRect(Left(i), Top(i), Left(i) + 100, Top(i) + 40);
            e->width = Px(100);
            e->height = Px(40);
            e->text = L"box " + std::to_wstring(i);
            e->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(i * 2, 100, 200, 255);
            e->rowId = L"row" + std::to_wstring(i);
            CRowIdEntry row;
            row.rowId = e->rowId;
            row.members[e->GetId()] = e->GetRect();
            row.lastElement = e->GetId();
            view.GetDocument().GetRows().InsertRow(e->rowId, row);
            view.GetElements().push_back(e);
        }
        CPageLoader(&view).SavePage();
        DeleteElementList(&view.GetElements(), false);
    }
    static void AddTemplate(CProjectModel& model, const std::wstring& name)
    {
        auto record = std::make_unique<CTemplateRecord>();
        record->name = name;
        record->pageData = std::make_shared<CPageData>();
        record->pageData->pageType = PageType::Template;
        record->pageData->name = name + L".tqel";
        record->pageData->guid = name + L"0123456789ABCDEF0123456789";
        auto* root = new CElemeBaseAttrModel();
        root->rowId = L"r";
        root->width = Px(200);
        root->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(1, 2, 3, 255);
        record->rows[L"r"].rowId = L"r";
        record->rows[L"r"].members[root->GetId()] = {};
        record->rows[L"r"].lastElement = root->GetId();
        record->elements.push_back(root);
        model.SetTemplate(name + L".tqel", std::move(record));
    }

    std::string folder;
};

// The HTML bytes build-all writes for one page of the benchmark's site.
std::map<int, std::uintmax_t>& OurPageBytes()
{
    static std::map<int, std::uintmax_t> bytes;
    return bytes;
}

// CPU seconds used so far by this process's threads or by its waited-for
// children.
double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The pages the run could not write, each with its reason.
std::vector<std::wstring> RunBuildAll()
{
    CNDilaogBuildAllFile dialog;
    dialog.RunModal(false);
    return dialog.GetFailedPages();
}

// Every file a build wrote into the project folder (all but the page
// files), by its path in the folder in lower case: the program's paths
// ignore letter case, and a folder it makes takes its own spelling ("HTML")
// where one already there keeps the one it has.
std::set<std::string> OutputFiles(const std::string& folder)
{
    std::set<std::string> files;
    const auto add = [&](const fs::path& file) {
        std::string name = fs::relative(file, folder).generic_string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        files.insert(name);
    };
    for (const fs::directory_entry& top : fs::directory_iterator(folder)) {
        if (top.path().filename() == kPageFolder)
            continue;
        if (top.is_regular_file())
            add(top.path());
        else
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path()))
                if (entry.is_regular_file())
                    add(entry.path());
    }
    return files;
}

void RemoveOutputs(const std::string& folder)
{
    for (const fs::directory_entry& top : fs::directory_iterator(folder))
        if (top.path().filename() != kPageFolder)
            fs::remove_all(top.path());
}

// The first of the outputs missing from the folder; empty when none is.
std::string FirstMissing(const std::string& folder, const std::set<std::string>& outputs)
{
    const std::set<std::string> there = OutputFiles(folder);
    for (const std::string& file : outputs)
        if (!there.count(file))
            return file;
    return {};
}

// No output left before an "absent" run; every output there before an
// "unchanged" one.
bool SetUpHolds(bool absent, const std::string& folder, const std::set<std::string>& outputs)
{
    return absent ? OutputFiles(folder).empty() : FirstMissing(folder, outputs).empty();
}

// The written page of p0, wherever the build put it.
std::uintmax_t FirstPageBytes(const std::string& folder)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "p0.html")
            return entry.file_size();
    return 0;
}

void BM_BuildAll(benchmark::State& state)
{
    RealClockDisplay display;
    BuildSite site(static_cast<int>(state.range(0)));
    const bool absent = state.range(1) == kOutputsAbsent;
    // A first build names every output and leaves them all in place.
    RunBuildAll();
    const std::set<std::string> outputs = OutputFiles(site.folder);
    OurPageBytes()[0] = FirstPageBytes(site.folder);
    if (OurPageBytes()[0] == 0) {
        state.SkipWithError("build-all wrote no p0.html");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (absent)
            RemoveOutputs(site.folder);
        if (!SetUpHolds(absent, site.folder, outputs)) {
            state.SkipWithError("the set-up did not leave the outputs as the case says");
            break;
        }
        state.ResumeTiming();
        const double cpuBefore = CpuSeconds(RUSAGE_SELF);
        const std::vector<std::wstring> failed = RunBuildAll();
        cpu += CpuSeconds(RUSAGE_SELF) - cpuBefore;
        state.PauseTiming();
        const std::string missing = FirstMissing(site.folder, outputs);
        state.ResumeTiming();
        if (!missing.empty()) {
            const std::string reason = failed.empty() ? "no page reported" : os::ToUtf8(failed.front());
            state.SkipWithError(("build-all left outputs unwritten: " + missing + "; " + reason).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["page_bytes"] = double(OurPageBytes()[0]);
    state.counters["outputs"] = double(outputs.size());
    state.SetLabel(absent ? "every output absent" : "every output present and unchanged");
}

// A hugo site of `pages` pages of kBoxes boxes from front matter through one
// layout; each box's text is padded so that a page comes out `pageBytes`
// long (0: no padding).
class HugoSite {
public:
    HugoSite(int pages, std::uintmax_t pageBytes) : pages_(pages)
    {
        fs::remove_all(root_);
        fs::create_directories(root_ + "/content");
        fs::create_directories(root_ + "/layouts/_default");
        std::ofstream(root_ + "/config.toml") << "baseURL = \"http://localhost/\"\ndisableKinds = [\"taxonomy\", "
                                                 "\"term\", \"RSS\", \"sitemap\"]\n";
        std::ofstream(root_ + "/layouts/_default/single.html")
            << "<!DOCTYPE html><html><head><style>div{position:absolute}</style></head><body>"
               "{{ range .Params.boxes }}<div style=\"left:{{ .x }}px;top:{{ .y }}px;width:100px;height:40px;"
               "background:rgb({{ .r }},100,200)\">{{ .text }}</div>{{ end }}</body></html>\n";
        std::ofstream(root_ + "/layouts/_default/list.html") << "<html></html>\n";
        WriteContent(0);
        if (pageBytes == 0 || !Build())
            return;
        const std::uintmax_t plain = fs::file_size(root_ + "/public/p0/index.html");
        if (pageBytes > plain)
            WriteContent(int((pageBytes - plain) / kBoxes));
    }
    ~HugoSite() { fs::remove_all(root_); }

    bool Build() const { return std::system(command_.c_str()) == 0; }
    void LimitToOneCore() { command_ = "GOMAXPROCS=1 " + command_; }
    void RemoveOutputs() const { fs::remove_all(root_ + "/public"); }
    std::uintmax_t PageBytes() const
    {
        const std::string page = root_ + "/public/p0/index.html";
        return fs::exists(page) ? fs::file_size(page) : 0;
    }

private:
    void WriteContent(int padding) const
    {
        const std::string pad(std::size_t(padding), 'x');
        for (int p = 0; p < pages_; ++p) {
            std::ofstream page(root_ + "/content/p" + std::to_string(p) + ".md");
            page << "---\ntitle: p" << p << "\nboxes:\n";
            for (int i = 0; i < kBoxes; ++i)
                page << "  - {x: " << Left(i) << ", y: " << Top(i) << ", r: " << i * 2 << ", text: \"box " << i << pad
                     << "\"}\n";
            page << "---\n";
        }
    }

    int pages_;
    std::string root_ = ScratchPath("-hugo");
    std::string command_ = "hugo --quiet -s " + root_ + " -d " + root_ + "/public >/dev/null 2>&1";
};

void BM_Hugo(benchmark::State& state)
{
    if (std::system("command -v hugo >/dev/null 2>&1") != 0) {
        state.SkipWithError("hugo is not installed");
        return;
    }
    if (OurPageBytes().empty()) {
        // Ours has not run in this process: one small run gives the size.
        RealClockDisplay display;
        BuildSite site(1);
        RunBuildAll();
        OurPageBytes()[0] = FirstPageBytes(site.folder);
    }
    HugoSite site(int(state.range(0)), OurPageBytes()[0]);
    if (state.range(2))
        site.LimitToOneCore();
    const bool absent = state.range(1) == kOutputsAbsent;
    if (!site.Build()) {
        state.SkipWithError("hugo failed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (absent)
            site.RemoveOutputs();
        const bool setUp = site.PageBytes() == 0 ? absent : !absent;
        state.ResumeTiming();
        if (!setUp) {
            state.SkipWithError("the set-up did not leave the outputs as the case says");
            break;
        }
        const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
        const bool built = site.Build();
        cpu += CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
        if (!built || site.PageBytes() == 0) {
            state.SkipWithError("hugo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["page_bytes"] = double(site.PageBytes());
    state.SetLabel(std::string(absent ? "every output absent, " : "every output present and unchanged, ")
                   + (state.range(2) ? "GOMAXPROCS=1" : "all cores"));
}

void BM_TemplateCacheSave(benchmark::State& state)
{
    BuildSite site(0);
    CProjectModel& project = *TheApp().GetCurrentProject();
    for (int t = 0; t < static_cast<int>(state.range(0)); ++t) {
        auto entry = std::make_unique<TemplateCacheEntry>();
        entry->th = std::wstring(2000, L'x');
        entry->cs = L"._t" + std::to_wstring(t) + L"{color:red;}\r\n";
        entry->js = L"function t" + std::to_wstring(t) + L"(){}";
        entry->uj = {L"a.js", L"b.js"};
        project.SetTemplateCode(L"guid" + std::to_wstring(t), std::move(entry));
    }
    for (auto _ : state) {
        std::wstring css;
        benchmark::DoNotOptimize(CPageLoader().SaveTemplateCache(css));
    }
}

}

// Arguments: pages, outputs absent or unchanged (, hugo on one core).
BENCHMARK(BM_BuildAll)
    ->Args({50, kOutputsAbsent})
    ->Args({200, kOutputsAbsent})
    ->Args({800, kOutputsAbsent})
    ->Args({200, kOutputsUnchanged})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_Hugo)
    ->Args({50, kOutputsAbsent, 0})
    ->Args({200, kOutputsAbsent, 0})
    ->Args({800, kOutputsAbsent, 0})
    ->Args({200, kOutputsUnchanged, 0})
    ->Args({200, kOutputsAbsent, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_TemplateCacheSave)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
