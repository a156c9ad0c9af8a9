// Conversion to and from the system code page runs for every name and text
// in a record file; the cached per-thread converter is measured against
// opening a converter for each call.
#include "platform/os/CodePage.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

namespace {

const std::wstring kText = L"元素名称 element-name 背景图片 background.png";

void BM_ToAnsiCached(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(os::ToAnsi(kText));
}
BENCHMARK(BM_ToAnsiCached);

void BM_ToAnsiOpenEachCall(benchmark::State& state)
{
    for (auto _ : state) {
        iconv_t cd = iconv_open("CP936", "WCHAR_T");
        char out[256];
        char* dst = out;
        size_t dstLeft = sizeof out;
        const char* in = reinterpret_cast<const char*>(kText.data());
        size_t inLeft = kText.size() * sizeof(wchar_t);
        iconv(cd, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
        iconv_close(cd);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ToAnsiOpenEachCall);

}
