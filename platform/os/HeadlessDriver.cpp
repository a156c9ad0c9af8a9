/*
 * Stands in for a display: Present counts the frame, updates the kept picture if one was asked
 * for, then tells the watch. Wait blocks in real time until Wake or the timeout, and leaves the
 * virtual clock alone.
 */
#include "platform/os/HeadlessDriver.h"

#include "platform/os/PaintState.h"

#include <chrono>

namespace os {

HeadlessDriver::HeadlessDriver(SIZE screen)
    : screen_(screen)
{
}

void HeadlessDriver::Wait(std::optional<std::uint64_t> timeoutMs)
{
    std::unique_lock<std::mutex> guard(lock_);
    if (timeoutMs)
        wake_.wait_for(guard, std::chrono::milliseconds(*timeoutMs), [this] { return woken_; });
    else
        wake_.wait(guard, [this] { return woken_; });
    // Clearing the flag uses up the wake. A Wake that came before Wait ends it at once, and
    // several count as one.
    woken_ = false;
}

void HeadlessDriver::Present(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed)
{
    ++presents_;
    if (keepShown_)
        Show(screen, pieces, changed);
    if (presentWatch_)
        presentWatch_(changed);
}

void HeadlessDriver::Show(SIZE screen, const std::vector<ScreenPiece>& pieces, const cairo_region_t* changed)
{
    const bool whole = !shown_ || cairo_image_surface_get_width(shown_.get()) != screen.cx
                       || cairo_image_surface_get_height(shown_.get()) != screen.cy;
    if (whole)
        shown_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.cx, screen.cy));
    cairo_t* cr = cairo_create(shown_.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const ScreenPiece& piece : pieces) {
        // A copy, because the intersection below would otherwise change the caller's piece.
        RegionPtr area(cairo_region_copy(piece.area.get()));
        if (!whole)
            cairo_region_intersect(area.get(), changed);
        cairo_save(cr);
        PaintState::ClipToRegion(cr, area.get());
        cairo_set_source_surface(cr, piece.pixels, piece.origin.x, piece.origin.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(shown_.get());
}

void HeadlessDriver::Wake()
{
    {
        // Set under the lock, so a waiter cannot miss it between testing the flag and falling
        // asleep.
        std::lock_guard<std::mutex> guard(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

}
