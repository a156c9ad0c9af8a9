// The toolkit's base costs against raw Cairo: a label's buffered paint
// against drawing the same text straight on a surface, a drop shadow frame
// against one scaled paint of the shadow picture, and a text-measure cache
// hit against an uncached measure.
#include "platform/gfx/FontAliases.h"
#include "platform/os/Resources.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CPngRowReader.h"
#include "uikit/base/CShadowPicture.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CWndShadow.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <optional>
#include <string>

using namespace os;

namespace {

// Shared by the label and by the Cairo surface, so both benchmarks cover the same 200 x 30 pixels.
constexpr int kLabelWidth = 200;
constexpr int kLabelHeight = 30;
// Mixes Chinese and Latin letters, so the text is shaped in two scripts. The Cairo reference
// repeats it as a narrow literal; change both together to keep the comparison fair.
const std::wstring kLabelText = L"页面属性 Page settings";

class Parent : public CWnd {
public:
    Parent()
    {
        CUIBaseWnd::RegisterWndClass(L"BenchParent");
        CreateEx(0, L"BenchParent", L"", WS_POPUP | WS_VISIBLE, {0, 0, 400, 100}, nullptr, 0);
    }
};

// The label is created and given its text before the loop, so an iteration is one full
// invalidation and the paint that UpdateWindow forces.
void BM_LabelBufferedPaint(benchmark::State& state)
{
    TestHarness harness;
    Parent parent;
    CUIText label;
    label.SetText(kLabelText, 0, L"", kNoColor, 12);
    label.Create(&parent, {0, 0, kLabelWidth, kLabelHeight}, 1);
    for (auto _ : state) {
        label.Invalidate(false);
        label.UpdateWindow();
    }
}
BENCHMARK(BM_LabelBufferedPaint);

// Surface, font and layout are made once. The text never changes in the loop, so Pango can keep
// its laid-out lines after the first iteration, and what remains is a white fill and drawing the
// glyphs.
void BM_LabelStraightOnCairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLabelWidth, kLabelHeight);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, gfx::FontAliases::Resolve(L"微软雅黑").c_str());
    // An absolute size is in device units times PANGO_SCALE (1024), so 12 pixels become 12288. The
    // plain size call would take points and depend on the resolution.
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "页面属性 Page settings", -1);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 57 / 255.0, 57 / 255.0, 57 / 255.0);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surface);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_LabelStraightOnCairo);

// The frame is the owner plus the shadow's extent on both sides: an extent of 10 would give 620 x
// 420. Both shadow benchmarks use this size.
constexpr int kOwnerWidth = 600;
constexpr int kOwnerHeight = 400;
constexpr int kFrameWidth = kOwnerWidth + 2 * CWndShadow::kExtent;
constexpr int kFrameHeight = kOwnerHeight + 2 * CWndShadow::kExtent;

void BM_ShadowFrame(benchmark::State& state)
{
    // Reading the picture is setup and is not timed. If the resource is not found, the reader gets
    // a null pointer with length 0. The bytes stay in scope for as long as the reader does.
    const std::optional<os::ResourceBytes> bytes = os::FindPngResource(int(CWndShadow::kPictureId));
    CPngRowReader rows(bytes ? bytes->data() : nullptr, bytes ? bytes->size() : 0);
    const CShadowPicture picture(rows);
    for (auto _ : state) {
        // A new bitmap in each iteration, so its allocation is timed, just as the reference
        // creates a new surface each time.
        gfx::Bitmap frame(kFrameWidth, kFrameHeight);
        CWndShadow::DrawFrame(frame, picture, CWndShadow::kAllSides, CWndShadow::kExtent, CWndShadow::kExtent,
                              CWndShadow::kExtent);
        benchmark::DoNotOptimize(frame.Row(0));
    }
}
BENCHMARK(BM_ShadowFrame);

// Stretches the whole picture over the frame in one paint, corners included. It is a measure of
// cost and not of the same image.
void BM_ShadowPictureOneCairoPaint(benchmark::State& state)
{
    const gfx::Bitmap* picture = TheApp().GetResourceManager().GetPng(CWndShadow::kPictureId);
    cairo_surface_t* source = picture->SourceSurface();
    for (auto _ : state) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFrameWidth, kFrameHeight);
        cairo_t* cr = cairo_create(target);
        // The factors are frame size over picture size: a picture 100 wide on a frame 620 wide
        // would be scaled by 6.2. The scale must be set before the source, because Cairo fixes a
        // source to the transformation in force when it is set.
        cairo_scale(cr, double(kFrameWidth) / picture->Width(), double(kFrameHeight) / picture->Height());
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
        cairo_surface_destroy(target);
    }
}
BENCHMARK(BM_ShadowPictureOneCairoPaint);

void BM_MeasureTextCacheHit(benchmark::State& state)
{
    SIZE size;
    // Fills the cache before the timing starts, so the loop's identical calls find their entry.
    // The text, font, size and flags must match those in the loop.
    TheApp().MeasureText(nullptr, kLabelText, L"微软雅黑", 12, &size, true, false);
    for (auto _ : state) {
        TheApp().MeasureText(nullptr, kLabelText, L"微软雅黑", 12, &size, true, false);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_MeasureTextCacheHit);

void BM_MeasureTextUncached(benchmark::State& state)
{
    SIZE size;
    for (auto _ : state) {
        // The same request as in the cached benchmark except for the first of the two flags, which
        // is false here, so the text is measured again each time.
        TheApp().MeasureText(nullptr, kLabelText, L"微软雅黑", 12, &size, false, false);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_MeasureTextUncached);

}
