/*
 * Gives each thread its own Pango font map and context, built on the first ForThread call and
 * released when the thread ends. One process-wide recursive mutex, handed out by Guard, serialises
 * the text work of all those contexts.
 */
#include "platform/gfx/TextContext.h"

#include <malloc.h>
#include <pango/pangocairo.h>

namespace gfx {
namespace {

class ThreadContext {
public:
    ThreadContext()
    {
        fontMap_ = pango_cairo_font_map_new();
        // At 96 DPI a 12-point font comes out 16 pixels high (12 x 96 / 72).
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), 96.0);
        context_ = pango_font_map_create_context(fontMap_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context_, 96.0);
        pango_context_set_language(context_, pango_language_from_string("zh-cn"));
        // Pango otherwise rounds glyph positions to whole pixels, which would undo the fractional
        // advances.
        pango_context_set_round_glyph_positions(context_, FALSE);
    }
    ~ThreadContext()
    {
        // Runs at thread exit, outside any caller's lock, so it takes the guard itself.
        auto guard = TextContext::Guard();
        g_object_unref(context_);
        g_object_unref(fontMap_);
        // A thread's font map holds megabytes of freed glyph and face data;
        // without a trim the heap keeps those pages for good.
        malloc_trim(0);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    PangoContext* Get() const { return context_; }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
};

}

// The lock lasts as long as the returned object; a discarded result unlocks at once.
std::unique_lock<std::recursive_mutex> TextContext::Guard()
{
    static std::recursive_mutex textLock;
    return std::unique_lock(textLock);
}

// Takes no lock itself, so the caller holds Guard, as the first call builds the font map. The
// pointer is borrowed and valid on this thread until it ends.
PangoContext* TextContext::ForThread()
{
    thread_local ThreadContext context;
    return context.Get();
}

}
