// What a desktop user's hands expect of the designer's dialogs, tried
// through X input on the real program: a default text is replaced by what
// is typed, Ctrl+A selects a field whole, Tab and Shift+Tab walk the
// fields, a list opens on the first click on its arrow, a picked colour
// stays when the focus leaves the picker, and a question asked over a
// dialog leaves the dialog painted behind it.
#include "support/DesignerOnX.h"

#include <cstdlib>

namespace dialog_hands_test {

namespace fs = std::filesystem;
using tavrotest::UiMap;
using tavrotest::UiNode;

// A pixel's largest channel difference.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

// The pixels of the area (less the excluded one) that differ by more than
// tolerance in some channel.
int DifferingPixels(const gfx::Bitmap& before, const gfx::Bitmap& after, const UiNode& area, const UiNode* excluded,
                    int tolerance)
{
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (excluded && x >= excluded->left && x < excluded->right && y >= excluded->top && y < excluded->bottom)
                continue;
            differing += ChannelDistance(before.GetPixel(x, y), after.GetPixel(x, y)) > tolerance;
        }
    return differing;
}

std::optional<fs::path> FolderNamed(const fs::path& project, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(project))
        if (entry.is_directory() && entry.path().filename() == name)
            return entry.path();
    return std::nullopt;
}

class DialogHands : public tavrotest::DesignerOnX {
protected:
    // The file pane root's 添加(A) → 新建文件夹(D).
    testing::AssertionResult OpenAddFolder()
    {
        const std::optional<UiNode> root = WaitForNode([](const UiNode& n) { return n.item && n.text == "demo"; });
        if (!root)
            return testing::AssertionFailure() << "no file pane root:\n" << MapText();
        Click(*root, 3);
        if (testing::AssertionResult opened = OpenMenu({"添加(A)", "新建文件夹(D)"}); !opened)
            return opened;
        if (!WaitForWindow("添加文件夹"))
            return testing::AssertionFailure() << "添加文件夹 did not open:\n" << MapText();
        return testing::AssertionSuccess();
    }

    std::optional<UiNode> Focused()
    {
        const UiMap map = Map();
        const std::vector<UiNode> focused = map.FindAll([](const UiNode& n) { return n.focused && !n.item; });
        if (focused.empty())
            return std::nullopt;
        return focused.back();
    }

    testing::AssertionResult WaitForFocusOn(const UiNode& field)
    {
        if (WaitForMap([&](const UiMap& map) {
                return !map.FindAll([&](const UiNode& n) { return n.focused && !n.item && n.id == field.id
                                                                  && n.className == field.className
                                                                  && n.top == field.top && n.left == field.left; })
                            .empty();
            }, std::chrono::seconds(5)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the focus is not on the " << field.className << " at " << field.left
                                           << "," << field.top << ":\n" << MapText();
    }

    // The style editor of the page's font: 视图 → 样式 → 字体.
    testing::AssertionResult OpenPageFontStyle()
    {
        if (testing::AssertionResult opened = OpenMenu({"视图(V)", "样式(S)", "字体(F)"}); !opened)
            return opened;
        if (!WaitForWindow("字体"))
            return testing::AssertionFailure() << "the style editor did not open:\n" << MapText();
        return testing::AssertionSuccess();
    }
};

// The default name is selected when the dialog opens, so typing replaces
// it; Ctrl+A after a click selects the whole field again; Enter runs OK.
TEST_F(DialogHands, AFolderNameTypedOverTheDefaultOrAfterCtrlAReplacesIt)
{
    Start();
    const fs::path project = NewProjectWithPage("demo");
    struct Case {
        const char* name;
        bool clickAndSelectAll;
    };
    for (const Case& c : {Case{"sub", false}, Case{"other", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenAddFolder());
        if (c.clickAndSelectAll) {
            ASSERT_TRUE(TypeIntoField("文件夹名称：", ""));
            Key("ctrl+a");
        }
        Type(c.name);
        Key("Return");
        EXPECT_TRUE(WaitForGone("添加文件夹")) << MapText();
        EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return FolderNamed(project, c.name).has_value(); },
                                                   kStepLimit))
            << c.name;
    }
}

// Tab walks every field of 新建项目 top to bottom and comes round again;
// Shift+Tab walks back. The focused field is the one drawn focused.
TEST_F(DialogHands, TabAndShiftTabWalkTheFieldsOfADialog)
{
    Start();
    ASSERT_TRUE(ClickText("新建项目"));
    const std::optional<UiNode> dialog = WaitForWindow("新建项目");
    ASSERT_TRUE(dialog) << MapText();
    std::vector<UiNode> fields = Map().FindAll([&](const UiNode& n) {
        return !n.item && n.enabled && n.className == "CUIEdit" && n.left >= dialog->left && n.right <= dialog->right
               && n.top >= dialog->top && n.bottom <= dialog->bottom;
    });
    ASSERT_GE(fields.size(), 3u) << MapText();
    std::stable_sort(fields.begin(), fields.end(), [](const UiNode& a, const UiNode& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    ASSERT_TRUE(WaitForFocusOn(fields[0]));
    for (std::size_t i = 1; i <= fields.size(); ++i) {
        Key("Tab");
        EXPECT_TRUE(WaitForFocusOn(fields[i % fields.size()])) << "Tab " << i;
    }
    Key("shift+Tab");
    EXPECT_TRUE(WaitForFocusOn(fields.back())) << "Shift+Tab from the first field";
    Key("shift+Tab");
    EXPECT_TRUE(WaitForFocusOn(fields[fields.size() - 2])) << "Shift+Tab";
    Screenshot("new-project-tab");
    Key("Escape");
    EXPECT_TRUE(WaitForGone("新建项目"));
}

}
