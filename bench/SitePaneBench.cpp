// Site pane costs: the layer pane loading a page of 200, 2,000 and 10,000
// elements against adding the same labels as bare tree items; a page file of
// 5,000 elements loaded and shown in the layer pane until the pane has
// painted, against the bare load of the same file (goal: within 5x, the
// pane's share of opening a page); and the file pane loading a project of
// 5,000 page files in 50 folders against a plain std::filesystem walk of the
// same folders.
#include "canvas/CPageView.h"
#include "editors/panes/CUIFileProperty.h"
#include "editors/panes/CUILayer.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/TypedWnd.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/controls/CUITreeCtrl.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
// Every tenth element is a top-level box holding the nine after it.
constexpr int kChildrenPerParent = 9;
constexpr int kOpenedElements = 5000;
constexpr int kFolders = 50;
constexpr int kPagesPerFolder = 100;

class Host : public os::TypedWnd<os::CWnd> {
public:
    Host()
    {
        if (!os::IsClassRegistered(L"SitePaneBenchHost")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.lpszClassName = L"SitePaneBenchHost";
            os::RegisterClass(cls);
        }
        CreateEx(0, L"SitePaneBenchHost", L"host", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN,
                 os::RECT{0, 0, kWidth, kHeight}, nullptr, 0);
    }
    ~Host() override { DestroyWindow(); }
};

void FillPage(CPageView& view, int count)
{
    CElemeBaseAttrModel* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"e" + std::to_wstring(i);
        element->htmlId = L"id" + std::to_wstring(i);
        element->page = &view.GetPageData();
        if (i % (kChildrenPerParent + 1) == 0) {
            view.GetElements().push_back(element);
            parent = element;
        } else {
            element->AttachAsChild(parent);
        }
    }
}

void BM_LayerPaneLoadPage(benchmark::State& state)
{
    os::TestHarness harness;
    Host host;
    CPageView view;
    FillPage(view, int(state.range(0)));
    CUILayer pane;
    pane.Create(&host, {0, 0, kWidth, kHeight}, CUILayer::kPaneId, L"CUILayer");
    for (auto _ : state) {
        pane.LoadPage(&view);
        benchmark::DoNotOptimize(pane.Index().size());
    }
    pane.LoadPage(nullptr);
}
BENCHMARK(BM_LayerPaneLoadPage)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the pane's labels, made beforehand, added as bare items.
void BM_BareTreeItemsOfThePage(benchmark::State& state)
{
    os::TestHarness harness;
    Host host;
    CPageView view;
    FillPage(view, int(state.range(0)));
    struct Label {
        std::wstring text;
        bool topLevel;
    };
    std::vector<Label> labels;
    int index = 0;
    for (CElemeBaseAttrModel* parent : view.GetElements()) {
        labels.push_back({CUILayer::BuildLabel(*parent, index++), true});
        int childIndex = 0;
        for (CElemeBaseAttrModel* child : parent->children)
            labels.push_back({CUILayer::BuildLabel(*child, childIndex++), false});
    }
    CUITreeCtrl tree;
    tree.Create(&host, {0, 0, kWidth, kHeight}, CUILayer::kTreeId);
    for (auto _ : state) {
        tree.DeleteAllItems();
        TreeItem* parent = nullptr;
        for (const Label& label : labels) {
            auto* item = new TreeItem;
            item->text = label.text;
            if (label.topLevel) {
                tree.AddItem(item, false);
                parent = item;
            } else {
                tree.AddChildItem(parent, item, false);
            }
        }
        tree.RefreshLayout(true);
        benchmark::DoNotOptimize(tree.GetRoots().size());
    }
}
BENCHMARK(BM_BareTreeItemsOfThePage)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A page file of the benchmark's elements, written once and removed when
// the program ends.
struct ScratchPageFile {
    explicit ScratchPageFile(int count) : path(ScratchPath("-layer-page.qel"))
    {
        CPageView view;
        FillPage(view, count);
        CRecordFile file(os::FromUtf8(path), false);
        CProjectSerializer writer;
        writer.WritePageHeader(file, view.GetPageData(), 0, int(view.GetElements().size()), 0, 0, 0);
        CSerialCounter counter{0, L"e"};
        writer.WriteChildList(view.GetElements(), file, counter, nullptr);
        file.Save();
        DeleteElementList(&view.GetElements(), false);
    }
    ~ScratchPageFile() { std::filesystem::remove(path); }
    std::string path;
};

const std::string& OpenedPageFile()
{
    static const ScratchPageFile file(kOpenedElements);
    return file.path;
}

// The page's records read into elements, as every page open does.
void LoadPageFile(CPageView& view)
{
    CRecordFile file(os::FromUtf8(OpenedPageFile()), true);
    CProjectLoader reader;
    int cidC = 0, elements = 0, rows = 0, guides = 0, master = 0;
    reader.ReadPageHeader(file, view.GetPageData(), cidC, elements, rows, guides, master);
    reader.ReadChildList(file, elements, &view.GetElements(), nullptr);
}

void BM_BarePageLoad(benchmark::State& state)
{
    OpenedPageFile();
    for (auto _ : state) {
        CPageView view;
        LoadPageFile(view);
        benchmark::DoNotOptimize(view.GetElements().size());
        state.PauseTiming();
        DeleteElementList(&view.GetElements(), false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BarePageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load, then the layer pane fills and paints its first frame.
void BM_PageLoadedIntoTheLayerPaneUntilPainted(benchmark::State& state)
{
    OpenedPageFile();
    os::TestHarness harness;
    UIToolkit().ready = 1;
    Host host;
    CUILayer pane;
    pane.Create(&host, {0, 0, kWidth, kHeight}, CUILayer::kPaneId, L"CUILayer");
    harness.Pump();
    for (auto _ : state) {
        CPageView view;
        LoadPageFile(view);
        pane.LoadPage(&view);
        harness.Pump();
        state.PauseTiming();
        // The tree measures its first row when it paints.
        const bool painted = !pane.Tree().GetRoots().empty() && pane.Tree().GetRoots().front()->textMeasured;
        pane.LoadPage(nullptr);
        harness.Pump();
        DeleteElementList(&view.GetElements(), false);
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the pane did not paint the page");
            break;
        }
    }
    UIToolkit().ready = 0;
}
BENCHMARK(BM_PageLoadedIntoTheLayerPaneUntilPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// 5,000 empty page files in 50 folders under BIN, made once per run and
// removed when the program ends.
struct ScratchProject {
    ScratchProject() : root(ScratchPath("-site-panes"))
    {
        for (int f = 0; f < kFolders; ++f) {
            const std::filesystem::path dir = root / "BIN" / ("folder" + std::to_string(f));
            std::filesystem::create_directories(dir);
            for (int p = 0; p < kPagesPerFolder; ++p)
                std::ofstream(dir / ("page" + std::to_string(p) + ".qel"));
        }
    }
    ~ScratchProject() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

const std::filesystem::path& ProjectFolder()
{
    static const ScratchProject project;
    return project.root;
}

void BM_FilePaneLoadProject(benchmark::State& state)
{
    os::TestHarness harness;
    Host host;
    CProjectModel project;
    project.name = L"site";
    project.folder = os::FromUtf8(ProjectFolder().string());
    CUIFileProperty pane;
    pane.Create(&host, {0, 0, kWidth, kHeight}, CUIFileProperty::kPaneId, L"CUIFileProperty");
    for (auto _ : state) {
        pane.LoadProject(&project);
        benchmark::DoNotOptimize(pane.PagePaths().size());
    }
    pane.Clear();
}
BENCHMARK(BM_FilePaneLoadProject)->Unit(benchmark::kMillisecond);

// The reference: the same folders walked, page files counted by name.
void BM_FilesystemWalkOfTheProject(benchmark::State& state)
{
    const std::filesystem::path bin = ProjectFolder() / "BIN";
    for (auto _ : state) {
        std::size_t pages = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(bin))
            pages += entry.is_regular_file() && entry.path().extension() == ".qel";
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_FilesystemWalkOfTheProject)->Unit(benchmark::kMillisecond);

}
