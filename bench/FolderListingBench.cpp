// The name lookup of a build that adds n new files to one folder: a new
// name does not exist as spelled, so each lookup searches the folder for it
// under another letter case. Through one listing kept for the whole run,
// against reading the folder at each lookup (the reference). Each file is
// made before the next lookup, as a build makes its outputs. Goal: the listing's time per file stays flat from 200 to 3,200
// files, where the reference's grows with the folder.
#include "platform/os/FolderListing.h"
#include "platform/os/WinPath.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

void MakeFile(const fs::path& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
}

// Resolves "p<i>.html" and makes it for every i, with or without a
// listing; the folder starts empty each time.
void AddFiles(benchmark::State& state, bool listed)
{
    const fs::path folder = ScratchPath("-listing");
    const int files = int(state.range(0));
    const std::wstring winFolder = folder.wstring() + L"\\";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto listing = std::make_unique<os::FolderListing>();
        state.ResumeTiming();
        for (int i = 0; i < files; ++i) {
            const std::wstring name = L"p" + std::to_wstring(i) + L".html";
            const fs::path resolved =
                listed ? os::ResolveWinPath(winFolder + name, *listing) : os::ResolveWinPath(winFolder + name);
            benchmark::DoNotOptimize(resolved);
            MakeFile(folder / ("p" + std::to_string(i) + ".html"));
        }
    }
    fs::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * files);
}

void BM_NewFilesThroughListing(benchmark::State& state)
{
    AddFiles(state, true);
}

void BM_NewFilesReadingTheFolder(benchmark::State& state)
{
    AddFiles(state, false);
}

}

BENCHMARK(BM_NewFilesThroughListing)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewFilesReadingTheFolder)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);
