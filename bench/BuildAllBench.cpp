// Build-all throughput: pages per second for 50 and 200 page files of 100
// positioned boxes (with 2 master pages and 20 templates in the project),
// the pause after each page set to 0, against Debian's hugo building the same
// number of pages from front matter with one layout, each page written as
// many HTML bytes as ours (all cores for both; hugo also with GOMAXPROCS=1).
// The built pages are removed before each run, so that every file is
// written, as hugo writes every file; the dialog runs on the wall clock, as
// on the desktop.
// Goals: per page within 1.2x hugo's, and 200 pages within 4.4x 50 pages.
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

#include "RealClockDisplay.h"
#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr int kBoxes = 100;

int Left(int box)
{
    return 10 + 40 * (box % 20);
}

int Top(int box)
{
    return 10 + 20 * box;
}

CUnitValue Px(float value)
{
    CUnitValue length;
    length.unit = UnitCode::Px;
    length.value = value;
    length.pixel = value;
    length.intPart = static_cast<int>(value);
    return length;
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

void BM_BuildAll(benchmark::State& state)
{
    RealClockDisplay display;
    BuildSite site(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(site.folder + "/html");
        state.ResumeTiming();
        CNDilaogBuildAllFile dialog;
        dialog.SetPagePause(std::chrono::milliseconds(0));
        dialog.RunModal(false);
    }
    const std::string page = site.folder + "/html/p0.html";
    if (fs::exists(page))
        OurPageBytes()[0] = fs::file_size(page);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["page_bytes"] = double(OurPageBytes()[0]);
    state.SetLabel("items = pages from files");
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
        CNDilaogBuildAllFile dialog;
        dialog.SetPagePause(std::chrono::milliseconds(0));
        dialog.RunModal(false);
        OurPageBytes()[0] = fs::file_size(site.folder + "/html/p0.html");
    }
    HugoSite site(int(state.range(0)), OurPageBytes()[0]);
    if (state.range(1))
        site.LimitToOneCore();
    for (auto _ : state) {
        if (!site.Build()) {
            state.SkipWithError("hugo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["page_bytes"] = double(site.PageBytes());
    state.SetLabel(state.range(1) ? "GOMAXPROCS=1" : "all cores");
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

BENCHMARK(BM_BuildAll)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Hugo)->Args({50, 0})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_TemplateCacheSave)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
