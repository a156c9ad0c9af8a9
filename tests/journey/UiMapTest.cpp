// The screen map leads the tests to what the designer shows: a menu title
// found in the map opens its menu, the rows the map lists are the rows
// drawn (a greyed row is drawn grey, an enabled one dark), Escape closes
// the menu, and a dialog opened through a menu path shows its buttons
// where the map says.
#include "support/DesignerOnX.h"

#include <algorithm>

namespace ui_map_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

// The darkest channel sum in a menu row: its label is drawn black when the
// row is enabled, grey (164, 164, 164) when not.
int DarkestInRow(const gfx::Bitmap& screen, const UiNode& row)
{
    int darkest = 3 * 255;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x) {
            const std::uint32_t p = screen.GetPixel(x, y);
            darkest = std::min(darkest, int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF));
        }
    return darkest;
}

// Black text reaches well below the first; grey text stays about its grey.
constexpr int kDarkTextBelow = 3 * 100;
constexpr int kGreyTextFrom = 3 * 150;
constexpr int kGreyTextTo = 3 * 180;

class UiMapJourney : public tavrotest::DesignerOnX {};

TEST_F(UiMapJourney, TheFileMenuListsTheRowsItDrawsAndEscapeClosesIt)
{
    Start();
    NewProject();
    ASSERT_TRUE(ClickText("文件(F)"));
    const std::optional<UiMap> map = WaitForMap([](const UiMap& m) { return m.FindPath({"文件(F)", "退出(X)"}).has_value(); });
    ASSERT_TRUE(map) << MapText();
    const UiNode& menu = map->TopLevel(*map->FindPath({"文件(F)", "退出(X)"}));
    EXPECT_EQ(menu.className, "CUIMenu");
    // The menu opens below its title.
    const UiNode title = *map->FindText("文件(F)");
    EXPECT_EQ(menu.left, title.left);
    EXPECT_GE(menu.top, title.bottom);

    // Its own rows only, from 新建(N) to 退出(X): no sub-menu row shows
    // before its parent row is pointed at.
    const std::vector<UiNode> rows = map->Items(menu);
    ASSERT_GE(rows.size(), 2u) << MapText();
    EXPECT_EQ(rows.front().text, "新建(N)");
    EXPECT_EQ(rows.back().text, "退出(X)");
    EXPECT_FALSE(map->ItemText(menu, "新建文件(F)")) << MapText();
    const gfx::Bitmap screen = Desk().CaptureSettled();
    int greyed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UiNode& row = rows[i];
        EXPECT_TRUE(row.left >= menu.left && row.right <= menu.right && row.top >= menu.top
                    && row.bottom <= menu.bottom) << row.text;
        if (i > 0) {
            EXPECT_GE(row.top, rows[i - 1].bottom) << row.text;
        }
        const int darkest = DarkestInRow(screen, row);
        if (row.enabled) {
            EXPECT_LT(darkest, kDarkTextBelow) << row.text;
        } else {
            ++greyed;
            EXPECT_GE(darkest, kGreyTextFrom) << row.text;
            EXPECT_LE(darkest, kGreyTextTo) << row.text;
        }
    }
    // With no page open there is nothing to close or save.
    EXPECT_GT(greyed, 0);
    EXPECT_LT(greyed, int(rows.size()));
    Screenshot("file-menu");

    Key("Escape");
    EXPECT_TRUE(WaitForMap([](const UiMap& m) { return !m.FindClass("CUIMenu"); })) << MapText();
}

TEST_F(UiMapJourney, ADialogOpenedThroughAMenuPathShowsItsButtons)
{
    Start();
    NewProject();
    ASSERT_TRUE(OpenMenu({"文件(F)", "新建(N)", "新建项目(P)"}));
    const std::optional<UiNode> dialog = WaitForWindow("新建项目");
    ASSERT_TRUE(dialog) << MapText();
    EXPECT_TRUE(dialog->modal);
    const UiMap map = Map();
    const std::optional<UiNode> ok = map.ItemText(*dialog, "确定");
    const std::optional<UiNode> cancel = map.ItemText(*dialog, "取消");
    ASSERT_TRUE(ok && cancel) << MapText();
    // Both sit in the bar at the dialog's foot, OK left of Cancel.
    EXPECT_LE(ok->right, cancel->left);
    EXPECT_EQ(ok->top, cancel->top);
    EXPECT_GT(ok->top, dialog->bottom - 50);
    EXPECT_LE(cancel->right, dialog->right);
    Screenshot("new-project-dialog");

    Click(*cancel);
    EXPECT_TRUE(WaitForGone("新建项目"));
}

}
