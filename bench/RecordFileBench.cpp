// Writing and reading 10,000 records through CRecordFile. A write is
// measured against a plain fwrite of the same bytes: the record file
// converts names and texts and replaces the file through a flushed
// temporary file, and the ratio shows what that costs. A read is measured
// against a minimal reader of the same bytes written here, which walks each
// record's fields in order with no index and makes the same strings and
// values (goal: within 1.3x); a plain fread shows the cost of the bytes.
#include "platform/os/CodePage.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/RecordFieldReader.h"

#include "ScratchFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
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

// The values one record of the file holds, as ReadRecord reads them.
struct PlainRecord {
    std::wstring id, name;
    int32_t type = 0;
    CIntRect rect;
    CUnitValue width;
    float opacity = 0;
    bool visible = false;
};

template <class Value>
Value Take(const char* at)
{
    Value value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The bytes a field's value takes, by type character (see CRecordFile.h).
int ValueSize(char type, uint32_t textLength)
{
    switch (type) {
    case '0': return int(textLength);
    case '1': case '2': return 4;
    case '3': return 16;
    case '4': case '8': case '9': return 8;
    case '5': return 20;
    case '7': return 1;
    case 'a': return 5;
    default: return 0;
    }
}

void PlainField(std::string_view name, const char* value, uint32_t size, PlainRecord& record)
{
    if (name == "id")
        record.id = os::FromAnsi(std::string_view(value, size));
    else if (name == "nm")
        record.name = os::FromAnsi(std::string_view(value, size));
    else if (name == "tp")
        record.type = Take<int32_t>(value);
    else if (name == "po")
        record.rect = {Take<int32_t>(value), Take<int32_t>(value + 4), Take<int32_t>(value + 8), Take<int32_t>(value + 12)};
    else if (name == "w") {
        record.width.fracPart = Take<float>(value);
        record.width.value = Take<float>(value + 4);
        record.width.pixel = Take<float>(value + 8);
        record.width.unit = Take<int32_t>(value + 12);
        record.width.intPart = Take<int32_t>(value + 16);
    } else if (name == "op")
        record.opacity = Take<float>(value);
    else if (name == "vis")
        record.visible = value[0] == '1';
}

// The whole file read at once, then each record's fields in order.
int PlainReadRecords(const std::string& path)
{
    const std::vector<char> bytes = FileBytes(path);
    const char* at = bytes.data() + 4;
    const char* const end = bytes.data() + bytes.size();
    int sum = 0;
    while (at + 4 <= end) {
        const char* const recordEnd = at + 4 + Take<uint32_t>(at);
        at += 4;
        PlainRecord record;
        while (at + 2 <= recordEnd) {
            const int nameLength = int(static_cast<signed char>(at[0]));
            const char type = at[1];
            at += 2;
            uint32_t textLength = 0;
            if (type == '0') {
                textLength = Take<uint32_t>(at);
                at += 4;
            }
            const std::string_view name(at, std::size_t(nameLength));
            at += nameLength;
            const int size = ValueSize(type, textLength);
            PlainField(name, at, uint32_t(size), record);
            at += size;
        }
        at = recordEnd;
        sum += record.type + record.rect.left + int(record.visible);
        benchmark::DoNotOptimize(record);
    }
    return sum;
}

void BM_MinimalReaderSameBytes(benchmark::State& state)
{
    std::string path = ScratchPath("-minimal.qel");
    WriteRecordFile(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainReadRecords(path));
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_MinimalReaderSameBytes)->Unit(benchmark::kMillisecond);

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
