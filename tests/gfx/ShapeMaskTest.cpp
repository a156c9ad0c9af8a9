// Paths drawn through kept coverage masks against the same paths filled and
// stroked afresh, kept text lines drawn from their glyphs against the layout
// renderer, and pictures blitted frame after frame against DrawImage.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/ShapeMaskCache.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/gfx/StringFormat.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace shape_mask_test {

// Opaque white, the background of each Target; the tests count a pixel as inked when it differs
// from this.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Side of each Target in pixels. Compare walks this square in both bitmaps without asking for
// their sizes, so it suits only bitmaps at least this large.
constexpr int kSize = 60;
// Masked and fresh drawing differ at most by this many levels in a channel,
// and only in anti-aliased edge pixels.
constexpr int kEdgeLevels = 2;

// A white memory bitmap behind a device context, as the canvas draws on.
struct Target {
    Target() : bitmap(kSize, kSize, gfx::PixelFormat::Rgb24)
    {
        bitmap.Fill(kWhite);
        dc.SelectBitmap(&bitmap);
    }
    // Declared before the device context, so it is destroyed after it: the context is given a
    // pointer to this bitmap. For the same reason a Target must stay where it was built.
    gfx::Bitmap bitmap;
    gfx::MemoryDC dc;
};

// The largest gap found in one channel, and how many pixels differ at all. The tests bound both:
// the first catches a misplaced edge, the second a slight change spread over an interior.
struct Difference {
    int maxChannel = 0;
    int pixels = 0;
};

Difference Compare(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    Difference d;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint32_t p = a.GetPixel(x, y);
            const uint32_t q = b.GetPixel(x, y);
            int most = 0;
            // Blue, green and red; the alpha byte is left out. 0xFF102030 against 0xFF122030 gives
            // 2 from the red channel, so the pixel counts once and maxChannel becomes at least 2.
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            d.maxChannel = std::max(d.maxChannel, most);
            d.pixels += most > 0;
        }
    return d;
}

// A box with rounded corners as the canvas outlines one.
gfx::GraphicsPath RoundedBox(float x, float y, float w, float h, float rx, float ry, gfx::FillMode mode)
{
    gfx::GraphicsPath path(mode);
    // Only rx decides for square corners; ry is not looked at then.
    if (rx <= 0) {
        path.AddRectangle({x, y, w, h});
        return path;
    }
    // Four quarter arcs run round the box from the left side, and the straight sides come from
    // joining one arc's end to the next one's start. With x = 10, w = 29 and rx = 4, the
    // right-hand ellipses begin at 31 and end at 39, the box's right side.
    path.AddArc(x, y, 2 * rx, 2 * ry, 180, 90);
    path.AddArc(x + w - 2 * rx, y, 2 * rx, 2 * ry, 270, 90);
    path.AddArc(x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 0, 90);
    path.AddArc(x, y + h - 2 * ry, 2 * rx, 2 * ry, 90, 90);
    // Draws the left side, from the last arc's end back to the first arc's start; an outline drawn
    // with a pen would be open there.
    path.CloseFigure();
    return path;
}

// The defaults are the plain fill the variants depart from: a box that leaves room on each side of
// the 60 pixel target, on whole pixels, so a fraction comes in only where a variant asks for it.
struct Shape {
    float x = 10, y = 10, w = 29, h = 20, rx = 4, ry = 4;
    float penWidth = 0;  // 0 fills
    gfx::DashStyle dash = gfx::DashStyle::Solid;
    gfx::SmoothingMode smoothing = gfx::SmoothingMode::AntiAlias;
    gfx::FillMode mode = gfx::FillMode::Alternate;
    float translateX = 0, translateY = 0;
    gfx::Color color{255, 200, 30, 30};
};

void Draw(gfx::Graphics& graphics, const Shape& s)
{
    graphics.SetSmoothingMode(s.smoothing);
    // Set before the path is drawn, since the transform in force at that moment is what places it.
    graphics.TranslateTransform(s.translateX, s.translateY);
    const gfx::GraphicsPath path = RoundedBox(s.x, s.y, s.w, s.h, s.rx, s.ry, s.mode);
    if (s.penWidth > 0) {
        gfx::Pen pen(s.color, s.penWidth);
        pen.SetDashStyle(s.dash);
        graphics.DrawPath(pen, path);
    } else {
        graphics.FillPath(gfx::SolidBrush(s.color), path);
    }
    // Undoes the shape's translation, so another shape drawn with the same Graphics would not
    // start shifted. The smoothing mode stays as set.
    graphics.ResetTransform();
}

// The one route for both ways of drawing: a null cache draws the path afresh, any other lets
// Graphics keep and reuse a mask. The target lives on the heap so that handing it to the caller
// does not move the bitmap its context points to.
std::unique_ptr<Target> Drawn(const Shape& shape, gfx::ShapeMaskCache* masks)
{
    auto target = std::make_unique<Target>();
    gfx::Graphics graphics(target->dc);
    graphics.SetMaskCache(masks);
    Draw(graphics, shape);
    return target;
}

// Starts from the default shape and applies one change, so a row of the table states just what
// sets it apart.
Shape With(std::function<void(Shape&)> change)
{
    Shape shape;
    change(shape);
    return shape;
}

// One named departure from the default shape. The first row of the table has to stay the plain
// fill, because a later test takes row 0 as the picture the others are compared with.
struct Variant {
    const char* name;
    Shape shape;
    // Whether the fresh drawing differs from the plain fill's.
    bool visible;
};

// Every input that shapes the outline or its coverage, each changed alone.
const Variant kVariants[] = {
    {"plain fill", Shape{}, false},
    {"wider", With([](Shape& s) { s.w = 33; }), true},
    {"taller", With([](Shape& s) { s.h = 26; }), true},
    {"larger radius", With([](Shape& s) { s.rx = s.ry = 8; }), true},
    {"elliptic corners", With([](Shape& s) { s.ry = 9; }), true},
    {"square corners", With([](Shape& s) { s.rx = s.ry = 0; }), true},
    {"quarter pixel right", With([](Shape& s) { s.x = 10.25f; }), true},
    {"half pixel down by the transform", With([](Shape& s) { s.translateY = 0.5f; }), true},
    {"whole pixels by the transform", With([](Shape& s) { s.translateX = 7; }), true},
    {"aliased", With([](Shape& s) { s.smoothing = gfx::SmoothingMode::None; }), true},
    {"high quality", With([](Shape& s) { s.smoothing = gfx::SmoothingMode::HighQuality; }), false},
    {"other colour", With([](Shape& s) { s.color = gfx::Color(255, 20, 120, 220); }), true},
    {"translucent", With([](Shape& s) { s.color = gfx::Color(100, 20, 120, 220); }), true},
    {"1 px border", With([](Shape& s) { s.penWidth = 1; }), true},
    {"2 px border", With([](Shape& s) { s.penWidth = 2; }), true},
    {"3 px border at a fraction", With([](Shape& s) { s.penWidth = 3; s.x = 10.7f; }), true},
    {"dashed border", With([](Shape& s) { s.penWidth = 1; s.dash = gfx::DashStyle::Dash; }), true},
    {"dotted border", With([](Shape& s) { s.penWidth = 2; s.dash = gfx::DashStyle::Dot; }), true},
    {"winding", With([](Shape& s) { s.mode = gfx::FillMode::Winding; }), false},
};

TEST(ShapeMasks, AMaskedShapeMatchesTheFreshOneUpToEdgeLevels)
{
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const Shape& shape = variant.shape;
        // A new cache for each variant, so the count of one below shows that this very shape went
        // through it and made a single mask.
        gfx::ShapeMaskCache masks;
        const auto fresh = Drawn(shape, nullptr);
        const auto masked = Drawn(shape, &masks);
        EXPECT_EQ(masks.Count(), 1u);
        // The count of differing pixels is bounded by roughly the outline's length. For the plain
        // box that is 2 * (29 + 20) + 8 = 106, far fewer than the 580 pixels it covers, so a
        // shifted interior cannot pass.
        const Difference d = Compare(fresh->bitmap, masked->bitmap);
        EXPECT_LE(d.maxChannel, kEdgeLevels);
        // Interiors are exact: only some edge pixels may differ.
        EXPECT_LE(d.pixels, 2 * int(shape.w + shape.h) + 8);
    }
}

// One cache draws every variant after the first: a mask kept for another
// shape would show as a whole edge out of place.
TEST(ShapeMasks, EachChangeOfTheShapeDrawsFromItsOwnMask)
{
    gfx::ShapeMaskCache masks;
    // Leaves the plain fill's mask in the cache before the loop, so the variants that follow meet
    // a mask they could wrongly take.
    const auto first = Drawn(kVariants[0].shape, &masks);
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const auto fresh = Drawn(variant.shape, nullptr);
        const auto masked = Drawn(variant.shape, &masks);
        EXPECT_LE(Compare(fresh->bitmap, masked->bitmap).maxChannel, kEdgeLevels);
        // The change itself must move some channel by more than 40 levels. That is far above
        // kEdgeLevels, so drawing such a variant from the plain fill's mask would fail the check
        // before this one.
        if (variant.visible) {
            EXPECT_GT(Compare(first->bitmap, fresh->bitmap).maxChannel, 40) << "the change shows";
        }
    }
}

TEST(ShapeMasks, BoxesOfOneShapeAtWholePixelStepsShareAMask)
{
    gfx::ShapeMaskCache masks;
    Target target;
    gfx::Graphics graphics(target.dc);
    graphics.SetMaskCache(&masks);
    graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    const gfx::Pen pen(gfx::Color(255, 0, 0, 0), 1);
    // Four places at whole pixel steps, with the rightmost box ending at 31 + 29 = 60. They differ
    // in position alone, so one mask has to serve them.
    for (float x : {0.0f, 31.0f})
        for (float y : {0.0f, 23.0f})
            graphics.DrawPath(pen, RoundedBox(x, y, 29, 20, 4, 4, gfx::FillMode::Alternate));
    EXPECT_EQ(masks.Count(), 1u);
    // Half a pixel to the right changes how much of each edge pixel is covered, so this box needs
    // a mask of its own.
    graphics.DrawPath(pen, RoundedBox(0.5f, 0, 29, 20, 4, 4, gfx::FillMode::Alternate));
    EXPECT_EQ(masks.Count(), 2u);
}

TEST(ShapeMasks, TheCacheStaysWithinItsByteLimitAndStillDrawsRight)
{
    // Small enough that the forty different shapes below press on it; the limit is checked after
    // each drawing, not just at the end.
    constexpr std::size_t kLimit = 6000;
    gfx::ShapeMaskCache masks(kLimit);
    for (int i = 0; i < 40; ++i) {
        // Widths run from 10 to 49 while the pen goes through 0, 1 and 2, so fills and borders
        // take turns. The widest box ends at 59, still inside the target.
        const Shape shape = With([i](Shape& s) { s.w = 10.0f + float(i); s.penWidth = float(i % 3); });
        const auto masked = Drawn(shape, &masks);
        EXPECT_LE(masks.Bytes(), kLimit);
        EXPECT_LE(Compare(Drawn(shape, nullptr)->bitmap, masked->bitmap).maxChannel, kEdgeLevels) << i;
    }
    // A cache that kept nothing would meet the limit too; this rules it out.
    EXPECT_GT(masks.Count(), 0u);
}

// Drawn through an area of the target, as the canvas draws a repaint's
// rectangle, kept masks, lines and pictures land where the fresh drawing
// puts them, and nothing reaches past the area; inside a clip, nothing
// past the clip.
TEST(ShapeMasks, KeptDrawingStaysInItsAreaAndClip)
{
    // The area covers columns 7 to 36 and rows 5 to 34 of the target, which leaves a white margin
    // on each side where a stray pixel would show.
    constexpr int kAreaX = 7;
    constexpr int kAreaY = 5;
    constexpr int kAreaSize = 30;
    // In the whole target's coordinates, as all drawing through the area.
    const gfx::RectF clip{4, 6, 16, 20};
    const gfx::Font font(L"宋体", 14, gfx::FontStyleRegular);
    const gfx::TextLayout lines(L"项123", font, 0);
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    // Partly transparent, so the blit has to mix with the background rather than copy. At 14,18 it
    // covers columns 14 to 33 and rows 18 to 33, which lies inside the area but not inside the
    // clip.
    gfx::Bitmap picture(20, 16, gfx::PixelFormat::Argb32);
    picture.Fill(0xC0305070u);
    // The flag picks the kept or the plain call for text and pictures. The two mask cases ignore
    // it, since the cache given to the Graphics makes the difference there.
    struct Case {
        const char* name;
        std::function<void(gfx::Graphics&, bool kept)> draw;
    };
    const Case cases[] = {
        {"masked fill",
         [](gfx::Graphics& g, bool) {
             // The box starts at column -3, outside the target, so the mask is cut at the area's
             // left and top sides.
             g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
             g.FillPath(gfx::SolidBrush(gfx::Color(255, 200, 30, 30)),
                        RoundedBox(-3, 2, 29, 20, 4, 4, gfx::FillMode::Alternate));
         }},
        {"masked border",
         [](gfx::Graphics& g, bool) {
             // This box reaches column 38, past the area's last column 36, so the border is cut on
             // the right.
             g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
             g.DrawPath(gfx::Pen(gfx::Color(255, 0, 0, 0), 1), RoundedBox(9, 8, 29, 20, 4, 4, gfx::FillMode::Alternate));
         }},
        {"kept text",
         [&](gfx::Graphics& g, bool kept) {
             const gfx::SolidBrush ink(gfx::Color(255, 10, 20, 30));
             if (kept)
                 g.DrawKeptText(lines, {3, 2, 55, 50}, format, ink);
             else
                 g.DrawTextLayout(lines, {3, 2, 55, 50}, format, ink);
         }},
        {"blitted picture",
         [&](gfx::Graphics& g, bool kept) {
             if (kept)
                 g.BlitImage(picture, 14, 18);
             else
                 g.DrawImage(picture, 14, 18);
         }},
    };
    for (const Case& c : cases)
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (clipped ? " clipped" : ""));
            gfx::ShapeMaskCache masks;
            // Index 0 is drawn afresh and index 1 with what is kept; the checks after the
            // comparison look at index 1.
            Target targets[2];
            for (int kept = 0; kept < 2; ++kept) {
                // Made anew for each target and gone before the bitmaps are compared.
                gfx::DC area(targets[kept].dc, kAreaX, kAreaY, kAreaSize, kAreaSize);
                gfx::Graphics g(area);
                g.SetMaskCache(kept ? &masks : nullptr);
                if (clipped)
                    g.SetClip(clip);
                c.draw(g, kept == 1);
            }
            EXPECT_LE(Compare(targets[0].bitmap, targets[1].bitmap).maxChannel, kEdgeLevels);
            int inked = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Lower bounds are included and upper ones are not, for area and clip alike:
                    // column 36 is inside the area, column 37 must stay white.
                    const bool inArea = x >= kAreaX && y >= kAreaY && x < kAreaX + kAreaSize && y < kAreaY + kAreaSize;
                    const bool inClip = x >= clip.x && y >= clip.y && x < clip.Right() && y < clip.Bottom();
                    const bool white = targets[1].bitmap.GetPixel(x, y) == kWhite;
                    if (!inArea || (clipped && !inClip))
                        ASSERT_TRUE(white) << x << "," << y;
                    inked += !white;
                }
            // Guards against a pass by drawing nothing, which would satisfy both the comparison
            // and the white margin if the two sides failed alike.
            EXPECT_GT(inked, 15);
        }
}

// Kept lines drawn from their glyphs land where the layout renderer puts
// them, in fallback fonts too, and a line drawn again at another fraction
// of a pixel is drawn afresh there.
TEST(KeptTextGlyphs, LinesDrawAsTheLayoutRendererDrawsThemAtEachPosition)
{
    struct Case {
        const wchar_t* text;
        int style;
    };
    const Case cases[] = {
        {L"项123", gfx::FontStyleRegular},
        {L"Shaped 文字 AVfi", gfx::FontStyleRegular},
        {L"Bold Ég", gfx::FontStyleBold},
        {L"Italic 字", gfx::FontStyleItalic},
        {L"Under 线", gfx::FontStyleUnderline},
        {L"two\nlines", gfx::FontStyleRegular},
    };
    // Whole and fractional places in both directions. {3, 4.25} and {12, 9} come twice with others
    // in between, so going back to a place must work as well as moving to a new one.
    const gfx::PointF positions[] = {{3, 4},       {3, 4.25f}, {3, 4.5f}, {12, 9},   {5, 7.75f},
                                     {3.5f, 4.25f}, {3, 4.25f}, {12, 9},   {2.25f, 5.5f}};
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    const gfx::SolidBrush ink(gfx::Color(255, 10, 20, 30));
    for (const Case& c : cases) {
        const gfx::Font font(L"宋体", 14, c.style);
        // Built once per text and used for each position, so whatever the first drawing keeps with
        // the lines is there for the later ones. The targets are new each time and start white.
        const gfx::TextLayout lines(c.text, font, 0);
        for (const gfx::PointF& at : positions) {
            SCOPED_TRACE(testing::Message() << c.style << " at " << at.x << "," << at.y);
            Target renderer;
            Target kept;
            gfx::Graphics byRenderer(renderer.dc);
            byRenderer.DrawTextLayout(lines, {at.x, at.y, 55, 50}, format, ink);
            gfx::Graphics byGlyphs(kept.dc);
            byGlyphs.DrawKeptText(lines, {at.x, at.y, 55, 50}, format, ink);
            const Difference d = Compare(renderer.bitmap, kept.bitmap);
            EXPECT_LE(d.maxChannel, kEdgeLevels);
            // Much tighter than the bound for shapes: a glyph shifted by a fraction of a pixel
            // would change more than six pixels along its strokes.
            EXPECT_LE(d.pixels, 6);
            int inked = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    inked += kept.bitmap.GetPixel(x, y) != kWhite;
            EXPECT_GT(inked, 15);
        }
    }
}

// Kept lines in boxes their ink overflows are clipped as the renderer clips
// them; in boxes their ink fits, drawn without a clip, they ink the same.
TEST(KeptTextGlyphs, LinesAreClippedToTheirBoxAsTheRendererClipsThem)
{
    struct Case {
        const wchar_t* text;
        int style;
        gfx::RectF box;
    };
    // The first box leaves the text room; the next ones cut it at a fraction of a pixel. A box
    // from 3 with width 17.5 ends at 20.5, and one from 4 with height 6.5 ends at 10.5.
    const Case cases[] = {
        {L"项123", gfx::FontStyleRegular, {3, 4, 55, 50}},
        {L"项123", gfx::FontStyleRegular, {3, 4, 17.5f, 50}},
        {L"项123", gfx::FontStyleRegular, {3, 4, 55, 6.5f}},
        {L"项123", gfx::FontStyleRegular, {3.25f, 4.5f, 20.25f, 12}},
        {L"Italic 字", gfx::FontStyleItalic, {12, 9, 30, 20}},
        {L"two\nlines", gfx::FontStyleRegular, {2, 3, 40, 20}},
    };
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    const gfx::SolidBrush ink(gfx::Color(255, 10, 20, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x << "," << c.box.y << " " << c.box.width << "x" << c.box.height);
        const gfx::Font font(L"宋体", 14, c.style);
        const gfx::TextLayout lines(c.text, font, 0);
        Target renderer;
        Target kept;
        gfx::Graphics byRenderer(renderer.dc);
        byRenderer.DrawTextLayout(lines, c.box, format, ink);
        // The second draw uses the ink the first one found.
        Target first;
        // Drawn on a target of its own, so the one compared below carries the ink of the second
        // drawing alone and not two layers of it.
        gfx::Graphics(first.dc).DrawKeptText(lines, c.box, format, ink);
        gfx::Graphics byGlyphs(kept.dc);
        byGlyphs.DrawKeptText(lines, c.box, format, ink);
        const Difference d = Compare(renderer.bitmap, kept.bitmap);
        EXPECT_LE(d.maxChannel, kEdgeLevels);
        EXPECT_LE(d.pixels, 6);
        // The box's end is rounded up, because a pixel it covers in part may hold some ink. For an
        // end at 20.5, column 20 may be inked and columns from 21 on must be white.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (x >= int(std::ceil(c.box.Right())) || y >= int(std::ceil(c.box.Bottom())))
                    ASSERT_EQ(kept.bitmap.GetPixel(x, y), kWhite) << x << "," << y;
    }
}

// A kept line leaves the transform and the clip as it found them.
TEST(KeptTextGlyphs, DrawingAfterAKeptLineIsAsAfterTheRenderer)
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    const gfx::Font font(L"宋体", 14, gfx::FontStyleRegular);
    const gfx::TextLayout lines(L"项123", font, 0);
    const gfx::SolidBrush ink(gfx::Color(255, 10, 20, 30));
    const gfx::SolidBrush fill(gfx::Color(255, 200, 40, 40));
    Target targets[2];
    for (int kept = 0; kept < 2; ++kept) {
        gfx::Graphics g(targets[kept].dc);
        // Set before the clip, so the clip is moved too: it runs from 3,2 to 43,42 on the target.
        // A text call that lost either one would misplace the fill that follows.
        g.TranslateTransform(3, 2);
        g.SetClip({0, 0, 40, 40});
        if (kept)
            g.DrawKeptText(lines, {2, 3, 55, 50}, format, ink);
        else
            g.DrawTextLayout(lines, {2, 3, 55, 50}, format, ink);
        // Lands on 33,32 to 53,52 and is cut at 43,42. So 42,41 is the last pixel inside, and
        // 43,42 the first beyond the clip.
        g.FillRectangle(fill, 30, 30, 20, 20);
    }
    EXPECT_LE(Compare(targets[0].bitmap, targets[1].bitmap).maxChannel, kEdgeLevels);
    EXPECT_EQ(targets[1].bitmap.GetPixel(42, 41), targets[1].bitmap.GetPixel(34, 33)) << "the fill is there";
    EXPECT_EQ(targets[1].bitmap.GetPixel(43, 42), kWhite) << "and clipped";
}

// A picture blitted lands pixel for pixel as DrawImage draws it, under a
// translation, inside a clip, and (drawn by DrawImage) off the pixel grid.
TEST(KeptPictures, BlitsLandAsDrawImageDrawsThem)
{
    // Each pixel can be told from its neighbours: alpha grows along a row from 10 to 238 and red
    // down the columns from 0 to 225, so a shift by one pixel in either direction changes the
    // result.
    gfx::Bitmap picture(20, 16, gfx::PixelFormat::Argb32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            picture.SetPixel(x, y, uint32_t(x * 12 + 10) << 24 | uint32_t(y * 15) << 16 | 0x3070u);
    struct Case {
        gfx::PointF at;
        gfx::PointF moved;
        float scale;
        bool clipped;
    };
    // Three rows are on the pixel grid: plain, moved by whole pixels, and clipped. The other three
    // leave it by a half pixel position, a half pixel translation and a doubled scale.
    const Case cases[] = {
        {{3, 4}, {0, 0}, 1, false},   {{3, 4}, {5, 2}, 1, false},   {{3, 4}, {0, 0}, 1, true},
        {{2.5f, 4}, {0, 0}, 1, false}, {{3, 4}, {0.5f, 0}, 1, false}, {{3, 4}, {0, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " moved " << c.moved.x << " scale " << c.scale
                                        << (c.clipped ? " clipped" : ""));
        Target targets[2];
        for (int blit = 0; blit < 2; ++blit) {
            gfx::Graphics g(targets[blit].dc);
            // Translation first and scale second, the same on both targets, so the two calls start
            // from one transform. At scale 2 the picture placed at 3,4 starts at 6,8.
            g.TranslateTransform(c.moved.x, c.moved.y);
            g.ScaleTransform(c.scale, c.scale);
            if (c.clipped)
                g.SetClip({8, 9, 10, 30});
            if (blit)
                g.BlitImage(picture, c.at.x, c.at.y);
            else
                g.DrawImage(picture, c.at.x, c.at.y);
        }
        // No tolerance here, unlike the masks and the text: not even one level in one channel may
        // differ.
        EXPECT_EQ(Compare(targets[0].bitmap, targets[1].bitmap).pixels, 0);
        // Pixel 10,10 lies under the picture in each of the cases, the clipped and the scaled one
        // included.
        EXPECT_NE(targets[1].bitmap.GetPixel(10, 10), kWhite);
    }
}


// A 20x16 picture, opaque or with every pixel translucent.
std::unique_ptr<gfx::Bitmap> Picture(bool opaque, uint32_t green)
{
    auto picture = std::make_unique<gfx::Bitmap>(20, 16, gfx::PixelFormat::Argb32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            // The translucent kind has alpha from 10 to 238, so none of its pixels is fully clear
            // or fully opaque, and a picture wrongly treated as opaque would show.
            const uint32_t alpha = opaque ? 0xFF : uint32_t(x * 12 + 10);
            picture->SetPixel(x, y, alpha << 24 | uint32_t(y * 15) << 16 | green << 8 | 0x70u);
        }
    return picture;
}

// A picture changed, moved or freed between two blits by the same Graphics
// lands the second time with the pixels it has then: nothing made for
// compositing the old pixels is used for the new ones.
TEST(KeptPictures, AChangedPictureBlitsItsNewPixels)
{
    using Change = std::function<void(std::unique_ptr<gfx::Bitmap>&)>;
    struct Case {
        const char* name;
        Change change;
    };
    // The changes take different ways to the pixels: single sets, whole fills, writing through a
    // row pointer, Cairo drawing, and replacing the object. Both fills are tried on opaque and
    // translucent pictures, so a remembered opacity can become wrong in either direction.
    const Case cases[] = {
        {"a pixel set", [](std::unique_ptr<gfx::Bitmap>& p) { p->SetPixel(5, 5, 0x80204060u); }},
        {"filled opaque", [](std::unique_ptr<gfx::Bitmap>& p) { p->Fill(0xFF336699u); }},
        {"filled translucent", [](std::unique_ptr<gfx::Bitmap>& p) { p->Fill(0x60336699u); }},
        {"a row written", [](std::unique_ptr<gfx::Bitmap>& p) { std::fill_n(p->Row(3), 20, 0x40FF0000u); }},
        {"drawn into",
         [](std::unique_ptr<gfx::Bitmap>& p) {
             // The context is destroyed before EndDraw, so nothing can still draw into the surface
             // once the bitmap is told that drawing is over.
             cairo_t* cr = cairo_create(p->BeginDraw());
             cairo_set_source_rgba(cr, 0.1, 0.8, 0.2, 0.5);
             cairo_rectangle(cr, 2, 3, 9, 7);
             cairo_fill(cr);
             cairo_destroy(cr);
             p->EndDraw();
         }},
        {"moved", [](std::unique_ptr<gfx::Bitmap>& p) { p = std::make_unique<gfx::Bitmap>(std::move(*p)); }},
        {"freed for another", [](std::unique_ptr<gfx::Bitmap>& p) { p = Picture(false, 0xC0); }},
    };
    for (const Case& c : cases)
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (opaque ? ", opaque" : ", translucent"));
            Target targets[2];
            for (int blit = 0; blit < 2; ++blit) {
                // Made anew for each target, so the change starts from the same pixels both times.
                std::unique_ptr<gfx::Bitmap> picture = Picture(opaque, 0x30);
                // Lives through both rounds, so anything it kept for the picture in the first one
                // is still at hand in the second.
                gfx::Graphics g(targets[blit].dc);
                for (int round = 0; round < 2; ++round) {
                    if (blit)
                        g.BlitImage(*picture, 3, 4);
                    else
                        g.DrawImage(*picture, 3, 4);
                    // Changed only between the rounds. The second drawing goes on top of the first
                    // at the same place, so both the old and the new pixels count in the final
                    // comparison.
                    if (round == 0)
                        c.change(picture);
                }
            }
            EXPECT_EQ(Compare(targets[0].bitmap, targets[1].bitmap).pixels, 0);
        }
}

}
