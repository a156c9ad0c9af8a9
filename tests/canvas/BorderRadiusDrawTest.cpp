/*
 * Outlines of rounded boxes and single sides are built from a style's corner radii and checked
 * segment by segment, then as painted pixels. The BuildBox and BuildSide helpers run a short-lived
 * outliner that fills the caller's path and leaves its segments in the style's boxCache or
 * sideCache. BoxCache and SideOutline read those caches back, so a build has to come before either
 * of them. Because the results stay in the style, calls on one style share them until the scale
 * changes.
 */
#include "canvas/draw/CBorderOutlineCache.h"
#include "canvas/draw/CGDIBorderRadiusDraw.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/SolidBrush.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace border_radius_draw_test {

// The corners run clockwise from the top left, the order CSS uses for border-radius.
std::unique_ptr<CStyleTable> RoundedStyle(const wchar_t* tl, const wchar_t* tr, const wchar_t* br, const wchar_t* bl)
{
    auto style = std::make_unique<CStyleTable>();
    style->radius = std::make_unique<CRadiusStyle>();
    style->radius->topLeft = ParseUnitValue(tl);
    style->radius->topRight = ParseUnitValue(tr);
    style->radius->bottomRight = ParseUnitValue(br);
    style->radius->bottomLeft = ParseUnitValue(bl);
    return style;
}

std::unique_ptr<CStyleTable> RoundedStyle(const wchar_t* all)
{
    return RoundedStyle(all, all, all, all);
}

CBorderSide DrawnSide(const wchar_t* width)
{
    CBorderSide side;
    side.width = ParseUnitValue(width);
    side.style = BorderLine::Solid;
    side.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    return side;
}

// For a line, x2 and y2 are the end point, and both angles stay 0.
CBorderSegment Line(float x1, float y1, float x2, float y2)
{
    return {x1, y1, x2, y2, 0, 0, true};
}

// For an arc, x2 and y2 hold the width and height of the full ellipse's box, not an end point.
// Angles are degrees running clockwise from the right, as y grows downwards: Arc(0, 0, 20, 20,
// 180, 90) goes from (0, 10) to (10, 0).
CBorderSegment Arc(float x, float y, float w, float h, float start, float sweep)
{
    return {x, y, w, h, start, sweep, false};
}

void ExpectSegments(const std::vector<CBorderSegment>& actual, const std::vector<CBorderSegment>& expected)
{
    // A size mismatch ends the comparison here, before the loop could index past the shorter list.
    // It leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].isLine, expected[i].isLine);
        EXPECT_FLOAT_EQ(actual[i].x1, expected[i].x1);
        EXPECT_FLOAT_EQ(actual[i].y1, expected[i].y1);
        EXPECT_FLOAT_EQ(actual[i].x2, expected[i].x2);
        EXPECT_FLOAT_EQ(actual[i].y2, expected[i].y2);
        EXPECT_FLOAT_EQ(actual[i].startAngle, expected[i].startAngle);
        EXPECT_FLOAT_EQ(actual[i].sweepAngle, expected[i].sweepAngle);
    }
}

// Call this only after a box with a radius was built: a style without one keeps boxCache null, and
// it is dereferenced here. A cache of another type throws std::bad_cast.
const CBorderOutlineCache& BoxCache(const CStyleTable& style)
{
    return dynamic_cast<const CBorderOutlineCache&>(*style.boxCache);
}

// The at() call throws for a side the container does not hold, instead of reading past it.
const CBorderOutline& SideOutline(const CStyleTable& style, int side)
{
    return dynamic_cast<const CBorderOutlineCache&>(*style.sideCache).sides.at(side);
}

void BuildBox(CStyleTable& style, gfx::GraphicsPath& path, float x, float y, float w, float h, float scale = 1.0f,
              float offsetX = 0, float offsetY = 0)
{
    // The outliner dies with this call, so a second call can reuse an outline only through the
    // style.
    CGDIBorderRadiusDraw outliner(&style, scale);
    outliner.SetOffsets(offsetX, offsetY);
    outliner.SetTarget(&path);
    outliner.BuildBox(x, y, w, h);
}

void BuildSide(CStyleTable& style, gfx::GraphicsPath& path, int side, float x, float y, float w, float h)
{
    CGDIBorderRadiusDraw outliner(&style, 1.0f);
    outliner.SetTarget(&path);
    outliner.BuildSide(side, x, y, w, h);
}

TEST(BorderRadiusDraw, CornerRadiiShrinkTogetherAndResolvePercent)
{
    struct Case {
        const wchar_t* radius;
        float horizontal, vertical;
    };
    // A percentage resolves per axis: 50% of 100 x 50 gives 50 across and 25 down, and as 50 + 50
    // fills the top edge exactly, nothing shrinks. The 10px radius fits and stays as it is.
    const Case cases[] = {
        {L"40px", 25, 25},  // the left edge holds 80 in 50: factor 0.625
        {L"50%", 50, 25},
        {L"10px", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius);
        auto style = RoundedStyle(c.radius);
        gfx::GraphicsPath path;
        BuildBox(*style, path, 0, 0, 100, 50);
        const std::vector<CBorderSegment>& arcs = BoxCache(*style).box.segments;
        ASSERT_EQ(arcs.size(), 4u);
        // An arc's box spans the whole ellipse, hence twice the radius on each axis.
        for (const CBorderSegment& arc : arcs) {
            EXPECT_FLOAT_EQ(arc.x2, 2 * c.horizontal);
            EXPECT_FLOAT_EQ(arc.y2, 2 * c.vertical);
        }
    }
}

TEST(BorderRadiusDraw, BoxOutlineIsFourArcsStoredRelativeToTheOffsets)
{
    auto style = RoundedStyle(L"10px");
    gfx::GraphicsPath path;
    // The offsets are taken off before storing: x 15 - 5 = 10 and y 25 - 5 = 20. The right-hand
    // arcs then start at 10 + 100 - 20 = 90 and the lower ones at 20 + 50 - 20 = 50.
    BuildBox(*style, path, 15, 25, 100, 50, 1.0f, 5, 5);
    ExpectSegments(BoxCache(*style).box.segments, {
        Arc(10, 20, 20, 20, 180, 90),
        Arc(90, 20, 20, 20, 270, 90),
        Arc(90, 50, 20, 20, 0, 90),
        Arc(10, 50, 20, 20, 90, 90),
    });
    EXPECT_FALSE(path.IsEmpty());
}

TEST(BorderRadiusDraw, SharpCornersBecomeLines)
{
    // Top-left 0 and bottom-right 0.5 px (below one pixel) are sharp.
    auto style = RoundedStyle(L"0px", L"10px", L"0.5px", L"10px");
    gfx::GraphicsPath path;
    BuildBox(*style, path, 0, 0, 100, 50);
    // Each sharp corner is reached by a line from the end of the arc before it: the top-right arc
    // ends at (100, 10) and the line goes on to the corner (100, 50). The top edge from (0, 0) to
    // (90, 0) gets no segment of its own.
    ExpectSegments(BoxCache(*style).box.segments, {
        Arc(80, 0, 20, 20, 270, 90),
        Line(100, 10, 100, 50),
        Arc(0, 30, 20, 20, 90, 90),
        Line(0, 40, 0, 0),
    });
}

TEST(BorderRadiusDraw, SideTakesHalfOfACornerOnlyWhereTheNeighbourIsDrawn)
{
    struct Case {
        const char* name;
        const wchar_t* rightWidth;
        float topRightSweep;
    };
    const Case cases[] = {
        {"both neighbours drawn", L"1px", 45},
        {"right side of width 0", L"0px", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = RoundedStyle(L"10px");
        style->border.left = DrawnSide(L"1px");
        style->border.top = DrawnSide(L"1px");
        style->border.right = DrawnSide(c.rightWidth);
        gfx::GraphicsPath path;
        BuildSide(*style, path, CBorderRadiusDraw::kTop, 0, 0, 100, 50);
        // The left side is drawn, so the top starts halfway round its corner, at 180 + 45 = 225.
        // At the right end it stops after 45 degrees if that side is drawn too, and otherwise
        // takes the full 90.
        ExpectSegments(SideOutline(*style, CBorderRadiusDraw::kTop).segments, {
            Arc(0, 0, 20, 20, 225, 45),
            Line(10, 0, 90, 0),
            Arc(80, 0, 20, 20, 270, c.topRightSweep),
        });
    }
}

TEST(BorderRadiusDraw, EachSideRunsClockwiseBetweenItsCorners)
{
    auto style = RoundedStyle(L"10px");  // no side drawn: every corner gives its whole quarter
    struct Case {
        int side;
        std::vector<CBorderSegment> segments;
    };
    // Each side starts with the arc of the corner it comes from. The left side, for one, runs from
    // (10, 50) round to (0, 40), up to (0, 10) and round to (10, 0).
    const Case cases[] = {
        {CBorderRadiusDraw::kLeft, {Arc(0, 30, 20, 20, 90, 90), Line(0, 40, 0, 10), Arc(0, 0, 20, 20, 180, 90)}},
        {CBorderRadiusDraw::kRight, {Arc(80, 0, 20, 20, 270, 90), Line(100, 10, 100, 40), Arc(80, 30, 20, 20, 0, 90)}},
        {CBorderRadiusDraw::kBottom, {Arc(80, 30, 20, 20, 0, 90), Line(90, 50, 10, 50), Arc(0, 30, 20, 20, 90, 90)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        gfx::GraphicsPath path;
        BuildSide(*style, path, c.side, 0, 0, 100, 50);
        ExpectSegments(SideOutline(*style, c.side).segments, c.segments);
    }
}

TEST(BorderRadiusDraw, SquareSideIsOneLineAndEmptyBoxesCountAsOnePixel)
{
    CStyleTable style;  // no radius part
    gfx::GraphicsPath path;
    // The width of 0 counts as 1, so the line ends at x 5 + 1 = 6.
    BuildSide(style, path, CBorderRadiusDraw::kTop, 5, 5, 0, 0);
    ExpectSegments(SideOutline(style, CBorderRadiusDraw::kTop).segments, {Line(5, 5, 6, 5)});

    gfx::GraphicsPath boxPath;
    // Without a radius BuildBox adds nothing to the path and stores no cache, while BuildSide
    // above still records its straight line.
    BuildBox(style, boxPath, 0, 0, 10, 10);
    EXPECT_TRUE(boxPath.IsEmpty());
    EXPECT_FALSE(style.boxCache);
}

TEST(BorderRadiusDraw, OutlineIsBuiltOncePerScale)
{
    auto style = RoundedStyle(L"10px");
    gfx::GraphicsPath first;
    BuildBox(*style, first, 0, 0, 100, 50);
    const CStyleDrawCache* built = style->boxCache.get();

    gfx::GraphicsPath again;
    BuildBox(*style, again, 0, 0, 100, 50);
    // The same address shows that the cache was kept, and the filled second path shows that a
    // cached outline is still copied to each new target.
    EXPECT_EQ(style->boxCache.get(), built);
    EXPECT_FALSE(again.IsEmpty());

    // Sides recorded at this scale survive; a new zoom drops every outline
    // and resolves the radii afresh.
    gfx::GraphicsPath side;
    BuildSide(*style, side, CBorderRadiusDraw::kTop, 0, 0, 100, 50);
    ASSERT_TRUE(style->sideCache);
    gfx::GraphicsPath zoomed;
    // At scale 2 the 10px radius becomes 20, so the arc's box is 40 wide.
    BuildBox(*style, zoomed, 0, 0, 200, 100, 2.0f);
    EXPECT_FLOAT_EQ(BoxCache(*style).scale, 2.0f);
    EXPECT_FALSE(style->sideCache);
    EXPECT_FLOAT_EQ(BoxCache(*style).box.segments[0].x2, 40);
}

// Pixels: a filled rounded box leaves the corner outside its radius alone.
TEST(BorderRadiusDraw, FilledBoxAndStrokedSideColourTheRightPixels)
{
    auto style = RoundedStyle(L"20px");
    style->border.top = DrawnSide(L"2px");
    gfx::Bitmap bitmap(100, 60, gfx::PixelFormat::Argb32);
    {
        gfx::Graphics graphics(bitmap);
        graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        gfx::GraphicsPath box;
        BuildBox(*style, box, 0, 0, 100, 60);
        graphics.FillPath(gfx::SolidBrush(gfx::Color(255, 0, 0, 255)), box);
    }
    // Pixel (1, 1) has its centre about 26 from the corner's centre (20, 20), beyond the radius of
    // 20. Pixel (10, 10) lies about 13 away and is filled.
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0u);
    EXPECT_EQ(bitmap.GetPixel(98, 58), 0u);
    EXPECT_EQ(bitmap.GetPixel(50, 30), 0xFF0000FFu);
    EXPECT_EQ(bitmap.GetPixel(50, 1), 0xFF0000FFu);
    EXPECT_EQ(bitmap.GetPixel(10, 10), 0xFF0000FFu);

    gfx::Bitmap stroke(100, 60, gfx::PixelFormat::Argb32);
    {
        gfx::Graphics graphics(stroke);
        graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
        gfx::GraphicsPath side;
        // The box is inset by 1 because the 2 px pen is centred on the outline: at y 1 it covers
        // rows 0 and 1 completely, so (50, 1) has the full colour without anti-aliasing.
        BuildSide(*style, side, CBorderRadiusDraw::kTop, 1, 1, 98, 58);
        graphics.DrawPath(gfx::Pen(gfx::Color(255, 255, 0, 0), 2), side);
    }
    EXPECT_EQ(stroke.GetPixel(50, 1), 0xFFFF0000u);
    EXPECT_EQ(stroke.GetPixel(0, 0), 0u);
    EXPECT_EQ(stroke.GetPixel(50, 30), 0u);
    EXPECT_EQ(stroke.GetPixel(50, 58), 0u);  // only the top side is drawn
}

}
