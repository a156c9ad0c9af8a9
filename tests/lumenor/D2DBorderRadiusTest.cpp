// The Direct2D form of the rounded-border outliner: recorded points, their
// replay into a geometry sink, and the cache in the style record.
#include "canvas/draw/CBorderOutlineCache.h"
#include "canvas/draw/CD2DBorderRadiusDraw.h"
#include "canvas/draw/CGDIBorderRadiusDraw.h"
#include "lumenor/ID2D1GeometrySink.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"
#include "platform/gfx/GraphicsPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace d2_d_border_radius_test {

// Records what an outline writes.
class RecordingSink : public ID2D1GeometrySink {
public:
    // For an arc, x and y are its end point; its start is the point of the step before. The radius
    // is 0 for every other kind.
    struct Step {
        char kind;  // 'B' begin, 'L' line, 'A' arc, 'E' end
        float x, y, radius;
    };

    // The sinks here are plain local objects, so the counts are constant and Release() never
    // deletes.
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    void SetFillMode(d2d::FillMode) override {}
    void BeginFigure(d2d::PointF start, d2d::FigureBegin begin) override
    {
        filled = begin == d2d::FigureBegin::Filled;
        steps.push_back({'B', start.x, start.y, 0});
    }
    void AddLine(d2d::PointF p) override { steps.push_back({'L', p.x, p.y, 0}); }
    void AddArc(const d2d::ArcSegment& arc) override
    {
        // Only the end point and one radius are recorded, so what a Step cannot hold is checked
        // here: clockwise, the short way round, and circular.
        EXPECT_EQ(arc.sweepDirection, d2d::SweepDirection::Clockwise);
        EXPECT_EQ(arc.arcSize, d2d::ArcSize::Small);
        EXPECT_EQ(arc.size.width, arc.size.height);
        steps.push_back({'A', arc.point.x, arc.point.y, arc.size.width});
    }
    void EndFigure(d2d::FigureEnd) override { steps.push_back({'E', 0, 0, 0}); }
    bool Close() override { return true; }

    std::vector<Step> steps;
    bool filled = false;
};

// Gives all four corners the same radius. The caller must keep the style alive over several builds
// to see caching, since the outline cache is held in its boxCache.
std::unique_ptr<CStyleTable> RoundedStyle(const wchar_t* all)
{
    auto style = std::make_unique<CStyleTable>();
    style->radius = std::make_unique<CRadiusStyle>();
    style->radius->topLeft = style->radius->topRight = style->radius->bottomRight = style->radius->bottomLeft =
        ParseUnitValue(all);
    return style;
}

// The line is solid and opaque whatever the width, so a side made with "0px" counts as not drawn
// through its width alone.
CBorderSide DrawnSide(const wchar_t* width)
{
    CBorderSide side;
    side.width = ParseUnitValue(width);
    side.style = BorderLine::Solid;
    side.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    return side;
}

void ExpectSteps(const std::vector<RecordingSink::Step>& actual, const std::vector<RecordingSink::Step>& expected)
{
    // A fatal check, as the loop indexes both lists by the expected length.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_NEAR(actual[i].x, expected[i].x, 0.01);
        EXPECT_NEAR(actual[i].y, expected[i].y, 0.01);
        EXPECT_NEAR(actual[i].radius, expected[i].radius, 0.01);
    }
}

// The outliner is made afresh for each call, so anything a second call reuses can only have come
// from the style.
RecordingSink BuildBox(CStyleTable* style, float scale, float x, float y, float w, float h, float offsetX = 0,
                       float offsetY = 0)
{
    RecordingSink sink;
    CD2DBorderRadiusDraw outliner(style, scale);
    outliner.SetOffsets(offsetX, offsetY);
    outliner.SetTarget(&sink);
    outliner.BuildBox(x, y, w, h);
    return sink;
}

RecordingSink BuildSide(CStyleTable* style, int side, float x, float y, float w, float h)
{
    RecordingSink sink;
    CD2DBorderRadiusDraw outliner(style, 1.0f);
    outliner.SetTarget(&sink);
    outliner.BuildSide(side, x, y, w, h);
    return sink;
}

// The figure begins where its last arc ends, at (0, 50 - 10) = (0, 40), then runs clockwise
// through a line and an arc for each corner. No 'E' is expected: the outliner leaves ending the
// figure to its caller.
TEST(D2DBorderRadius, ClosedBoxStartsAtItsLastPointWithCircularCornerArcs)
{
    auto style = RoundedStyle(L"10px");
    RecordingSink sink = BuildBox(style.get(), 1.0f, 0, 0, 100, 50);
    EXPECT_TRUE(sink.filled);
    ExpectSteps(sink.steps, {{'B', 0, 40, 0},
                             {'L', 0, 10, 0}, {'A', 10, 0, 10},
                             {'L', 90, 0, 0}, {'A', 100, 10, 10},
                             {'L', 100, 40, 0}, {'A', 90, 50, 10},
                             {'L', 10, 50, 0}, {'A', 0, 40, 10}});
}

TEST(D2DBorderRadius, PointsAreKeptRelativeToTheOffsets)
{
    auto style = RoundedStyle(L"10px");
    // This first build fills the style's cache at offsets (5, 5); its own output is not looked at.
    BuildBox(style.get(), 1.0f, 5, 5, 100, 50, 5, 5);
    RecordingSink moved;
    CD2DBorderRadiusDraw outliner(style.get(), 1.0f);
    outliner.SetOffsets(25, 35);
    outliner.SetTarget(&moved);
    outliner.BuildBox(25, 35, 100, 50);
    ASSERT_FALSE(moved.steps.empty());
    // The start point (5, 45) is kept as (0, 40) relative to the first offsets, so replaying it at
    // (25, 35) gives (25, 75). Kept as absolute points, it would still come out at (5, 45).
    EXPECT_FLOAT_EQ(moved.steps[0].x, 25);
    EXPECT_FLOAT_EQ(moved.steps[0].y, 75);
}

TEST(D2DBorderRadius, SidesTakeTheirShareOfTheCornerArcs)
{
    // The corner circle's centre is (20, 20), and its point at 45 degrees is 20 - 14.14 = 5.86
    // from both edges. That is where two drawn neighbours share the arc.
    const float c = 20 - 20 * 0.70710678f;  // 45 degrees on a circle of radius 20
    struct Case {
        const char* name;
        const wchar_t* rightWidth;
        std::vector<RecordingSink::Step> steps;
    };
    // The left side is drawn in both cases, so the top side starts halfway round its corner. On
    // the right it stops at (94.14, 5.86) when that side is drawn, but runs the full quarter to
    // (100, 20) when its width is 0, since nobody else would draw the rest.
    const std::vector<Case> cases = {
        {"both neighbours drawn", L"1px",
         {{'B', c, c, 0}, {'L', c, c, 0}, {'A', 20, 0, 20}, {'L', 20, 0, 0}, {'L', 80, 0, 0}, {'A', 100 - c, c, 20}}},
        {"right side of width 0", L"0px",
         {{'B', c, c, 0}, {'L', c, c, 0}, {'A', 20, 0, 20}, {'L', 20, 0, 0}, {'L', 80, 0, 0}, {'A', 100, 20, 20}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto style = RoundedStyle(L"20px");
        style->border.left = DrawnSide(L"1px");
        style->border.right = DrawnSide(k.rightWidth);
        RecordingSink sink = BuildSide(style.get(), CBorderRadiusDraw::kTop, 0, 0, 100, 50);
        // A side is an open line to be stroked, so its figure begins hollow, unlike the box.
        EXPECT_FALSE(sink.filled);
        ExpectSteps(sink.steps, k.steps);
    }
}

// The left side runs upwards, from (10, 10 + 50) to (10, 10), in the same clockwise sense as the
// box. With radius 0 no arcs are written.
TEST(D2DBorderRadius, ASideWithTwoSharpCornersIsOneLine)
{
    auto style = RoundedStyle(L"0px");
    RecordingSink sink = BuildSide(style.get(), CBorderRadiusDraw::kLeft, 10, 10, 100, 50);
    ExpectSteps(sink.steps, {{'B', 10, 60, 0}, {'L', 10, 60, 0}, {'L', 10, 10, 0}});
}

TEST(D2DBorderRadius, OutlineIsBuiltOncePerScaleAndRebuiltAfterZoomOrGdiplus)
{
    auto style = RoundedStyle(L"10px");
    BuildBox(style.get(), 1.0f, 0, 0, 100, 50);
    // The cast gives null when the style holds no cache or one of another type, so the pointer is
    // checked before use.
    auto* first = dynamic_cast<CBorderOutlineCache*>(style->boxCache.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, CBorderOutlineCache::kDirect2D);

    RecordingSink again = BuildBox(style.get(), 1.0f, 0, 0, 100, 50);
    // The same object shows that nothing was rebuilt, and the nine steps (one begin, four lines,
    // four arcs) show that the replay is complete.
    EXPECT_EQ(style->boxCache.get(), first);
    EXPECT_EQ(again.steps.size(), 9u);

    BuildBox(style.get(), 2.0f, 0, 0, 100, 50);
    // The pointer is fetched again after each build, because a rebuild may replace the cache
    // object and leave the earlier pointer dangling.
    auto* zoomed = dynamic_cast<CBorderOutlineCache*>(style->boxCache.get());
    ASSERT_NE(zoomed, nullptr);
    EXPECT_EQ(zoomed->scale, 2.0f);
    EXPECT_TRUE(zoomed->box.segments.empty());
    // Two points for each corner, where its arc starts and ends; the figure's begin reuses the
    // last of them.
    EXPECT_EQ(zoomed->box.points.size(), 8u);

    gfx::GraphicsPath path;
    // The scale stays at 2, so only the change of back-end can force this rebuild and the one
    // after it.
    CGDIBorderRadiusDraw gdiplus(style.get(), 2.0f);
    gdiplus.SetTarget(&path);
    gdiplus.BuildBox(0, 0, 100, 50);
    EXPECT_EQ(dynamic_cast<CBorderOutlineCache*>(style->boxCache.get())->kind, CBorderOutlineCache::kGdiplus);

    BuildBox(style.get(), 2.0f, 0, 0, 100, 50);
    auto* rebuilt = dynamic_cast<CBorderOutlineCache*>(style->boxCache.get());
    EXPECT_EQ(rebuilt->kind, CBorderOutlineCache::kDirect2D);
    EXPECT_EQ(rebuilt->box.points.size(), 8u);
}

}
