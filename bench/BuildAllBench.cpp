// Build-all throughput: pages per second for 100 and 1,000 page files of 20
// positioned boxes (with 2 master pages and 20 templates in the project),
// the pause after each page set to 0, against Debian's hugo building 1,000
// comparable pages from front matter with one layout (free, and with
// GOMAXPROCS=1). Also the template-cache save for 5, 20 and 100 templates.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "shell/CNDilaogBuildAllFile.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"
#include "store/TemplateCacheEntry.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kBoxes = 20;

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
            e->SetRect(10 + 40 * i, 10 + 20 * i, 110 + 40 * i, 50 + 20 * i);
            e->width = Px(100);
            e->height = Px(40);
            e->text = L"box " + std::to_wstring(i);
            e->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(i * 10, 100, 200, 255);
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

void BM_BuildAll(benchmark::State& state)
{
    os::TestHarness harness;
    BuildSite site(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CNDilaogBuildAllFile dialog;
        dialog.SetPagePause(std::chrono::milliseconds(0));
        dialog.RunModal(false);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("items = pages from files");
}

// The same 1,000 pages of 20 boxes from front matter through one hugo
// layout, as a child process.
void BM_Hugo(benchmark::State& state)
{
    if (std::system("command -v hugo >/dev/null 2>&1") != 0) {
        state.SkipWithError("hugo is not installed");
        return;
    }
    const std::string root = ScratchPath("-hugo");
    fs::remove_all(root);
    fs::create_directories(root + "/content");
    fs::create_directories(root + "/layouts/_default");
    std::ofstream(root + "/config.toml") << "baseURL = \"http://localhost/\"\ndisableKinds = [\"taxonomy\", \"term\", "
                                            "\"RSS\", \"sitemap\"]\n";
    std::ofstream(root + "/layouts/_default/single.html")
        << "<!DOCTYPE html><html><head><style>div{position:absolute}</style></head><body>"
           "{{ range .Params.boxes }}<div style=\"left:{{ .x }}px;top:{{ .y }}px;width:100px;height:40px;"
           "background:rgb({{ .r }},100,200)\">{{ .text }}</div>{{ end }}</body></html>\n";
    std::ofstream(root + "/layouts/_default/list.html") << "<html></html>\n";
    for (int p = 0; p < static_cast<int>(state.range(0)); ++p) {
        std::ofstream page(root + "/content/p" + std::to_string(p) + ".md");
        page << "---\ntitle: p" << p << "\nboxes:\n";
        for (int i = 0; i < kBoxes; ++i)
            page << "  - {x: " << 10 + 40 * i << ", y: " << 10 + 20 * i << ", r: " << i * 10 << ", text: \"box " << i
                 << "\"}\n";
        page << "---\n";
    }
    const std::string limit = state.range(1) ? "GOMAXPROCS=1 " : "";
    const std::string command = limit + "hugo --quiet -s " + root + " -d " + root + "/public >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("hugo failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) ? "GOMAXPROCS=1" : "all cores");
    fs::remove_all(root);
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

BENCHMARK(BM_BuildAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Hugo)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_TemplateCacheSave)->Arg(5)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);
