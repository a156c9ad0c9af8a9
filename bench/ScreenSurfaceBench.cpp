// A screen-sized buffer made and painted once, as the first frame makes and
// paints the composed screen and the main window's back buffer: the window
// system's huge-page buffer against cairo's own image surface (goal: at most
// half the time when the memory is new to the process). Then the same with
// each buffer freed before the next is made, as resizing a window does,
// where the allocator hands cairo back memory already paged in and the
// window system hands out its last freed buffer again (goal: no slower than
// cairo), once painted over entirely as the compositor and a resized back
// buffer do, once cleared first for a caller that reads it.
#include "platform/os/ScreenSurface.h"
#include "platform/os/SurfacePtr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
// Buffers kept alive per run, as many as the first frame makes, so that
// each one is new memory.
constexpr int kFreshBuffers = 3;

using MakeSurface = cairo_surface_t* (*)(int, int);

cairo_surface_t* CairoImage(int width, int height)
{
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

cairo_surface_t* Transparent(int width, int height)
{
    return os::CreateScreenSurface(width, height, os::ScreenPixels::Transparent);
}

cairo_surface_t* Overwritten(int width, int height)
{
    return os::CreateScreenSurface(width, height, os::ScreenPixels::Overwritten);
}

os::SurfacePtr MadeAndPainted(MakeSurface make)
{
    os::SurfacePtr surface(make(kWidth, kHeight));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

void FreshMemory(benchmark::State& state, MakeSurface make)
{
    std::vector<os::SurfacePtr> kept;
    kept.reserve(kFreshBuffers);
    for (auto _ : state)
        kept.push_back(MadeAndPainted(make));
}

void ReusedMemory(benchmark::State& state, MakeSurface make)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MadeAndPainted(make));
}

void BM_CairoImageNewMemory(benchmark::State& state) { FreshMemory(state, &CairoImage); }
void BM_ScreenSurfaceNewMemory(benchmark::State& state) { FreshMemory(state, &Transparent); }
void BM_CairoImageReplaced(benchmark::State& state) { ReusedMemory(state, &CairoImage); }
void BM_ScreenSurfaceReplaced(benchmark::State& state) { ReusedMemory(state, &Overwritten); }
void BM_ScreenSurfaceReplacedCleared(benchmark::State& state) { ReusedMemory(state, &Transparent); }

BENCHMARK(BM_CairoImageNewMemory)->Iterations(kFreshBuffers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSurfaceNewMemory)->Iterations(kFreshBuffers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoImageReplaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSurfaceReplaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenSurfaceReplacedCleared)->Unit(benchmark::kMillisecond);

}
