// Menu and ruler costs: showing a 40-item popup menu with its first paint
// against the same 40 labels drawn straight on Cairo, and a ruler's first
// render against a repaint from its cache.
#include "platform/gfx/FontAliases.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/docking/CUIMeasurementView.h"
#include "uikit/docking/CUIMenu.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

using namespace os;

namespace {

// The item count is shared by the menu and its reference. Row height and width serve only the
// Cairo drawing; the menu works out its own size.
constexpr int kItems = 40;
constexpr int kRowHeight = 27;
constexpr int kMenuWidth = 300;

// It is 1600 wide because the ruler put into it takes 1580 pixels.
class Parent : public CWnd {
public:
    Parent()
    {
        CUIBaseWnd::RegisterWndClass(L"MenuBenchParent");
        CreateEx(0, L"MenuBenchParent", L"", WS_POPUP | WS_VISIBLE, {0, 0, 1600, 100}, nullptr, 0);
    }
};

std::wstring Label(int i)
{
    return L"菜单项 Item " + std::to_wstring(i);
}

// The menu is built from nothing in each iteration, so adding the 40 items, creating the window,
// the first paint and destroying it are all in the time.
void BM_MenuShowAndFirstPaint(benchmark::State& state)
{
    TestHarness harness;
    Parent owner;
    for (auto _ : state) {
        CUIMenu menu;
        menu.SetDefaultTarget(owner.m_hWnd);
        // Command ids and labels both run from 1 to 40. The reference numbers its labels the same
        // way, so the texts match.
        for (int i = 1; i <= kItems; ++i)
            menu.AddItem(i, Label(i), 100, 101, nullptr, -1, -1);
        menu.Show(&owner, 100, 20);
        // Forces the first paint now, before the window is destroyed.
        menu.UpdateWindow();
        menu.DestroyWindow();
    }
}
BENCHMARK(BM_MenuShowAndFirstPaint);

void BM_FortyLabelsOnCairo(benchmark::State& state)
{
    // 40 * 27 + 10 = 1090 pixels. The last label is drawn at y = 10 + 39 * 27 = 1063, which leaves
    // it a full row.
    const int height = kItems * kRowHeight + 10;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kMenuWidth, height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, gfx::FontAliases::Resolve(L"微软雅黑").c_str());
    pango_font_description_set_absolute_size(font, 13 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    std::vector<std::string> labels;
    for (int i = 1; i <= kItems; ++i)
        labels.push_back(os::ToUtf8(Label(i)));
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 231 / 255.0, 232 / 255.0, 236 / 255.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kItems; ++i) {
            // The text changes with every label, so Pango lays each one out again and shaping is
            // timed along with drawing.
            pango_layout_set_text(layout, labels[i].c_str(), -1);
            cairo_move_to(cr, 45, 10 + i * kRowHeight);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_FortyLabelsOnCairo);

// The ruler is painted once in the constructor, so a loop starts with a ruler that has already
// been rendered. Reverse destruction takes the ruler first, then its parent, then the harness.
struct RulerSetup {
    TestHarness harness;
    Parent parent;
    CUIMeasurementView ruler;

    RulerSetup()
    {
        ruler.SetHorizontalRange(300, 1900);
        ruler.Create(&parent, {0, 0, 1580, 20}, CUIMeasurementView::kHorizontal);
        ruler.UpdateWindow();
    }
};

void BM_RulerFirstRender(benchmark::State& state)
{
    RulerSetup setup;
    for (auto _ : state) {
        // The scale is 1.0 each time, and there is no Invalidate here. The benchmark therefore
        // depends on SetScale discarding the cached picture and asking for a repaint even for an
        // unchanged value. A shortcut for equal values in SetScale would leave this loop with
        // nothing to measure.
        setup.ruler.SetScale(1.0f, 0);
        setup.ruler.UpdateWindow();
    }
}
BENCHMARK(BM_RulerFirstRender);

void BM_RulerCachedRepaint(benchmark::State& state)
{
    RulerSetup setup;
    for (auto _ : state) {
        // Only marks the window for painting and changes no setting, so the picture rendered in
        // the setup can be used again.
        setup.ruler.Invalidate(false);
        setup.ruler.UpdateWindow();
    }
}
BENCHMARK(BM_RulerCachedRepaint);

}
