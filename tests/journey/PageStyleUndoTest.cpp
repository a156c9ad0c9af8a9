// A change of the page's own background, made through 视图 → 样式 → 背景,
// is undone by Ctrl+Z and redone by Ctrl+Y while a box is selected: the
// canvas shows exactly the picture it showed before the change, then the
// one after it.
#include "support/CommandsOnX.h"
#include "support/ScreenPicture.h"

#include <chrono>

namespace page_style_undo_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

// The background tab's colour button and the picker's hexadecimal field.
constexpr int kBackgroundColour = 1570;
constexpr int kHexField = 18975;
// A point of the tool bar that reacts to nothing: the pointer rests there
// while the canvas is pictured, so that no hover shows.
constexpr int kRestX = 500;
constexpr int kRestY = 15;
constexpr auto kRepaintLimit = std::chrono::seconds(10);

// A point of the canvas away from the drawn box.
constexpr int kFreeX = 450;
constexpr int kFreeY = 330;
// The property pane's width field, enabled while an element is selected.
constexpr int kWidthEdit = 12345;

bool IsWidthField(const UiNode& node)
{
    return !node.item && node.id == kWidthEdit && node.className == "CUIEdit";
}

bool IsHexField(const UiNode& node)
{
    return !node.item && node.id == kHexField && node.className == "CUIEdit";
}

// The pixels in which two pictures of the same size differ.
int DifferingPixels(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            count += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return count;
}

class PageStyleUndo : public tavrotest::CommandsOnX {
protected:
    // The canvas's part of the screen once it stopped changing.
    gfx::Bitmap CanvasPicture()
    {
        Desk().MoveTo(kRestX, kRestY);
        const gfx::Bitmap screen = Desk().CaptureSettled();
        gfx::Bitmap part(canvas_.Width(), canvas_.Height());
        for (int y = 0; y < canvas_.Height(); ++y)
            for (int x = 0; x < canvas_.Width(); ++x)
                part.SetPixel(x, y, screen.GetPixel(canvas_.left + x, canvas_.top + y));
        return part;
    }

    // After a key: the canvas once it shows the expected picture, else as it
    // is when the time a user would wait has passed.
    gfx::Bitmap CanvasBecomes(const gfx::Bitmap& expected)
    {
        gfx::Bitmap shown = CanvasPicture();
        const auto until = std::chrono::steady_clock::now() + kRepaintLimit;
        while (DifferingPixels(shown, expected) != 0 && std::chrono::steady_clock::now() < until)
            shown = CanvasPicture();
        return shown;
    }

    // 视图 → 样式 → 背景: the colour typed into the picker, then OK.
    void SetPageBackground(const std::string& hex)
    {
        ASSERT_TRUE(OpenMenu({"视图(V)", "样式(S)", "背景(G)"}));
        const std::optional<UiNode> dialog = WaitForWindow("背景样式");
        ASSERT_TRUE(dialog) << MapText();
        const std::optional<UiNode> colour = WaitForNode([](const UiNode& n) { return n.id == kBackgroundColour; });
        ASSERT_TRUE(colour) << MapText();
        Click(*colour);
        const std::optional<UiNode> field = WaitForNode(IsHexField);
        ASSERT_TRUE(field) << MapText();
        Click(*field);
        Key("ctrl+a");
        Type(hex);
        Key("Return");
        // A click on the dialog's caption closes the picker.
        Desk().Click(dialog->left + 100, dialog->top + 15);
        ASSERT_TRUE(WaitForMap([](const UiMap& map) { return !map.FindClass("CUIColorSelector"); })) << MapText();
        ASSERT_TRUE(ClickItemIn("背景样式", "确定"));
        // "确定要保存事件源 "onload" 中的 背景样式 ?"
        ASSERT_TRUE(WaitForWindow("提示")) << MapText();
        ASSERT_TRUE(ClickItemIn("提示", "确定"));
        ASSERT_TRUE(WaitForGone("背景样式"));
    }

    UiNode canvas_;
};

TEST_F(PageStyleUndo, UndoAndRedoOfThePageBackgroundRepaintTheCanvasWhileABoxIsSelected)
{
    Start();
    NewProject();
    AddPage(false);
    DrawBox();
    const std::optional<UiNode> canvas = WaitForCanvas();
    ASSERT_TRUE(canvas) << MapText();
    canvas_ = *canvas;
    const gfx::Bitmap before = CanvasPicture();
    tavrotest::SavePicture("journey", "page-style-undo-before", before);

    // With nothing selected the menu's style is the page's.
    Desk().Click(canvas_.left + kFreeX, canvas_.top + kFreeY);
    ASSERT_TRUE(WaitForMap([](const UiMap& map) {
        const std::vector<UiNode> width = map.FindAll(IsWidthField);
        return !width.empty() && !width.front().enabled;
    })) << MapText();
    SetPageBackground("#20A040");
    // The box selected again, as the user leaves it before pressing the keys.
    Desk().Click(LastBoxX(), LastBoxY());
    const gfx::Bitmap after = CanvasPicture();
    tavrotest::SavePicture("journey", "page-style-undo-after", after);
    ASSERT_GT(DifferingPixels(before, after), canvas_.Width() * canvas_.Height() / 8)
        << "the new background did not show";

    Key("ctrl+z");
    const gfx::Bitmap undone = CanvasBecomes(before);
    tavrotest::SavePicture("journey", "page-style-undo-undone", undone);
    EXPECT_EQ(DifferingPixels(undone, before), 0) << "Ctrl+Z";
    Key("ctrl+y");
    const gfx::Bitmap redone = CanvasBecomes(after);
    tavrotest::SavePicture("journey", "page-style-undo-redone", redone);
    EXPECT_EQ(DifferingPixels(redone, after), 0) << "Ctrl+Y";
}

}
