// The program's Ctrl keys from a side pane's field: Ctrl+S saves the page
// while the focus is in the property pane's width field, and Ctrl+Z there
// undoes the field's own typing, not the page.
#include "support/CommandsOnX.h"
#include "support/TempDir.h"

namespace page_keys_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

// The property pane's width field.
constexpr int kWidthEdit = 12345;

bool IsWidthField(const UiNode& node)
{
    return !node.item && node.id == kWidthEdit && node.className == "CUIEdit";
}

std::string WidthText(const UiMap& map)
{
    const std::vector<UiNode> found = map.FindAll(IsWidthField);
    return found.empty() ? std::string("(none)") : found.front().text;
}

class PageKeys : public tavrotest::CommandsOnX {
protected:
    // The width field clicked: the focus is in the side pane.
    void FocusWidthField()
    {
        const std::optional<UiNode> field = WaitForNode(IsWidthField);
        ASSERT_TRUE(field) << MapText();
        Click(*field);
        ASSERT_TRUE(WaitForMap([](const UiMap& map) {
            const std::vector<UiNode> found = map.FindAll(IsWidthField);
            return !found.empty() && found.front().focused;
        })) << MapText();
    }
};

TEST_F(PageKeys, CtrlSInAPaneFieldSavesThePageAndCtrlZThereUndoesTheFieldsText)
{
    Start();
    const std::filesystem::path project = NewProject();
    AddPage(false);
    DrawBox();
    ASSERT_TRUE(WaitForMap(TabMarked)) << MapText();
    const std::filesystem::path page = project / "BIN" / "index.qel";
    const std::string savedBefore = tavrotest::ReadFileBytes(page);
    const std::string width = std::to_string(kBoxWidth) + "px";
    ASSERT_TRUE(WaitForMap([&](const UiMap& map) { return WidthText(map) == width; })) << MapText();

    FocusWidthField();
    Key("ctrl+s");
    EXPECT_TRUE(WaitForMap([](const UiMap& map) { return !TabMarked(map); })) << MapText();
    EXPECT_NE(tavrotest::ReadFileBytes(page), savedBefore) << "the page file did not change";

    const std::size_t rows = LayerRows().size();
    FocusWidthField();
    Key("ctrl+a");
    Type("333");
    ASSERT_TRUE(WaitForMap([&](const UiMap& map) { return WidthText(map) == "333"; })) << MapText();
    Key("ctrl+z");
    EXPECT_TRUE(WaitForMap([&](const UiMap& map) { return WidthText(map) == width; })) << MapText();
    // The drawn box, the page's last step, is still there.
    EXPECT_EQ(LayerRows().size(), rows);
    EXPECT_FALSE(WaitForMap(TabMarked, std::chrono::seconds(2))) << "the page changed:\n" << MapText();
}

}
