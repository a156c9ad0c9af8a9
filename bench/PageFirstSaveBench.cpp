// Saving a page of 20,000 styled elements (400 containers of 49 children)
// as the designer saves it: the first save, with no page file yet, against a
// warm save that replaces the file a save of the same page left. Each first
// save checks that the file really is absent before it, each warm save that
// it is there.
// Goal: the first save within 1.5x the warm save.
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"

#include "BenchElements.h"
#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kContainers = 400;
constexpr int kChildrenEach = 49;

CElemeBaseAttrModel* MakeElement(int i)
{
    CElemeBaseAttrModel* element = MakeBenchElement(i);
    element->SetRect(i % 1000, i / 10, i % 1000 + 100, i / 10 + 20);
    return element;
}

// An open project holding one page view of the benchmark's elements.
class BigPage {
public:
    BigPage()
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_ + "/BIN");
        fs::create_directories(data_);
        setenv("TAVRO_DATA_DIR", data_.c_str(), 1);
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder_);
        TheApp().SetCurrentProject(std::move(project));
        CPageData& page = view_.GetPageData();
        page.name = L"big.qel";
        page.width = 1000;
        page.guid = L"00112233445566778899AABBCCDDEEFF";
        page.filePath = os::FromUtf8(folder_) + L"\\BIN\\big.qel";
        for (int c = 0; c < kContainers; ++c) {
            CElemeBaseAttrModel* container = MakeElement(c);
            for (int k = 0; k < kChildrenEach; ++k)
                MakeElement(c * kChildrenEach + k)->AttachAsChild(container);
            view_.GetElements().push_back(container);
        }
    }
    ~BigPage()
    {
        DeleteElementList(&view_.GetElements(), false);
        TheApp().SetCurrentProject(nullptr);
        fs::remove_all(folder_);
        fs::remove_all(data_);
    }

    bool Save() { return CPageLoader(&view_).SavePage(); }
    std::string File() const { return folder_ + "/BIN/big.qel"; }

private:
    std::string folder_ = ScratchPath("-first-save");
    std::string data_ = ScratchPath("-first-save-user");
    CPageView view_;
};

// Arguments: 1 for a first save (no page file before it), 0 for a warm one.
void BM_PageSave20000(benchmark::State& state)
{
    const bool first = state.range(0) != 0;
    BigPage page;
    if (!page.Save()) {
        state.SkipWithError("the page could not be saved");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (first)
            fs::remove(page.File());
        const bool setUp = fs::exists(page.File()) != first;
        state.ResumeTiming();
        if (!setUp) {
            state.SkipWithError("the set-up did not leave the page file as the case says");
            break;
        }
        if (!page.Save()) {
            state.SkipWithError("the page could not be saved");
            break;
        }
    }
    state.counters["file_bytes"] = double(fs::file_size(page.File()));
    state.SetLabel(first ? "first save" : "warm save");
}

}

BENCHMARK(BM_PageSave20000)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
