/*
 * Paints the colour selector and converts between the chosen colour and the places of its markers.
 * PlaceMarkers turns colour_ into the ring centre, the hue position and the palette's base colour;
 * PlaceKnobs then turns the hue position and alpha into knob offsets, so it has to run second.
 * HsvToColor goes the other way, from the ring and a point on the hue strip to colour_. Changes to
 * the base colour only mark the palette dirty, and OnPaint rebuilds it before drawing. While a
 * screen colour is being picked, Draw puts a grid in the palette's place and DrawGDI supplies the
 * magnified screen.
 */
#include "uikit/controls/CUIColorSelector.h"

#include "platform/gfx/LinearGradientBrush.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr os::COLORREF kBack = os::RGB(243, 243, 243);
constexpr gfx::Color kGrid = gfx::Color::FromRgb(211, 211, 211);
constexpr gfx::Color kDark = gfx::Color::FromRgb(57, 57, 57);
// The first argument is the alpha, so a little of what lies beneath shows through the rim.
constexpr gfx::Color kKnobOutline = gfx::Color(200, 57, 57, 57);
// The mouse code has its own constant of this value for the hit test; the two have to change
// together.
constexpr int kKnobSize = 14;
constexpr int kSwatch = 20;
constexpr int kSwatchStep = 32;
// A full row takes 8 * 32 + 20 = 276 pixels, from x 10 to x 286.
constexpr int kSwatchesPerRow = 9;
constexpr os::POINT kSwatchOrigin{10, 340};
constexpr int kSpriteFrame = 20;

gfx::Color WithAlpha(const CColorRGBA& colour)
{
    return gfx::Color(colour.alpha, colour.red, colour.green, colour.blue);
}

}

// Columns run from white at x 0 to the base colour at x 255, rows from full brightness at the top
// to black at y 255. For a base channel of 0, column 51 starts at 255 - 51 * 255 / 255 = 204, and
// row 51 darkens that to 204 - 51 * 0.8 = 163.
gfx::Bitmap CUIColorSelector::BuildPalette(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    gfx::Bitmap palette(kPaletteSize, kPaletteSize);
    const int base[3] = {red, green, blue};
    for (int x = 0; x < kPaletteSize; ++x) {
        int top[3];
        for (int c = 0; c < 3; ++c)
            top[c] = 255 - x * (255 - base[c]) / 255;
        for (int y = 0; y < kPaletteSize; ++y) {
            std::uint32_t channels[3];
            for (int c = 0; c < 3; ++c)
                channels[c] = std::uint32_t(float(top[c]) - float(y) * (float(top[c]) / 255.0f));
            palette.Row(y)[x] = 0xFF000000u | (channels[0] << 16) | (channels[1] << 8) | channels[2];
        }
    }
    return palette;
}

// The fraction is 0 at the left end of the strip and 1 at the right. At 1 the product equals the
// image width, one past the last column, so it is held to the width less one. With no hue image
// the answer is pure red.
gfx::Color CUIColorSelector::SampleHue(float fraction) const
{
    if (!hueImage_)
        return gfx::Color::FromRgb(255, 0, 0);
    const int x = std::min(hueImage_->Width() - 1, int(float(hueImage_->Width()) * fraction));
    return gfx::Color(hueImage_->GetPixel(std::max(0, x), 0));
}

void CUIColorSelector::PlaceMarkers()
{
    const int r = colour_.red;
    const int g = colour_.green;
    const int b = colour_.blue;
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const double value = high / 255.0;
    // Black would divide by zero here, so it counts as unsaturated.
    const double saturation = high == 0 ? 0.0 : double(high - low) / high;
    ringCentre_ = {int(std::floor(kWidth * saturation + 0.5)), int(std::floor((1 - value) * kPaletteHeight + 0.5))};
    // A grey has no hue of its own; the 0 kept for it puts the hue knob at the right end of the
    // strip.
    double hue = 0;
    if (high != low) {
        const double span = high - low;
        // The largest channel picks the formula. When red leads and blue exceeds green the result
        // would be negative, so 360 is added: (255, 0, 51) gives -12 + 360 = 348.
        if (high == r)
            hue = (g - b) * 60.0 / span + (g < b ? 360 : 0);
        else if (high == g)
            hue = (b - r) * 60.0 / span + 120;
        else
            hue = (r - g) * 60.0 / span + 240;
    }
    // The strip runs backwards, with hue 360 at its left end: green, at 120, lands on 66 percent
    // after the fraction is cut off.
    huePos_ = int((360 - hue) / 360 * 100);
    if (hueImage_) {
        const int x = int((hueImage_->Width() - 1) * (360 - hue) / 360);
        const gfx::Color base(hueImage_->GetPixel(x, 0));
        hueBase_ = {base.R(), base.G(), base.B()};
    }
    paletteDirty_ = true;
}

// Half a knob is taken off so that its centre, not its left edge, marks the position. On a strip
// 200 pixels wide, alpha 128 gives 200 * 128 / 255 = 100, and the knob starts 93 pixels from the
// strip's left edge.
void CUIColorSelector::PlaceKnobs()
{
    hueKnobLeft_ = hueStrip_.left - kKnobSize / 2 + hueStrip_.Width() * huePos_ / 100;
    opacityKnobLeft_ = opacityStrip_.left - kKnobSize / 2 + opacityStrip_.Width() * colour_.alpha / 255;
}

// Saturation and brightness come from the ring centre, and alpha stays as it was. A fraction of
// 0.25 means hue 270, which is sector 4 with f at 0.5; at full saturation and brightness the row
// {t, p, v} then gives (127, 0, 255).
void CUIColorSelector::HsvToColor(float fraction)
{
    int hue = int(std::floor((1 - fraction) * 360 + 0.5));
    // Fraction 0 yields 360, the same red as 0, but it would fall in a seventh sector that the
    // table does not have.
    if (hue == 360)
        hue = 0;
    const double v = 1 - double(ringCentre_.y) / kPaletteHeight;
    const double s = double(ringCentre_.x) / kWidth;
    const int sector = hue / 60;
    const double f = hue / 60.0 - sector;
    const double p = (1 - s) * v;
    const double q = (1 - f * s) * v;
    const double t = (1 - (1 - f) * s) * v;
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* rgb = table[std::clamp(sector, 0, 5)];
    colour_ = CColorRGBA::FromRGBA(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), colour_.alpha);
}

void CUIColorSelector::OnPaint()
{
    if (paletteDirty_) {
        palette_ = BuildPalette(hueBase_[0], hueBase_[1], hueBase_[2]);
        paletteDirty_ = false;
    }
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, kWidth, kHeight, kBack);
    }
    // This stands outside the test, so it runs even when BeginPaint returned no context.
    os::EndPaint(m_hWnd, &ps);
}

// PickScreenColor runs this on a bitmap of its own, so the offsets below decide which pixel is
// picked as well as what is seen. The source block starts columns / 2 + 2 pixels left of the
// pointer and 3 above it, since 15 / 2 is 7 in whole numbers.
void CUIColorSelector::DrawGDI(gfx::DC& dc)
{
    if (mode_ != kScreenPick || !snapshot_.IsValid())
        return;
    // The magnifier: a part of the screen around the pointer, ten times over.
    const int columns = kWidth / 10;
    const int rows = 15;
    gfx::MemoryDC source;
    source.SelectBitmap(&snapshot_);
    dc.StretchBlt(0, 0, kWidth, kPaletteHeight, source, pickPoint_.x - columns / 2 - 2, pickPoint_.y - rows / 2 + 4,
                  columns, rows);
    source.SelectBitmap(nullptr);
}

// The loops step by the image size, so neither side of the image may be zero. Tiles at the right
// and bottom can reach past the rectangle and are cut by the clip. ResetClip leaves no clip
// behind, not even one set by the caller.
void CUIColorSelector::DrawChecker(gfx::Graphics* g, const gfx::Bitmap& image, const os::RECT& rect) const
{
    g->SetClip(gfx::RectF{float(rect.left), float(rect.top), float(rect.Width()), float(rect.Height())});
    for (int y = rect.top; y < rect.bottom; y += image.Height())
        for (int x = rect.left; x < rect.right; x += image.Width())
            g->DrawImage(image, float(x), float(y));
    g->ResetClip();
}

void CUIColorSelector::DrawKnob(gfx::Graphics* g, int left, const os::RECT& strip) const
{
    const float top = float(strip.top + (strip.Height() - kKnobSize) / 2);
    // The larger disc goes first, so the white one on top leaves a rim one pixel wide.
    g->FillEllipse(gfx::SolidBrush(kKnobOutline), float(left - 1), top - 1, kKnobSize + 2, kKnobSize + 2);
    g->FillEllipse(gfx::SolidBrush(gfx::Color::FromRgb(255, 255, 255)), float(left), top, kKnobSize, kKnobSize);
}

void CUIColorSelector::Draw(gfx::Graphics* g)
{
    const gfx::RectF paletteRect{0, 0, float(kWidth), float(kPaletteHeight)};
    if (mode_ == kScreenPick) {
        gfx::Pen grid(kGrid, 1);
        // Lines ten pixels apart match the tenfold scale of the magnifier.
        for (int x = 0; x < kWidth; x += 10)
            g->DrawLine(grid, float(x), 0, float(x), float(kPaletteHeight));
        for (int y = 0; y < kPaletteHeight; y += 10)
            g->DrawLine(grid, 0, float(y), float(kWidth), float(y));
    } else if (palette_.IsValid()) {
        g->DrawImage(palette_, paletteRect);
    }
    if (ringImage_)
        g->DrawImage(*ringImage_, float(ringCentre_.x - ringImage_->Width() / 2),
                     float(ringCentre_.y - ringImage_->Height() / 2));
    if (hueImage_)
        g->DrawImage(*hueImage_, gfx::RectF{float(hueStrip_.left), float(hueStrip_.top), float(hueStrip_.Width()),
                                            float(hueStrip_.Height())});
    if (mode_ == kScreenPick)
        g->FillRectangle(gfx::SolidBrush(kDark), float(pickButton_.left), float(pickButton_.top),
                         float(pickButton_.Width()), float(pickButton_.Height()));
    if (pickSprite_) {
        // The sprite holds two frames side by side: x 0 for normal use, x 20 while picking.
        const float frame = mode_ == kScreenPick ? kSpriteFrame : 0;
        g->DrawImage(*pickSprite_, gfx::RectF{float(pickButton_.left + 5), float(pickButton_.top + 5), kSpriteFrame, kSpriteFrame},
                     gfx::RectF{frame, 0, kSpriteFrame, kSpriteFrame});
    }
    if (checker_)
        DrawChecker(g, *checker_, opacityStrip_);
    // Alpha rises from 0 to 255 along the strip, so the checker drawn just before fades out
    // towards the right.
    gfx::LinearGradientBrush opacity({float(opacityStrip_.left), 0}, {float(opacityStrip_.right), 0},
                                     gfx::Color(0, 255, 255, 255),
                                     gfx::Color(255, colour_.red, colour_.green, colour_.blue));
    g->FillRectangle(opacity, float(opacityStrip_.left), float(opacityStrip_.top), float(opacityStrip_.Width()),
                     float(opacityStrip_.Height()));
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    if (colour_.alpha != 255 && previewChecker_)
        DrawChecker(g, *previewChecker_, {preview_.left + 1, preview_.top + 1, preview_.right - 1, preview_.bottom - 1});
    if (colour_.IsSet())
        g->FillRectangle(gfx::SolidBrush(WithAlpha(colour_)), float(preview_.left), float(preview_.top),
                         float(preview_.Width()), float(preview_.Height()));
    DrawKnob(g, hueKnobLeft_, hueStrip_);
    DrawKnob(g, opacityKnobLeft_, opacityStrip_);
    // Smoothing is on for the preview and the round knobs only; the swatches are drawn without it.
    g->SetSmoothingMode(gfx::SmoothingMode::None);
    DrawRecentColors(g);
}

// Painting, tip regions and the click test share this, so a swatch reacts exactly where it is
// drawn. Index 10 is column 1 of row 1, which gives {42, 372, 62, 392}.
os::RECT CUIColorSelector::RecentRect(std::size_t i) const
{
    const int column = int(i) % kSwatchesPerRow;
    const int row = int(i) / kSwatchesPerRow;
    const int x = kSwatchOrigin.x + column * kSwatchStep;
    const int y = kSwatchOrigin.y + row * kSwatchStep;
    return {x, y, x + kSwatch, y + kSwatch};
}

void CUIColorSelector::DrawRecentColors(gfx::Graphics* g)
{
    const gfx::Font font(UIToolkit().GetResourceManager().DefaultFace(), 12);
    g->DrawString(L"最近使用：", font, {10, 310, 200, 20}, gfx::StringFormat::GenericTypographic(), gfx::SolidBrush(kDark));
    // Tip regions are added in the first paint that finds a tip window, not in each one. The flag
    // is set even when the list is empty, so regions for a changed list need it cleared again.
    const bool registerTips = tip_.GetSafeHwnd() && !tipsRegistered_;
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        const CColorRGBA& colour = recent_[i];
        const os::RECT rect = RecentRect(i);
        if (registerTips)
            tip_.AddRegion(&rect, colour.IsSet() ? L"color:" + colour.ToCssString() : L"color:NONE");
        if ((colour.alpha != 255 || !colour.IsSet()) && checker_)
            DrawChecker(g, *checker_, rect);
        if (colour.IsSet())
            g->FillRectangle(gfx::SolidBrush(WithAlpha(colour)), float(rect.left), float(rect.top), kSwatch, kSwatch);
    }
    tipsRegistered_ = tipsRegistered_ || registerTips;
}
