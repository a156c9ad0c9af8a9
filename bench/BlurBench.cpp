// The shadow blur against a plain three-pass box blur, the usual cheap
// stand-in for a Gaussian, on a 600 x 400 shadow mask for radii 5, 20 and 50
// (items are pixels, so the rate reads as pixels per second). The box blur
// runs single-threaded with running sums: its cost does not grow with the
// radius, while the Gaussian's taps do and are spread over its 20 workers.
// The Gaussian is also timed with every thread of the process on one core,
// against the box blur pinned to the same core (goal: at least 0.9x its
// rate at radius 20).
// Then the whole shadow of a 300 x 200 box with blur 20: rendered the first
// time, and read back from its cached PNG file as a reopened page does.
#include "canvas/images/CBoxShadowImage.h"
#include "canvas/images/CGaussianBlur.h"
#include "model/CStyleTable.h"
#include "platform/gfx/ImageFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <vector>
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// A rounded-looking shadow mask: an opaque dark box on transparency.
gfx::Bitmap ShadowMask()
{
    gfx::Bitmap mask(kWidth, kHeight, gfx::PixelFormat::Argb32);
    for (int y = 60; y < kHeight - 60; ++y)
        for (int x = 60; x < kWidth - 60; ++x)
            mask.SetPixel(x, y, 0xFF202020u);
    return mask;
}

// One box pass along a line of `count` samples `stride` apart, edges clamped.
void BoxLine(const uint8_t* in, uint8_t* out, int count, int stride, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += in[std::clamp(i, 0, count - 1) * stride];
    for (int i = 0; i < count; ++i) {
        out[i * stride] = uint8_t(sum / window);
        sum += in[std::min(i + radius + 1, count - 1) * stride] - in[std::max(i - radius, 0) * stride];
    }
}

// Three box blurs (horizontal and vertical each) on every channel byte.
void ThreeBoxBlur(std::vector<uint8_t>& pixels, int width, int height, int radius)
{
    std::vector<uint8_t> scratch(pixels.size());
    const int boxRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 4; ++c)
                BoxLine(&pixels[size_t(y) * width * 4 + c], &scratch[size_t(y) * width * 4 + c], width, 4, boxRadius);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                BoxLine(&scratch[size_t(x) * 4 + c], &pixels[size_t(x) * 4 + c], height, width * 4, boxRadius);
    }
}

void BM_GaussianBlur(benchmark::State& state)
{
    const gfx::Bitmap mask = ShadowMask();
    CGaussianBlur blur;
    blur.SetRadius(float(state.range(0)));
    blur.SetSource(&mask);
    for (auto _ : state)
        benchmark::DoNotOptimize(blur.Run());
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GaussianBlur)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sets the CPUs of every thread of the process, the band pool's included.
void SetProcessCpus(const cpu_set_t& cpus)
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (dirent* entry = readdir(tasks)) {
        const int tid = std::atoi(entry->d_name);
        if (tid > 0)
            sched_setaffinity(tid, sizeof cpus, &cpus);
    }
    closedir(tasks);
}

// Every thread of the process on the first CPU it may use, for the life of
// the object: the Gaussian and its reference run on the same core.
class OnOneCpu {
public:
    OnOneCpu()
    {
        CPU_ZERO(&all_);
        sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &one);
                break;
            }
        SetProcessCpus(one);
    }
    ~OnOneCpu() { SetProcessCpus(all_); }

private:
    cpu_set_t all_;
};

void BM_GaussianBlurOneCore(benchmark::State& state)
{
    const gfx::Bitmap mask = ShadowMask();
    CGaussianBlur blur;
    blur.SetRadius(float(state.range(0)));
    blur.SetSource(&mask);
    // The band pool's workers exist before they are pinned.
    benchmark::DoNotOptimize(blur.Run());
    OnOneCpu pinned;
    for (auto _ : state)
        benchmark::DoNotOptimize(blur.Run());
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_GaussianBlurOneCore)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReferenceThreeBoxBlur(benchmark::State& state)
{
    const gfx::Bitmap mask = ShadowMask();
    std::vector<uint8_t> bytes(size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::copy_n(reinterpret_cast<const uint8_t*>(mask.Row(0)), bytes.size(), bytes.begin());
        ThreeBoxBlur(bytes, kWidth, kHeight, int(state.range(0)));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_ReferenceThreeBoxBlur(benchmark::State& state)
{
    ReferenceThreeBoxBlur(state);
}
BENCHMARK(BM_ReferenceThreeBoxBlur)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference of the one-core Gaussian, on the same CPU.
void BM_ReferenceThreeBoxBlurOneCore(benchmark::State& state)
{
    OnOneCpu pinned;
    ReferenceThreeBoxBlur(state);
}
BENCHMARK(BM_ReferenceThreeBoxBlurOneCore)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

std::unique_ptr<CStyleTable> ShadowStyle()
{
    auto style = std::make_unique<CStyleTable>();
    style->shadow = std::make_unique<CShadowStyle>();
    style->shadow->blur.unit = UnitCode::Px;
    style->shadow->blur.value = 20;
    style->shadow->offsetX.value = 4;
    style->shadow->offsetY.value = 4;
    style->shadow->color = CColorRGBA::FromRGBA(0, 0, 0, 128);
    return style;
}

void BM_ShadowFirstRender(benchmark::State& state)
{
    auto style = ShadowStyle();
    for (auto _ : state) {
        CBoxShadowImage shadow(style.get());
        shadow.SetSize(0, 0, 300, 200);
        benchmark::DoNotOptimize(shadow.Render());
    }
}
BENCHMARK(BM_ShadowFirstRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShadowCached(benchmark::State& state)
{
    auto style = ShadowStyle();
    CBoxShadowImage shadow(style.get());
    shadow.SetSize(0, 0, 300, 200);
    const std::unique_ptr<gfx::Bitmap> image = shadow.Render();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tavro-bench-shadow-" + std::to_string(getpid()) + ".png");
    if (!image || !gfx::ImageFile::Save(*image, file, "image/png")) {
        state.SkipWithError("the shadow could not be saved");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::ImageFile::Load(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ShadowCached)->Unit(benchmark::kMillisecond)->UseRealTime();

}
