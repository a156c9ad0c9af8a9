// Message dispatch rates and screen composition against raw Cairo.
#include "platform/os/Compositor.h"
#include "platform/os/TestHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace os;

namespace {

// Answers WM_USER itself with the value plus one, so the benches time delivery and hardly any
// handling. Everything else, such as the messages of window creation, takes the default path.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return LRESULT(wParam + 1);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class must be registered before a window can name it. The window is a popup without
// WS_VISIBLE, so it receives messages but isn't shown.
HWND MakeCountingWindow()
{
    WNDCLASS cls;
    cls.lpszClassName = L"BenchCounting";
    cls.lpfnWndProc = &CountingProc;
    RegisterClass(cls);
    return CreateWindowEx(0, L"BenchCounting", L"", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
}

void BM_SendMessage(benchmark::State& state)
{
    TestHarness harness;
    HWND hwnd = MakeCountingWindow();
    WPARAM value = 0;
    // Each answer is the next call's wParam, so the sends form a chain and none can be skipped:
    // after 1,000 iterations the value is 1,000.
    for (auto _ : state)
        value = WPARAM(SendMessage(hwnd, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

void BM_PostAndDispatch(benchmark::State& state)
{
    TestHarness harness;
    HWND hwnd = MakeCountingWindow();
    const int batch = int(state.range(0));
    for (auto _ : state) {
        // The whole batch is queued before one pump. With a batch of 1 each message bears the full
        // cost of a pump; with 100 they share it.
        for (int i = 0; i < batch; ++i)
            PostMessage(hwnd, WM_USER, WPARAM(i), 0);
        harness.Pump();
    }
    // Counts messages, not iterations: 50 iterations at a batch of 100 are 5,000 items, which
    // makes the two batch sizes comparable.
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100);

constexpr int kScreenW = 1600;
constexpr int kScreenH = 900;

// A cascade of 600 x 400 windows, each overlapping the one before. The last ones run off the
// screen: window 9 spans x 1030 to 1630 and y 570 to 970 on a 1600 x 900 screen.
RECT WindowRect(int i)
{
    int x = 40 + i * 110;
    int y = 30 + i * 60;
    return {x, y, x + 600, y + 400};
}

// Ten painted top-level windows, two of them layered, composed into the screen.
void BM_ComposeScreenTenWindows(benchmark::State& state)
{
    TestHarness harness({kScreenW, kScreenH});
    WNDCLASS cls;
    cls.lpszClassName = L"BenchPainted";
    cls.lpfnWndProc = &DefWindowProc;
    cls.background = RGB(200, 200, 200);
    RegisterClass(cls);
    for (int i = 0; i < 10; ++i) {
        RECT r = WindowRect(i);
        // True for windows 4 and 9, the two layered ones.
        DWORD ex = i % 5 == 4 ? WS_EX_LAYERED : 0;
        HWND hwnd = CreateWindowEx(ex, L"BenchPainted", L"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.Width(),
                                   r.Height(), nullptr, 0);
        if (ex)
            SetLayeredWindowAttributes(hwnd, 0, 150, LWA_ALPHA);
    }
    // Handles the messages left from creating the windows before timing starts.
    harness.Pump();
    for (auto _ : state)
        benchmark::DoNotOptimize(harness.System().Screen());
    // 1600 x 900 pixels of 4 bytes, 5,760,000 bytes an iteration, however many layers overlap; the
    // two Cairo references count the same way.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kScreenW) * kScreenH * 4);
}
BENCHMARK(BM_ComposeScreenTenWindows)->Unit(benchmark::kMicrosecond);

// Reference: one raw Cairo blit of a whole screen-sized image.
void BM_RawCairoBlitScreen(benchmark::State& state)
{
    SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH));
    SurfacePtr source(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH));
    cairo_t* fill = cairo_create(source.get());
    cairo_set_source_rgb(fill, 0.8, 0.8, 0.8);
    cairo_paint(fill);
    cairo_destroy(fill);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(screen.get());
        // SOURCE copies the pixels over the old ones; the default operator, OVER, would blend
        // them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Finishes any pending drawing, so its cost falls inside this iteration.
        cairo_surface_flush(screen.get());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kScreenW) * kScreenH * 4);
}
BENCHMARK(BM_RawCairoBlitScreen)->Unit(benchmark::kMicrosecond);

// Reference: the same ten layers drawn with raw Cairo, no window system.
void BM_RawCairoTenLayers(benchmark::State& state)
{
    SurfacePtr screen(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScreenW, kScreenH));
    std::vector<SurfacePtr> layers;
    for (int i = 0; i < 10; ++i) {
        layers.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 400));
        cairo_t* fill = cairo_create(layers.back().get());
        cairo_set_source_rgb(fill, 0.8, 0.8, 0.8);
        cairo_paint(fill);
        cairo_destroy(fill);
    }
    for (auto _ : state) {
        cairo_t* cr = cairo_create(screen.get());
        // The opaque background wipes the previous frame; without it the translucent layers would
        // blend onto their own earlier result.
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
        cairo_paint(cr);
        for (int i = 0; i < 10; ++i) {
            RECT r = WindowRect(i);
            cairo_set_source_surface(cr, layers[std::size_t(i)].get(), r.left, r.top);
            cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            cairo_clip(cr);
            // The same two layers as above, 4 and 9, at the same opacity: 150 of 255, about 0.59.
            if (i % 5 == 4)
                cairo_paint_with_alpha(cr, 150 / 255.0);
            else
                cairo_paint(cr);
            // cairo_clip only ever narrows the clip. Without the reset, layer 1, at x 150 to 750,
            // would be cut to its overlap with layer 0 and end at 640.
            cairo_reset_clip(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(screen.get());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kScreenW) * kScreenH * 4);
}
BENCHMARK(BM_RawCairoTenLayers)->Unit(benchmark::kMicrosecond);

}
