/*
 * Checks how a transform moves the four corners of a box and how an element keeps the result. The
 * first tests drive CElementRotation directly: it takes a transform and a box and builds an
 * outline of corner displacements, which MapOutlineToRect turns into corner positions and bounds
 * for hit tests. The later ones go through an element, where UpdateTransformCache resolves the
 * origin, stores a transform cache and builds the outline. A version number ties style, cache and
 * outline together, and an outline whose version does not match is dropped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementRotation.h"
#include "model/CTransformCache.h"
#include "model/helpers/OutlineGeometry.h"

namespace rotation_test {

constexpr float Tolerance = 0.01f;

// The box is always 100 by 50 at (0, 0), so a displacement in a test can be worked out by hand
// from the origin alone.
std::unique_ptr<CElemeOutline> Outline(const CTransformStyle& transform, float originX, float originY)
{
    CElementRotation rotation;
    rotation.SetTransform(&transform);
    rotation.SetBox(0.0f, 0.0f, 100.0f, 50.0f, originX, originY);
    return rotation.BuildOutline();
}

// Corners run top-left, top-right, bottom-right, bottom-left. A displacement is the new position
// minus the old one, and the tolerance absorbs the float error of sine and cosine.
void ExpectDisplacements(const CElemeOutline& outline, const std::array<CFloatPair, 4>& expected)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline.displacement[i].x, expected[i].x, Tolerance) << "corner " << i;
        EXPECT_NEAR(outline.displacement[i].y, expected[i].y, Tolerance) << "corner " << i;
    }
}

TEST(RotationTest, NoTransformGivesNoOutline)
{
    CElementRotation rotation;
    rotation.SetBox(0.0f, 0.0f, 100.0f, 50.0f, 50.0f, 25.0f);
    EXPECT_EQ(rotation.BuildOutline(), nullptr);

    CElemeBaseAttrModel element;
    element.SetRect(0, 0, 100, 50);
    // A style table without a transform must behave like no table: neither outline nor cache
    // appears.
    element.GetStyleTable(true);
    element.UpdateTransformCache();
    EXPECT_EQ(element.outline, nullptr);
    EXPECT_EQ(element.transformCache, nullptr);
}

TEST(RotationTest, QuarterTurnAboutTheCentre)
{
    CTransformStyle transform;
    transform.rotate = 90.0f;
    auto outline = Outline(transform, 50.0f, 25.0f);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->version, 0);
    // The box turns clockwise into a 50 x 100 box around the same centre.
    ExpectDisplacements(*outline, {{{75.0f, -25.0f}, {-25.0f, 75.0f}, {-75.0f, 25.0f}, {25.0f, -75.0f}}});

    transform.rotate = 0.0f;
    // A transform that turns by 0 still gives an outline, one with zero displacements, and not a
    // null pointer.
    ExpectDisplacements(*Outline(transform, 50.0f, 25.0f), {});
}

TEST(RotationTest, ScaleAboutTheTopLeft)
{
    CTransformStyle transform;
    transform.scale = std::make_unique<CFloatPair>(CFloatPair{2.0f, 2.0f});
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f),
        {{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {0.0f, 50.0f}}});

    *transform.scale = {2.0f, -1.0f};
    // The factor -1 counts as 1: the width doubles and the height stays. The case below shows the
    // same for 0.
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f),
        {{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, 0.0f}}});

    *transform.scale = {0.0f, 0.0f};
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f), {});
}

TEST(RotationTest, SkewAndTranslate)
{
    CTransformStyle transform;
    transform.skew = std::make_unique<CFloatPair>(CFloatPair{45.0f, 0.0f});
    // The tangent of 45 degrees is 1, so the bottom corners, 50 below the origin, shift right by
    // 50, and the top ones stay.
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f),
        {{{0.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}, {50.0f, 0.0f}}});

    *transform.skew = {-30.0f, -10.0f};
    // Negative skew angles leave the box where it is.
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f), {});

    transform.skew.reset();
    transform.translate = std::make_unique<CTranslateValue>();
    transform.translate->x.unit = UnitCode::Px;
    transform.translate->x.intPart = 10;
    transform.translate->y.unit = UnitCode::Px;
    transform.translate->y.intPart = 20;
    ExpectDisplacements(*Outline(transform, 0.0f, 0.0f),
        {{{10.0f, 20.0f}, {10.0f, 20.0f}, {10.0f, 20.0f}, {10.0f, 20.0f}}});
}

TEST(RotationTest, PointInsideTheBoxButOutsideTheRotatedOutline)
{
    CTransformStyle transform;
    transform.rotate = 45.0f;
    auto outline = Outline(transform, 50.0f, 25.0f);
    // The hit test works on corner positions, so the displacements have to be mapped to a
    // rectangle first.
    MapOutlineToRect(outline.get(), 0.0f, 0.0f, 100.0f, 50.0f, 1.0f);

    EXPECT_TRUE(PointInOutline(outline.get(), 50.0f, 25.0f));
    // Near the box's own top-right corner, which the turned outline cuts off.
    EXPECT_FALSE(PointInOutline(outline.get(), 95.0f, 5.0f));
    // Here the offset (-47, -22) turns back to about (-48.8, 17.7), within 50 by 25.
    EXPECT_TRUE(PointInOutline(outline.get(), 3.0f, 3.0f));
    // Outside the bounding box altogether.
    EXPECT_FALSE(PointInOutline(outline.get(), 500.0f, 25.0f));
    EXPECT_FALSE(PointInOutline(nullptr, 50.0f, 25.0f));
}

TEST(RotationTest, MapOutlineToRectScalesAndBounds)
{
    CTransformStyle transform;
    transform.rotate = 90.0f;
    auto outline = Outline(transform, 50.0f, 25.0f);
    MapOutlineToRect(outline.get(), 0.0f, 0.0f, 100.0f, 50.0f, 2.0f);
    // Each corner is moved first and scaled after: (0, 0) plus (75, -25), times 2, gives (150,
    // -50).
    const CFloatPair expected[4] = {{150.0f, -50.0f}, {150.0f, 150.0f}, {50.0f, 150.0f}, {50.0f, -50.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline->corner[i].x, expected[i].x, 0.1f) << i;
        EXPECT_NEAR(outline->corner[i].y, expected[i].y, 0.1f) << i;
    }
    // Bounds truncate each extreme to whole pixels.
    EXPECT_NEAR(outline->bounds.left, 50, 1);
    EXPECT_NEAR(outline->bounds.top, -50, 1);
    EXPECT_NEAR(outline->bounds.right, 150, 1);
    EXPECT_NEAR(outline->bounds.bottom, 150, 1);
}

// Holds an element with the same 100 by 50 box, placed at (10, 20) and turned by 90 degrees. No
// origin is set, so the centre applies by default.
class ElementOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        element.SetDrawObject(std::make_unique<CElementDraw>());
        element.GetDrawObject()->SetBounds(10, 20, 110, 70);
        auto transform = std::make_unique<CTransformStyle>();
        transform->rotate = 90.0f;
        element.GetStyleTable(true)->transform = std::move(transform);
    }

    // Refers to the transform in the style table, not to the copy in the cache. It must not be
    // used once the style's transform is reset.
    CTransformStyle& Transform() { return *element.GetStyleTable(false)->transform; }

    CElemeBaseAttrModel element;
};

TEST_F(ElementOutlineTest, UpdateResolvesTheOriginAndCachesTheTransform)
{
    element.UpdateTransformCache();
    ASSERT_NE(element.outline, nullptr);
    ASSERT_NE(element.transformCache, nullptr);
    // Every update raises the version, even when nothing changed, and stamps it on the outline.
    EXPECT_EQ(Transform().version, 1);
    EXPECT_EQ(element.outline->version, 1);
    EXPECT_EQ(element.transformCache->element, &element);
    EXPECT_EQ(element.transformCache->left, 10.0f);
    // The origin is relative to the box: half the width, not the page position 60.
    EXPECT_EQ(element.transformCache->originX, 50.0f);
    EXPECT_EQ(element.transformCache->originY, 25.0f);
    EXPECT_EQ(element.transformCache->transform.rotate, 90.0f);
    EXPECT_NEAR(element.outline->displacement[0].x, 75.0f, Tolerance);

    element.UpdateTransformCache();
    EXPECT_EQ(Transform().version, 2);
}

TEST_F(ElementOutlineTest, HitTestUsesTheMappedOutline)
{
    element.UpdateTransformCache();
    // With the outline gone, the hit test has to rebuild it from the cache.
    element.outline.reset();
    const CIntRect box = element.GetRect();
    // Inside the box at (12, 22) but outside the upright 50 x 100 outline.
    EXPECT_FALSE(element.HitTest(box, 12, 22, 12, 22));
    ASSERT_NE(element.outline, nullptr);
    EXPECT_TRUE(element.HitTest(box, 60, 45, 60, 45));
    // The turned outline is centred on (60, 45) and spans 35 to 85 across and -5 to 95 down, so a
    // point above the box's top edge of 20 still hits.
    EXPECT_TRUE(element.HitTest(box, 60, 0, 60, 0));
    EXPECT_NEAR(element.outline->bounds.top, -5, 1);
}

TEST_F(ElementOutlineTest, SharedCacheKeepsOrDropsTheOutlineByVersion)
{
    CElemeBaseAttrModel other;
    other.SetDrawObject(std::make_unique<CElementDraw>());
    element.UpdateTransformCache();

    other.outline = std::make_unique<CElemeOutline>();
    other.outline->version = element.transformCache->transform.version;
    other.SetTransformCache(element.transformCache);
    EXPECT_NE(other.outline, nullptr);
    EXPECT_EQ(other.transformCache, element.transformCache);

    // A version other than the cache's marks the outline as stale, so taking the cache drops it.
    other.outline->version = 99;
    other.SetTransformCache(element.transformCache);
    EXPECT_EQ(other.outline, nullptr);
    other.SetTransformCache(nullptr);
    EXPECT_EQ(other.transformCache, nullptr);
}

TEST_F(ElementOutlineTest, RefreshAndRemoval)
{
    element.UpdateTransformCache();
    element.GetDrawObject()->x = 40.0f;

    // Built from the cache, the box sits 30 to the right of where the
    // origin was resolved: its top-left corner (30, 0) turns about (50, 25)
    // to (75, 5).
    element.outline.reset();
    element.BuildOutlineFromCache();
    ASSERT_NE(element.outline, nullptr);
    EXPECT_NEAR(element.outline->displacement[0].x, 45.0f, Tolerance);
    EXPECT_NEAR(element.outline->displacement[0].y, 5.0f, Tolerance);

    element.RefreshTransformCache();
    // Version 2 shows that building from the cache did not raise the number; only the refresh did,
    // and it also took the new left edge.
    EXPECT_EQ(Transform().version, 2);
    EXPECT_EQ(element.transformCache->left, 40.0f);

    element.GetStyleTable(false)->transform.reset();
    element.RefreshTransformCache();
    EXPECT_EQ(element.outline, nullptr);
}

}
