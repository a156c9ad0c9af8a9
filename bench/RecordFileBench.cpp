// Writing and reading 10,000 records through CRecordFile, measured against a
// plain fwrite and fread of the same bytes. The record file converts names
// and texts, indexes each record's fields and replaces the file through a
// flushed temporary file; the ratio shows what that costs.
#include "platform/os/CodePage.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordFieldReader.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 10000;

// A record shaped like an element's: a few keys of the common types.
void WriteRecord(CRecordFile& file, int i)
{
    CUnitValue width;
    width.pixel = float(i);
    width.value = float(i);
    width.intPart = i;
    width.unit = 1;
    CRecord record(file);
    record.SetString(L"id", L"3f2a9c7e5b1d4e8f9a0b1c2d3e4f5a6b")
        .SetString(L"nm", L"元素 element")
        .SetInt(L"tp", i % 40)
        .SetRect(L"po", CIntRect{i, i, i + 100, i + 20})
        .SetUnitValue(L"w", &width)
        .SetFloat(L"op", 0.5f)
        .SetBool(L"vis", true);
    record.Commit();
}

int ReadRecord(CRecordFile& file)
{
    std::wstring id, name;
    int32_t type = 0;
    CIntRect rect;
    CUnitValue width;
    float opacity = 0;
    bool visible = false;
    // Read as the loaders' visitors read: through the field reader, whose
    // keys are literals of known length.
    CRecord record(file);
    RecordFieldReader reader(record);
    reader.Text(L"id", id);
    reader.Text(L"nm", name);
    reader.Int(L"tp", type);
    reader.Rect(L"po", rect);
    reader.Length(L"w", width);
    reader.Float(L"op", opacity);
    reader.Bool(L"vis", visible);
    return type + rect.left + int(visible);
}

// The benchmark's whole file: kRecords records, saved.
bool WriteRecordFile(const std::string& path)
{
    CRecordFile file(os::FromUtf8(path), false);
    for (int i = 0; i < kRecords; ++i)
        WriteRecord(file, i);
    return file.Save();
}

void BM_RecordFileWrite(benchmark::State& state)
{
    std::string path = ScratchPath("-write.qel");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRecordFile(path));
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordFileWrite)->Unit(benchmark::kMillisecond);

// The reference writes the same bytes and flushes them to disk as a save does.
void BM_PlainFwrite(benchmark::State& state)
{
    std::string recordPath = ScratchPath("-source.qel");
    WriteRecordFile(recordPath);
    std::vector<char> bytes = FileBytes(recordPath);
    std::string path = ScratchPath("-plain.bin");
    for (auto _ : state)
        PlainWriteFlushed(path, bytes);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
    std::filesystem::remove(path);
    std::filesystem::remove(recordPath);
}
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond);

void BM_RecordFileRead(benchmark::State& state)
{
    std::string path = ScratchPath("-read.qel");
    WriteRecordFile(path);
    for (auto _ : state) {
        CRecordFile file(os::FromUtf8(path), true);
        int sum = 0;
        for (int i = 0; i < kRecords; ++i)
            sum += ReadRecord(file);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordFileRead)->Unit(benchmark::kMillisecond);

void BM_PlainFread(benchmark::State& state)
{
    std::string path = ScratchPath("-fread.qel");
    WriteRecordFile(path);
    size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::vector<char> bytes(size);
        FILE* in = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, size, in));
        std::fclose(in);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size));
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);

}
