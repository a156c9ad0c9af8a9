// The byte limit of the kept coverage: masks are kept until the next one
// would pass it, then the cache starts empty again, and a key kept again
// counts its new mask only.
#include "lumenor/ShapeKey.h"

#include <gtest/gtest.h>

namespace coverage_cache_test {

lumenor::CoverageMask MaskOf(int width, int height)
{
    lumenor::CoverageMask mask;
    mask.width = width;
    mask.height = height;
    mask.covers.assign(std::size_t(width * height), 255);
    return mask;
}

lumenor::ShapeKey KeyOf(double number)
{
    return {{0.0, number}};
}

TEST(CoverageCache, StartsEmptyAgainPastItsByteLimitAndCountsAReplacedMaskOnce)
{
    lumenor::ShapeCoverageCache cache(1000);
    cache.Keep(KeyOf(1), MaskOf(20, 20));
    cache.Keep(KeyOf(2), MaskOf(20, 20));
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 800u);
    cache.Keep(KeyOf(2), MaskOf(10, 10));
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Bytes(), 500u);
    ASSERT_NE(cache.Find(KeyOf(2)), nullptr);
    EXPECT_EQ(cache.Find(KeyOf(2))->width, 10);

    const lumenor::CoverageMask& kept = cache.Keep(KeyOf(3), MaskOf(30, 20));
    EXPECT_EQ(kept.width, 30);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), 600u);
    EXPECT_EQ(cache.Find(KeyOf(1)), nullptr);
    EXPECT_NE(cache.Find(KeyOf(3)), nullptr);
}

// Keys that differ only past the numbers the hash reads are still told
// apart.
TEST(CoverageCache, KeysDifferingLateAreDifferentShapes)
{
    lumenor::ShapeCoverageCache cache(1 << 20);
    lumenor::ShapeKey first;
    first.numbers.assign(lumenor::ShapeKey::kHashedNumbers + 10, 1.0);
    lumenor::ShapeKey second = first;
    second.numbers.back() = 2.0;
    cache.Keep(first, MaskOf(4, 4));
    EXPECT_EQ(cache.Find(second), nullptr);
    cache.Keep(second, MaskOf(8, 8));
    EXPECT_EQ(cache.Find(first)->width, 4);
    EXPECT_EQ(cache.Find(second)->width, 8);
}

}
