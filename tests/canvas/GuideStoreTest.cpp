// The canvas hands its guides to the page file in whole page units,
// truncated toward zero, and takes read guides back in list order.
#include "canvas/CPageAuxiliaryLines.h"

#include <gtest/gtest.h>

#include <memory>

// Shows the rounding at both ends of the band: left 10.7 becomes 10, right becomes 11 for a width
// of 1, and bottom 500.9 becomes 500, not 501.
TEST(GuideStore, GuidesGoToThePageFileTruncatedTowardZero)
{
    CPageAuxiliaryLines guides;
    auto guide = std::make_unique<CPageAuxiliaryLineDraw>();
    guide->x = 10.7f;
    guide->y = 0;
    guide->width = 1;
    guide->height = 500.9f;
    guide->SetOrientation(2);
    guides.GetLines().push_back(std::move(guide));
    const std::vector<CStoredGuide> stored = guides.GetStored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].band.left, 10);
    EXPECT_EQ(stored[0].band.top, 0);
    EXPECT_EQ(stored[0].band.right, 11);
    EXPECT_EQ(stored[0].band.bottom, 500);
    EXPECT_EQ(stored[0].orientation, 2);
}

// A stored guide is a band of edges plus an orientation and carries no name, so AddStored has to
// give each guide a distinct one. The round trip must keep edges: top 5 with bottom 6 comes back
// as bottom 6.
TEST(GuideStore, ReadGuidesComeBackInOrderUnderNamesOfTheirOwn)
{
    CPageAuxiliaryLines guides;
    guides.AddStored({{{0, 5, 800, 6}, 1}, {{40, 0, 41, 600}, 2}});
    ASSERT_EQ(guides.GetLines().size(), 2u);
    EXPECT_EQ(guides.GetLines()[1]->GetOrientation(), 2);
    EXPECT_EQ(guides.GetLines()[1]->x, 40.0f);
    EXPECT_NE(guides.GetLines()[0]->GetName(), guides.GetLines()[1]->GetName());
    const std::vector<CStoredGuide> stored = guides.GetStored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].band.bottom, 6);
    EXPECT_EQ(stored[1].band.left, 40);
}
