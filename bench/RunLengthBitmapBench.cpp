// A run-length bitmap that claims far more pixels than its bytes can paint
// (77 bytes asking for 8000 x 7900) is refused from its header: it costs
// about what reading a small honest picture costs, not the seconds and the
// quarter gigabyte of filling the claimed size.
#include "platform/gfx/BmpReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kPaletteBytes = 2 * 4;
constexpr uint32_t kPixelOffset = 14 + 40 + kPaletteBytes;

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> RunLengthFile(int width, int height, int bits, uint32_t compression,
                                   const std::vector<uint8_t>& runs)
{
    std::vector<uint8_t> file{'B', 'M'};
    Put(file, kPixelOffset + uint32_t(runs.size()), 4);
    Put(file, 0, 4);
    Put(file, kPixelOffset, 4);
    Put(file, 40, 4);
    Put(file, uint32_t(width), 4);
    Put(file, uint32_t(height), 4);
    Put(file, 1, 2);
    Put(file, uint32_t(bits), 2);
    Put(file, compression, 4);
    for (int field = 0; field < 3; ++field)
        Put(file, 0, 4);
    Put(file, 2, 4);
    Put(file, 0, 4);
    Put(file, 0x0000FF, 4);
    Put(file, 0x00FF00, 4);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

void BM_ClaimingRunLengthBitmapRefused(benchmark::State& state)
{
    const std::vector<uint8_t> file = RunLengthFile(8000, 7900, 4, kRle4, std::vector<uint8_t>(15, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::BmpReader::Decode(file.data(), file.size()));
}
BENCHMARK(BM_ClaimingRunLengthBitmapRefused);

// The reference: a 32 x 32 picture whose runs paint every row.
void BM_SmallRunLengthBitmapRead(benchmark::State& state)
{
    std::vector<uint8_t> runs;
    for (int row = 0; row < 32; ++row)
        runs.insert(runs.end(), {32, uint8_t(row & 1), 0, 0});
    runs.insert(runs.end(), {0, 1});
    const std::vector<uint8_t> file = RunLengthFile(32, 32, 8, kRle8, runs);
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::BmpReader::Decode(file.data(), file.size()));
}
BENCHMARK(BM_SmallRunLengthBitmapRead);

}
