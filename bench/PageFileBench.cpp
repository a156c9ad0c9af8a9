// Saving and loading a page of 5,000 elements (100 containers of 49 styled
// children each) through the page writers and readers, measured against
// writing and reading the same bytes with plain fwrite and fread (and, for
// a save, the same write with the syncs a save makes); a load is
// also measured against building the same elements in memory, which every
// load has to do whatever its file format. The counter bytes_per_element
// shows how large the stored form of one element is.
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"
#include "platform/os/CodePage.h"
#include "store/CProjectLoader.h"
#include "store/CProjectSerializer.h"
#include "store/CRecordFile.h"

#include "BenchElements.h"
#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kContainers = 100;
constexpr int kChildrenEach = 49;
constexpr int kElements = kContainers * (kChildrenEach + 1);

// A styled element as the canvas makes them: style table, font, margins and
// a text.
CElemeBaseAttrModel* MakeElement(int i)
{
    CElemeBaseAttrModel* element = MakeBenchElement(i);
    element->outerRect = {i % 1000, i / 10, i % 1000 + 100, i / 10 + 20};
    return element;
}

class Page {
public:
    Page()
    {
        page.name = L"bench";
        for (int c = 0; c < kContainers; ++c) {
            CElemeBaseAttrModel* container = MakeElement(c);
            for (int k = 0; k < kChildrenEach; ++k)
                MakeElement(c * kChildrenEach + k)->AttachAsChild(container);
            top.push_back(container);
        }
    }
    ~Page() { DeleteElementList(&top, false); }

    CPageData page;
    CElementList top;
};

void Save(Page& source, const std::string& path)
{
    CRecordFile file(os::FromUtf8(path), false);
    CProjectSerializer writer;
    writer.WritePageHeader(file, source.page, 0, int(source.top.size()), 0, 0, 0);
    CSerialCounter counter{0, L"e"};
    writer.WriteChildList(source.top, file, counter, nullptr);
    file.Save();
}

// As the page loader reads a page: the file and its reader end with the
// load, the elements live on.
void Load(const std::string& path, CPageData& page, CElementList& top)
{
    CRecordFile file(os::FromUtf8(path), true);
    CProjectLoader reader;
    int cidC = 0, elements = 0, rows = 0, guides = 0, master = 0;
    reader.ReadPageHeader(file, page, cidC, elements, rows, guides, master);
    reader.ReadChildList(file, elements, &top, nullptr);
}

void SetCounters(benchmark::State& state, size_t bytes)
{
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
    state.counters["bytes_per_element"] = double(bytes) / kElements;
}

// A page of the benchmark's elements saved at the path.
void SavePage(const std::string& path)
{
    Page page;
    Save(page, path);
}

// The bytes such a page is saved as.
std::vector<char> SavedPageBytes()
{
    const std::string source = ScratchPath("-page-source.qel");
    SavePage(source);
    std::vector<char> bytes = FileBytes(source);
    std::filesystem::remove(source);
    return bytes;
}

void BM_PageSave(benchmark::State& state)
{
    Page source;
    const std::string path = ScratchPath("-page-save.qel");
    for (auto _ : state)
        Save(source, path);
    SetCounters(state, std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PageSave)->Unit(benchmark::kMillisecond);

void BM_PageLoad(benchmark::State& state)
{
    const std::string path = ScratchPath("-page-load.qel");
    SavePage(path);
    for (auto _ : state) {
        CPageData page;
        CElementList top;
        Load(path, page, top);
        benchmark::DoNotOptimize(top.size());
        DeleteElementList(&top, false);
    }
    SetCounters(state, std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMillisecond);

// The reference of a load: the same elements made and freed in memory, as
// the load makes and the benchmark frees them.
void BM_BuildSameElementsInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        Page page;
        benchmark::DoNotOptimize(page.top.size());
    }
    state.counters["elements"] = kElements;
}
BENCHMARK(BM_BuildSameElementsInMemory)->Unit(benchmark::kMillisecond);

// The reference writes the same bytes and flushes them as a save does.
void BM_PlainWriteSameBytes(benchmark::State& state)
{
    const std::vector<char> bytes = SavedPageBytes();
    const std::string path = ScratchPath("-page-plain.bin");
    for (auto _ : state)
        PlainWriteFlushed(path, bytes);
    SetCounters(state, bytes.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes with the syncs of a safe save: temporary file, flush,
// rename, folder flush.
void BM_PlainReplaceSameBytes(benchmark::State& state)
{
    const std::vector<char> bytes = SavedPageBytes();
    const std::string path = ScratchPath("-page-replaced.bin");
    for (auto _ : state)
        PlainReplaceFlushed(path, bytes);
    SetCounters(state, bytes.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainReplaceSameBytes)->Unit(benchmark::kMillisecond);

void BM_PlainReadSameBytes(benchmark::State& state)
{
    const std::string path = ScratchPath("-page-fread.qel");
    SavePage(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(FileBytes(path));
    SetCounters(state, std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMillisecond);

}
