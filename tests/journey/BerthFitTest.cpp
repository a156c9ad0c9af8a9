// The right berth fits the screen at the sizes desktops commonly have: the
// property panes stacked in it end at the main window's bottom edge and
// scroll there instead of running off the screen, the last pane's rows come
// into view when the stack is scrolled to its end, and the font pane's first
// label shows whole. The berth is compared with goldens at the top and at
// the end of the stack.
#include "support/DesignerOnX.h"
#include "support/ScreenPicture.h"

namespace berth_fit_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

// Edges of text may differ by a little between font builds; the caret of a
// focused field blinks.
const tavrotest::PictureTolerance kBerthTolerance{16, 200};
// A pixel this dark or darker is ink of a label.
constexpr int kInk = 160;
// The stack's scroll bar lies within this many pixels of the berth's
// right edge; its thumb is taken this far below the bar's top.
constexpr int kBarReach = 12;
constexpr int kThumbGrip = 10;

struct ScreenSize {
    int width;
    int height;
};

std::string Name(const ScreenSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

gfx::Bitmap Cut(const gfx::Bitmap& picture, const UiNode& area)
{
    gfx::Bitmap part(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x)
            part.SetPixel(x, y, picture.GetPixel(area.left + x, area.top + y));
    return part;
}

int InkPixels(const gfx::Bitmap& picture, int left, int top, int right, int bottom)
{
    int ink = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.Width()); ++x) {
            const std::uint32_t p = picture.GetPixel(x, y);
            ink += int((p >> 16) & 0xFF) <= kInk && int((p >> 8) & 0xFF) <= kInk && int(p & 0xFF) <= kInk;
        }
    return ink;
}

class BerthFit : public tavrotest::DesignerOnX, public testing::WithParamInterface<ScreenSize> {
protected:
    BerthFit() : DesignerOnX(GetParam().width, GetParam().height) {}

    std::optional<UiNode> Host(const UiMap& map) { return map.FindClass("CUIElemeProperty"); }
};

TEST_P(BerthFit, ThePanesEndAtTheWindowsBottomAndScrollToTheirLastRow)
{
    Start();
    NewProjectWithPage("demo");
    const std::optional<UiNode> window = WaitForNode([](const UiNode& n) { return n.className == "CTAVROSoftDlg"; });
    ASSERT_TRUE(window) << MapText();
    const std::optional<UiNode> host = WaitForSteady([&](const UiMap& map) { return Host(map); });
    ASSERT_TRUE(host) << MapText();
    EXPECT_LE(window->bottom, GetParam().height);
    EXPECT_LE(host->bottom, window->bottom) << "the berth runs below the window";
    EXPECT_LE(host->right, window->right);

    const gfx::Bitmap top = Desk().CaptureSettled(std::chrono::seconds(5));
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "right-berth-" + Name(GetParam()) + "-top",
                                                kBerthTolerance, Cut(top, *host)));

    // The stack's scroll bar, at the berth's right edge, dragged to its end.
    const std::optional<UiNode> bar = WaitForNode([&](const UiNode& n) {
        return n.depth == 0 && n.className == "CUIScrollDialog" && n.left >= host->right - kBarReach
               && n.top <= host->top && n.bottom >= host->bottom;
    });
    ASSERT_TRUE(bar) << "the stack shows no scroll bar:\n" << MapText();
    Desk().Drag(bar->CentreX(), bar->top + kThumbGrip, bar->CentreX(), bar->bottom + kBarReach);
    const gfx::Bitmap end = Desk().CaptureSettled(std::chrono::seconds(5));
    const UiMap map = Map();
    const std::optional<UiNode> fontPane = map.FindClass("CUIFontProperty");
    ASSERT_TRUE(fontPane) << map.Text();
    std::optional<UiNode> lastRow;
    for (const UiNode& node : map.Descendants(*fontPane))
        if (!node.item && (!lastRow || node.bottom > lastRow->bottom))
            lastRow = node;
    ASSERT_TRUE(lastRow) << map.Text();
    EXPECT_LT(lastRow->bottom, host->bottom) << "the font pane's last row stays below the berth";
    EXPECT_LE(fontPane->bottom, window->bottom);
    const std::optional<UiNode> faceNow = map.FindClass("CUIFontText");
    ASSERT_TRUE(faceNow) << map.Text();
    // "字体" left of the face name, whole: its ink lies inside the row.
    const int labelRight = faceNow->left + faceNow->Width() / 4;
    EXPECT_GT(InkPixels(end, faceNow->left, faceNow->top, labelRight, faceNow->bottom), 20)
        << "the font pane's first label does not show";
    EXPECT_TRUE(tavrotest::PictureMatchesGolden("journey", "right-berth-" + Name(GetParam()) + "-end",
                                                kBerthTolerance, Cut(end, *host)));
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, BerthFit, testing::Values(ScreenSize{1600, 1000}, ScreenSize{1280, 800}),
                         [](const testing::TestParamInfo<ScreenSize>& info) { return Name(info.param); });

}
