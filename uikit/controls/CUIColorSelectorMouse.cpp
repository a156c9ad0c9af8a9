/*
 * Turns mouse input on the colour selector into a new colour. A press on a strip, a knob or the
 * palette sets a drag mode and captures the mouse; moves then go to the drag method for that mode
 * until the release ends it. The pick button instead starts a screen pick, in which a snapshot of
 * the screen is magnified and the next press takes the colour under the ring. Swatches and the
 * preview commit at once, without a drag.
 */
#include "uikit/controls/CUIColorSelector.h"

#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kKnobSize = 14;
constexpr int kRecentTop = 311;
constexpr int kPickRingTop = 66;

// A knob sticks out past the strip by half its width at either end, so the strip's own rectangle
// would miss part of it. The top is worked out as in DrawKnob.
bool OnKnob(os::POINT point, int left, const os::RECT& strip)
{
    const int top = strip.top + (strip.Height() - kKnobSize) / 2;
    return os::RECT{left, top, left + kKnobSize, top + kKnobSize}.Contains(point);
}

// A premultiplied screen copy as a straight-alpha bitmap.
gfx::Bitmap BitmapFromScreen()
{
    os::SurfacePtr screen = os::CopyScreen();
    cairo_surface_t* surface = screen.get();
    // Cairo may still hold drawing back; the flush makes the pixel memory current before it is
    // read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    gfx::Bitmap copy(width, height);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is found through
        // it.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        std::uint32_t* out = copy.Row(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Alpha 0 would divide by zero and alpha 255 needs no change. In between, a / 2 rounds
            // to the nearest value: channel 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            if (a != 0 && a != 255) {
                auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
                p = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
            }
            out[x] = p;
        }
    }
    return copy;
}

}

void CUIColorSelector::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // The snapshot is addressed in screen coordinates, hence the conversion. This test comes first
    // so that a press during a pick never reaches the controls.
    if (mode_ == kScreenPick) {
        os::POINT screen = point;
        ClientToScreen(&screen);
        PickScreenColor(screen);
        return;
    }
    mode_ = kIdle;
    if (point.y >= kRecentTop) {
        for (std::size_t i = 0; i < recent_.size(); ++i) {
            if (RecentRect(i).Contains(point)) {
                colour_ = recent_[i];
                Commit();
                return;
            }
        }
    }
    if (preview_.Contains(point)) {
        Commit();
        return;
    }
    if (hueStrip_.Contains(point) || OnKnob(point, hueKnobLeft_, hueStrip_))
        mode_ = kDragHue;
    else if (opacityStrip_.Contains(point) || OnKnob(point, opacityKnobLeft_, opacityStrip_))
        mode_ = kDragOpacity;
    else if (paletteRect_.Contains(point))
        mode_ = kDragPalette;
    else if (pickButton_.Contains(point)) {
        StartScreenPick();
        return;
    }
    if (mode_ == kIdle)
        return;
    SetCapture();
    // The press is treated as a first move, so a plain click already sets the value.
    OnMouseMove({}, point);
}

void CUIColorSelector::OnMouseMove(os::MouseFlags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    switch (mode_) {
    case kDragHue: DragHue(point.x); break;
    case kDragOpacity: DragOpacity(point.x); break;
    case kDragPalette: DragPalette(point); break;
    case kScreenPick:
        pickPoint_ = point;
        ClientToScreen(&pickPoint_);
        Invalidate(false);
        break;
    default: break;
    }
}

void CUIColorSelector::OnLButtonUp(os::MouseFlags, os::POINT)
{
    // The release of the click that started a screen pick arrives here in pick mode; the mode and
    // the capture must outlive it.
    if (mode_ == kIdle || mode_ == kScreenPick)
        return;
    mode_ = kIdle;
    os::ReleaseCapture();
}

// The knob follows x itself rather than the rounded percentage, so it moves pixel by pixel. A
// quarter of the way along, huePos_ is 25 and the hue 270. The ring stays put, and HsvToColor
// reads saturation and brightness from it.
void CUIColorSelector::DragHue(int x)
{
    x = std::clamp(x, hueStrip_.left, hueStrip_.right);
    const float fraction = float(x - hueStrip_.left) / float(hueStrip_.Width());
    huePos_ = int(std::floor(fraction * 100 + 0.5f));
    hueKnobLeft_ = x - kKnobSize / 2;
    const gfx::Color base = SampleHue(fraction);
    hueBase_ = {base.R(), base.G(), base.B()};
    HsvToColor(fraction);
    RefreshFields(true);
    paletteDirty_ = true;
    Invalidate(false);
}

void CUIColorSelector::DragOpacity(int x)
{
    x = std::clamp(x, opacityStrip_.left, opacityStrip_.right);
    opacityKnobLeft_ = x - kKnobSize / 2;
    // The clamp above keeps the result within 0 to 255. The fraction is cut off, so the middle of
    // the strip gives 127.
    colour_.alpha = std::uint8_t(float(x - opacityStrip_.left) / float(opacityStrip_.Width()) * 255);
    RefreshFields(true);
    Invalidate(false);
}

void CUIColorSelector::DragPalette(os::POINT point)
{
    const int x = std::clamp(point.x, 0, kWidth);
    const int y = std::clamp(point.y, 0, kPaletteHeight);
    // A move can arrive before the paint that would rebuild the palette, and the colour is read
    // from its pixels.
    if (paletteDirty_ || !palette_.IsValid()) {
        palette_ = BuildPalette(hueBase_[0], hueBase_[1], hueBase_[2]);
        paletteDirty_ = false;
    }
    // Both x and y may equal the full extent, which maps to the last palette column or row.
    const gfx::Color pixel(palette_.GetPixel((kPaletteSize - 1) * x / kWidth, (kPaletteSize - 1) * y / kPaletteHeight));
    colour_ = CColorRGBA::FromRGBA(pixel.R(), pixel.G(), pixel.B(), colour_.alpha);
    ringCentre_ = {x, y};
    RefreshFields(true);
    Invalidate(false);
}

void CUIColorSelector::StartScreenPick()
{
    SetCursorKind(kCursorCrossHair, true);
    savedRingCentre_ = ringCentre_;
    beforePick_ = colour_;
    const int half = kWidth / 2;
    const int ringHalf = ringImage_ ? ringImage_->Width() / 2 : 0;
    // The ring is borrowed to mark the sampling spot in the magnifier. Its base is half the width
    // rounded down to a ten: 148 becomes 140.
    ringCentre_ = {half - half % 10 - 4 + ringHalf, kPickRingTop + ringHalf};
    mode_ = kScreenPick;
    // The screen is copied once, so the magnifier shows it as it was when the pick began.
    snapshot_ = BitmapFromScreen();
    os::GetCursorPos(&pickPoint_);
    SetCapture();
    Invalidate(false);
}

void CUIColorSelector::PickScreenColor(os::POINT screen)
{
    SetCursorKind(kCursorArrow, true);
    pickPoint_ = screen;
    // The colour under the ring of the magnifier.
    gfx::Bitmap magnified(kWidth, kPaletteHeight, gfx::PixelFormat::Rgb24);
    {
        gfx::MemoryDC dc;
        dc.SelectBitmap(&magnified);
        // DrawGDI draws nothing outside pick mode, so this has to come before EndScreenPick.
        DrawGDI(dc);
        dc.SelectBitmap(nullptr);
    }
    // The pixel must be read before the next line moves the ring back to its place in the palette.
    const gfx::Color pixel(magnified.GetPixel(ringCentre_.x, ringCentre_.y));
    ringCentre_ = savedRingCentre_;
    colour_ = CColorRGBA::FromRGBA(pixel.R(), pixel.G(), pixel.B(), colour_.alpha);
    os::ReleaseCapture();
    EndScreenPick();
    ApplyColor(true);
}
