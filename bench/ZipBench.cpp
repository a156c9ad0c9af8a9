// Packing and unpacking a 24 MB site tree through CZipUtils, measured
// against the zip and unzip programs on the same tree at the same level.
// Each unpacking goes into a fresh folder, as a package import or a new
// project does.
#include "packwell/CZipUtils.h"
#include "platform/os/CodePage.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// 250 pages of 64 KB and one picture of 8 MB make 16,384,000 + 8,388,608 bytes, about 24.8 million
// in all.
constexpr int kPages = 250;
constexpr std::size_t kPageBytes = 64 * 1024;
constexpr std::size_t kPictureBytes = 8 << 20;

// Text pages that compress like markup, and one picture-like file that
// hardly compresses.
std::size_t MakeTree(const fs::path& root)
{
    fs::create_directories(root / "pages");
    fs::create_directories(root / "images");
    std::size_t total = 0;
    for (int page = 0; page < kPages; ++page) {
        std::string text;
        // Stops at the first line that reaches kPageBytes, so a page runs over by less than one
        // line; total adds the real size, not the nominal one.
        for (int line = 0; text.size() < kPageBytes; ++line)
            text += "<div class=\"row r" + std::to_string(line % 17) + "\">第 " + std::to_string(page * 1000 + line) +
                    " 行 content</div>\n";
        std::ofstream(root / "pages" / ("页面" + std::to_string(page) + ".html"), std::ios::binary) << text;
        total += text.size();
    }
    std::string picture(kPictureBytes, '\0');
    // A fixed seed gives the same picture bytes on each run. The top byte is used because the low
    // bits of such a generator modulo 2^32 repeat after short periods.
    std::uint32_t state = 12345;
    for (char& ch : picture) {
        state = state * 1664525u + 1013904223u;
        ch = static_cast<char>(state >> 24);
    }
    std::ofstream(root / "images" / "photo.jpg", std::ios::binary) << picture;
    return total + picture.size();
}

// folder is declared first because tree and archive are initialised from it, in declaration order.
struct Scratch {
    fs::path folder = ScratchPath("-zip");
    fs::path tree = folder / "site";
    fs::path archive = folder / "site.zip";
    std::size_t bytes = 0;

    Scratch()
    {
        fs::remove_all(folder);
        bytes = MakeTree(tree);
    }
    ~Scratch() { fs::remove_all(folder); }
};

Scratch& SharedScratch()
{
    // Built by the first benchmark that asks, before its timed loop starts, then shared by the
    // others and removed at program exit.
    static Scratch scratch;
    return scratch;
}

bool Run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

void BM_PackZipUtils(benchmark::State& state)
{
    Scratch& scratch = SharedScratch();
    std::wstring source = os::FromUtf8(scratch.tree.string());
    std::wstring archive = os::FromUtf8(scratch.archive.string());
    for (auto _ : state)
        if (!CZipUtils().Zip_PackFiles(source, archive, ""))
            state.SkipWithError("packing failed");
    // Throughput counts the unpacked size of the tree, so the compression ratio does not enter the
    // figure.
    state.SetBytesProcessed(state.iterations() * scratch.bytes);
}
// Wall time, because the work of a child process such as zip would not show in this process's CPU
// time.
BENCHMARK(BM_PackZipUtils)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackZipProgram(benchmark::State& state)
{
    Scratch& scratch = SharedScratch();
    // zip updates an archive that already exists, so the old one is removed to make each round a
    // full pack. Changing the folder first keeps the stored names relative, starting at site.
    const std::string command = "cd '" + scratch.folder.string() + "' && rm -f ref.zip && zip -q -r -6 ref.zip site";
    for (auto _ : state)
        if (!Run(command))
            state.SkipWithError("zip failed (package zip)");
    state.SetBytesProcessed(state.iterations() * scratch.bytes);
}
BENCHMARK(BM_PackZipProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnpackZipUtils(benchmark::State& state)
{
    Scratch& scratch = SharedScratch();
    std::wstring source = os::FromUtf8(scratch.tree.string());
    std::wstring archive = os::FromUtf8(scratch.archive.string());
    std::wstring destination = os::FromUtf8((scratch.folder / "out").string());
    // Packed outside the timed loop, so this benchmark does not depend on a packing one having
    // run.
    CZipUtils().Zip_PackFiles(source, archive, "");
    for (auto _ : state) {
        if (!CZipUtils().Zip_UnPackFiles(archive, destination, ""))
            state.SkipWithError("unpacking failed");
        // Deleting is kept off the clock, and the next round finds no output folder.
        state.PauseTiming();
        fs::remove_all(scratch.folder / "out");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * scratch.bytes);
}
BENCHMARK(BM_UnpackZipUtils)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnpackUnzipProgram(benchmark::State& state)
{
    Scratch& scratch = SharedScratch();
    std::wstring source = os::FromUtf8(scratch.tree.string());
    std::wstring archive = os::FromUtf8(scratch.archive.string());
    CZipUtils().Zip_PackFiles(source, archive, "");
    // -o overwrites without asking, so unzip does not stop to wait for an answer.
    const std::string command =
        "unzip -q -o '" + scratch.archive.string() + "' -d '" + (scratch.folder / "ref-out").string() + "'";
    for (auto _ : state) {
        if (!Run(command))
            state.SkipWithError("unzip failed (package unzip)");
        state.PauseTiming();
        fs::remove_all(scratch.folder / "ref-out");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * scratch.bytes);
}
BENCHMARK(BM_UnpackUnzipProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}
