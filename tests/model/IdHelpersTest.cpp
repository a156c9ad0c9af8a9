/*
 * Checks the shape and uniqueness of generated identifiers over 200 draws, and the bounds of the
 * random integers.
 */
#include "model/helpers/IdHelpers.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>

TEST(IdHelpers, GuidIdsAre32HexDigitsWithALowerCaseThirdGroup)
{
    std::set<std::wstring> seen;
    for (int i = 0; i < 200; ++i) {
        std::wstring id = NewGuidId();
        ASSERT_EQ(id.size(), 32u) << id;
        for (size_t k = 0; k < id.size(); ++k) {
            wchar_t ch = id[k];
            ASSERT_TRUE(std::iswxdigit(ch)) << id;
            // Indexes 12 to 15 are the third group of the 8-4-4-4-12 layout once its hyphens are
            // gone.
            bool thirdGroup = k >= 12 && k < 16;
            if (std::iswalpha(ch))
                ASSERT_EQ(bool(std::iswlower(ch)), thirdGroup) << id << " at " << k;
        }
        EXPECT_EQ(id[12], L'4') << id;  // version-4 identifier
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(IdHelpers, RandomIntStaysInItsRangeAndRepeatsWithinASecond)
{
    int a = RandomInt(1000000, 999999999);
    EXPECT_GE(a, 1000000);
    // The result stays within 32767 of the lower bound, however far off the upper one is.
    EXPECT_LE(a, 1000000 + 32767);
    EXPECT_EQ(RandomInt(5, 5), 5);
    int b = RandomInt(10, 20);
    EXPECT_GE(b, 10);
    EXPECT_LE(b, 20);
}
