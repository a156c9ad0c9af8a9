/*
 * Checks that tool box, pane and berth records and recent colours survive being written to a
 * profile file and read back, and how loading treats incomplete or extreme values. Tests fill the
 * profile either through SaveAll or key by key, then call Reloaded, which saves the file and loads
 * it into fresh objects. Getters called with true give a record to fill in; called with false they
 * return null when there is none, which is how a rejected section shows.
 */
#include "platform/os/ProfileStore.h"
#include "support/TempDir.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <gtest/gtest.h>

namespace layout_settings_test {

constexpr os::SIZE kWorkArea{1600, 860};

class LayoutSettingsTest : public testing::Test {
protected:
    tavrotest::TempDir dir_;
    // Declared after the folder because its path is built from it, and members are initialised in
    // order of declaration.
    os::ProfileStore profile_{dir_ / "profile.ini"};

    // Goes through the file with a second store, so values that exist only in memory cannot make a
    // test pass. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    CUILayoutSettings Reloaded()
    {
        EXPECT_TRUE(profile_.Save());
        os::ProfileStore again(profile_.File());
        EXPECT_TRUE(again.Load());
        CUILayoutSettings loaded;
        loaded.LoadAll(again, kWorkArea);
        return loaded;
    }
};

TEST_F(LayoutSettingsTest, SavedRecordsLoadEqual)
{
    CUILayoutSettings saved;
    *saved.GetToolRecord(true) = {1, 0, 12, 34};
    CUILayoutSettings::PaneRecord* pane = saved.GetPaneRecord(L"FontProperty", true);
    pane->Type = 3;
    pane->rect = {100, 120, 400, 520};
    pane->C = 1;
    pane->W = 300;
    pane->H = 400;
    pane->HC = 1;
    pane->HH = 380;
    *saved.GetBerthRecord(2, true) = {0, 250, 600, 260, 610, 255, 605, 2};
    saved.AddRecentColor(CColorRGBA::FromRGBA(255, 0, 0, 255));
    saved.AddRecentColor(CColorRGBA::FromRGBA(1, 2, 3, 4));
    saved.SaveAll(profile_);

    // Red was added first, so the later colour pushed it from K0 to K1. The number is 0xFF0000FF,
    // with alpha in the highest byte and red in the lowest; held in a signed 32 bit integer it
    // would come out negative.
    EXPECT_EQ(profile_.GetString(L"Settings\\Color", L"K1"), L"4278190335");  // opaque red, never negative
    CUILayoutSettings loaded = Reloaded();
    const auto* tool = loaded.GetToolRecord(false);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(std::tie(tool->Type, tool->Hide, tool->PX, tool->PY), std::make_tuple(1, 0, 12, 34));
    const auto* loadedPane = loaded.GetPaneRecord(L"FontProperty", false);
    ASSERT_NE(loadedPane, nullptr);
    EXPECT_EQ(loadedPane->rect, pane->rect);
    EXPECT_EQ(std::tie(loadedPane->Type, loadedPane->C, loadedPane->W, loadedPane->H, loadedPane->HC, loadedPane->HH),
              std::make_tuple(3, 1, 300, 400, 1, 380));
    EXPECT_EQ(loadedPane->name, L"FontProperty");
    const auto* berth = loaded.GetBerthRecord(2, false);
    ASSERT_NE(berth, nullptr);
    EXPECT_EQ(std::tie(berth->Close, berth->CX1, berth->CY1, berth->CX2, berth->CY2, berth->CX, berth->CY),
              std::make_tuple(0, 250, 600, 260, 610, 255, 605));
    ASSERT_EQ(loaded.recentColours.size(), 2u);
    EXPECT_TRUE(loaded.recentColours[1].Equals(CColorRGBA::FromRGBA(255, 0, 0, 255)));
    EXPECT_TRUE(loaded.recentColours[0].Equals(CColorRGBA::FromRGBA(1, 2, 3, 4)));
}

TEST_F(LayoutSettingsTest, PartialSectionsGiveNoRecord)
{
    // Tool box without PY; a pane with Type and C but neither L nor R; a
    // berth with a negative size; a pane without HC and HH.
    for (auto [key, value] : {std::pair{L"Hide", 0}, {L"Type", 1}, {L"PX", 5}})
        profile_.WriteInt(L"Settings\\Tools", key, value);
    for (auto [key, value] : {std::pair{L"Type", 0}, {L"C", 0}, {L"T", 5}, {L"B", 50}, {L"W", 100}, {L"H", 100}})
        profile_.WriteInt(L"Settings\\LayProperty", key, value);
    for (auto [key, value] : {std::pair{L"Type", 0}, {L"Close", 0}, {L"CX1", 10}, {L"CY1", 10}, {L"CX2", -3},
                              {L"CY2", 10}, {L"CX", 10}, {L"CY", 10}})
        profile_.WriteInt(L"Settings\\Berth0", key, value);
    for (auto [key, value] : {std::pair{L"Type", 1}, {L"C", 0}, {L"L", 10}, {L"T", 10}, {L"R", 210}, {L"B", 210},
                              {L"W", 200}, {L"H", 200}})
        profile_.WriteInt(L"Settings\\ObjectProperty", key, value);

    CUILayoutSettings loaded = Reloaded();
    EXPECT_EQ(loaded.GetToolRecord(false), nullptr);
    EXPECT_EQ(loaded.GetPaneRecord(L"LayProperty", false), nullptr);
    EXPECT_EQ(loaded.GetBerthRecord(0, false), nullptr);
    const auto* pane = loaded.GetPaneRecord(L"ObjectProperty", false);
    ASSERT_NE(pane, nullptr);
    // This section is the counterpart to the rejected ones: HC and HH may be missing and are then
    // read as 0.
    EXPECT_EQ(pane->HC, 0);
    EXPECT_EQ(pane->HH, 0);
    EXPECT_TRUE(loaded.recentColours.empty());
}

TEST_F(LayoutSettingsTest, ColoursReadUntilTheFirstMissingAndAtMost27)
{
    profile_.WriteInt(L"Settings\\Color", L"Count", 5);
    // The base is 0xFF000000, opaque black, so K0 to K2 have red 0, 1 and 2. Count promises five,
    // but reading ends at the missing K3 and gives three.
    for (int i = 0; i < 3; ++i)
        profile_.WriteString(L"Settings\\Color", L"K" + std::to_wstring(i), std::to_wstring(4278190080LL + i));
    EXPECT_EQ(Reloaded().recentColours.size(), 3u);

    profile_.WriteInt(L"Settings\\Color", L"Count", 100);
    for (int i = 0; i < 100; ++i)
        profile_.WriteString(L"Settings\\Color", L"K" + std::to_wstring(i), std::to_wstring(4278190080LL + i));
    // Here the keys do not run out, so the limit of 27 ends the reading. It is one more than the
    // 26 that AddRecentColor keeps.
    EXPECT_EQ(Reloaded().recentColours.size(), 27u);
}

TEST_F(LayoutSettingsTest, LoadedPanesAndBerthsStayOnTheWorkArea)
{
    for (auto [key, value] : {std::pair{L"Type", 3}, {L"C", 0}, {L"L", 3000}, {L"T", -500}, {L"R", 3300},
                              {L"B", -100}, {L"W", 99999}, {L"H", 2}})
        profile_.WriteInt(L"Settings\\FileProperty", key, value);
    for (auto [key, value] : {std::pair{L"Type", 1}, {L"Close", 0}, {L"CX1", 0}, {L"CY1", 50000}, {L"CX2", 300},
                              {L"CY2", 300}, {L"CX", 300}, {L"CY", 300}})
        profile_.WriteInt(L"Settings\\Berth1", key, value);

    CUILayoutSettings loaded = Reloaded();
    const auto* pane = loaded.GetPaneRecord(L"FileProperty", false);
    ASSERT_NE(pane, nullptr);
    // The pane is moved, not cut: it keeps its width of 300 and height of 400. Its right edge goes
    // from 3300 to 1600, which puts the left at 1300, and its top rises from -500 to 0.
    EXPECT_EQ(pane->rect, (os::RECT{1300, 0, 1600, 400}));
    // Sizes are limited at both ends: 99999 drops to the width of the work area, and the height of
    // 2 is raised to the minimum.
    EXPECT_EQ(pane->W, 1600);
    EXPECT_EQ(pane->H, CUILayoutSettings::kMinPaneSize);
    const auto* berth = loaded.GetBerthRecord(1, false);
    ASSERT_NE(berth, nullptr);
    // A zero size is raised to the minimum here, whereas the negative one in the partial sections
    // test costs the berth its record.
    EXPECT_EQ(berth->CX1, CUILayoutSettings::kMinBerthSize);
    EXPECT_EQ(berth->CY1, 860);
}

TEST_F(LayoutSettingsTest, SavingWithoutAToolRecordWritesNoToolSection)
{
    CUILayoutSettings settings;
    settings.SaveAll(profile_);
    // The default of -1 shows that the key is absent. The colour count differs: it is written as 0
    // even when there are no colours.
    EXPECT_EQ(profile_.GetInt(L"Settings\\Tools", L"Hide", -1), -1);
    EXPECT_EQ(profile_.GetInt(L"Settings\\Color", L"Count", -1), 0);
}

TEST_F(LayoutSettingsTest, RecentColoursMoveToTheFrontAndKeepAtMost26)
{
    CUILayoutSettings settings;
    // The red value marks the order of adding. After 30 colours the list runs from 29 down to 4,
    // and 0 to 3 have dropped out.
    for (int i = 0; i < 30; ++i)
        settings.AddRecentColor(CColorRGBA::FromRGBA(i, 0, 0, 255));
    EXPECT_EQ(settings.recentColours.size(), 26u);
    // Red 10 is still in the list, so adding it again must move it to the front. The size stays at
    // 26 and the count below finds it once.
    settings.AddRecentColor(CColorRGBA::FromRGBA(10, 0, 0, 255));
    EXPECT_EQ(settings.recentColours.size(), 26u);
    EXPECT_EQ(settings.recentColours[0].red, 10);
    EXPECT_EQ(std::count_if(settings.recentColours.begin(), settings.recentColours.end(),
                            [](const CColorRGBA& c) { return c.red == 10; }),
              1);
}

}
