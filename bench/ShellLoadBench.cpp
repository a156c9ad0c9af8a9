// Opening a project through the loading box with 1, 20 and 200 remembered
// pages, measured against reading the same project file alone. The box
// holds success back for half a second; that floor passes on the virtual
// clock here, so the timings are the work alone and the floor is reported
// apart as a counter.
#include "platform/os/TestHarness.h"
#include "shell/CNDialogLoading.h"
#include "shell/CProjectOpenRequest.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"
#include "store/CProjectLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Removed with everything in it when the program ends.
struct Scratch {
    fs::path path;
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

fs::path ScratchFolder()
{
    static const Scratch scratch{[] {
        fs::path path = fs::temp_directory_path() / ("tavro-bench-load-" + std::to_string(getpid()));
        fs::create_directories(path / "user");
        setenv("TAVRO_DATA_DIR", (path / "user").c_str(), 1);
        TheApp().GetConfig().startPreviewService = 0;
        TheApp().GetConfig().reopenLastPages = 0;
        return path;
    }()};
    return scratch.path;
}

// A plain project file remembering that many open pages.
fs::path WriteProject(int pages)
{
    const fs::path folder = ScratchFolder() / ("site" + std::to_string(pages));
    fs::create_directories(folder);
    CProjectModel model;
    model.name = L"site";
    model.title = L"site";
    model.folder = folder.wstring();
    model.projectFileName = L"site.snx";
    model.projectFilePath = (folder / "site.snx").wstring();
    for (int i = 0; i < pages; ++i)
        model.lastOpenPages.push_back(L"\\page" + std::to_wstring(i) + L".qel");
    CProjectSerializer().WriteProject(model);
    return folder / "site.snx";
}

void BM_OpenThroughTheLoadingBox(benchmark::State& state)
{
    const fs::path file = WriteProject(int(state.range(0)));
    const CProjectOpenRequest request{file.wstring(), L"site.snx", 1};
    os::TestHarness harness;
    std::uint64_t floor = 0;
    for (auto _ : state) {
        CNDialogLoading dialog;
        dialog.SetOpenRequest(&request);
        if (dialog.RunModal(false) != os::IDOK) {
            state.SkipWithError("the project did not open");
            break;
        }
        const auto& times = dialog.GetResultTimes();
        floor = times.back() - times.front();
    }
    state.counters["floor_ms"] = double(floor);
    TheApp().SetCurrentProject(nullptr);
}
BENCHMARK(BM_OpenThroughTheLoadingBox)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ReadTheProjectFileAlone(benchmark::State& state)
{
    const fs::path file = WriteProject(int(state.range(0)));
    for (auto _ : state) {
        CProjectModel model;
        model.projectFilePath = file.wstring();
        benchmark::DoNotOptimize(CProjectLoader().ReadProject(model, file.parent_path().wstring()));
    }
}
BENCHMARK(BM_ReadTheProjectFileAlone)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}
