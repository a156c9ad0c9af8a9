// The keyboard side of the shared row-of-buttons behaviour: the focus lands
// on the selected item (else the first enabled one), Left and Right skip
// disabled items and stop at the ends, Enter clicks at once and Space on its
// release.
#include "uikit/controls/CItemPress.h"

#include "platform/os/TestHarness.h"
#include "platform/os/WinConstants.h"

#include <gtest/gtest.h>

#include <vector>

namespace item_press_keys_test {

// Items 0 and 3 enabled, 1 and 2 not, 4 enabled.
const std::vector<bool> kEnabled{true, false, false, true, true};

struct Case {
    const char* name;
    int start;
    std::vector<int> keys;
    int clicked;
};

class ItemPressKeys : public testing::TestWithParam<Case> {};

TEST_P(ItemPressKeys, TheFocusedItemIsClicked)
{
    os::TestHarness harness;
    CItemPress press;
    press.PlaceFocus(kEnabled, GetParam().start);
    int clicked = -1;
    for (int vk : GetParam().keys) {
        const CItemPress::KeyOutcome down = press.KeyDown(vk, kEnabled, GetParam().start);
        const CItemPress::KeyOutcome up = press.KeyUp(vk);
        if (down.clicked >= 0)
            clicked = down.clicked;
        if (up.clicked >= 0)
            clicked = up.clicked;
    }
    EXPECT_EQ(clicked, GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ItemPressKeys,
    testing::Values(Case{"EnterOnTheSelectedItem", 3, {os::VK_RETURN}, 3},
                    Case{"SpaceOnTheFirstEnabledWithoutASelection", -1, {os::VK_SPACE}, 0},
                    Case{"RightSkipsTheDisabled", 0, {os::VK_RIGHT, os::VK_RETURN}, 3},
                    Case{"LeftSkipsTheDisabled", 3, {os::VK_LEFT, os::VK_SPACE}, 0},
                    Case{"RightStopsAtTheEnd", 3, {os::VK_RIGHT, os::VK_RIGHT, os::VK_RIGHT, os::VK_RETURN}, 4},
                    Case{"ADisabledSelectionFallsToTheFirstEnabled", 2, {os::VK_RETURN}, 0},
                    Case{"OtherKeysClickNothing", 0, {os::VK_DOWN}, -1}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}
