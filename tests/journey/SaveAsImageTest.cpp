// 文件 → 保存为图片 through its dialog: the picture shows the dashed design
// outline of a border-less box exactly when 默认边框 says 是, and with 最大宽高
// the picture, cut to the page's content, still holds the outline's bottom
// and right lines.
#include "support/CommandsOnX.h"
#include "support/TempDir.h"

#include "platform/gfx/ImageFile.h"

#include <cstdlib>
#include <filesystem>

namespace save_as_image_test {

using tavrotest::UiMap;
using tavrotest::UiNode;

const char kCaption[] = "保存图片";
// The 默认边框 selector.
constexpr int kBorderSelector = 12342;
// The design outline's colour (the settings' default-border colour); a
// dashed line's pixels may be blended with the white page by this much.
constexpr int kOutlineRed = 18;
constexpr int kOutlineGreen = 150;
constexpr int kOutlineBlue = 219;
constexpr int kBlend = 40;

bool IsOutline(std::uint32_t argb)
{
    const int red = int((argb >> 16) & 0xFF);
    const int green = int((argb >> 8) & 0xFF);
    const int blue = int(argb & 0xFF);
    return std::abs(red - kOutlineRed) <= kBlend && std::abs(green - kOutlineGreen) <= kBlend &&
           std::abs(blue - kOutlineBlue) <= kBlend;
}

int OutlinePixelsInRow(const gfx::Bitmap& picture, int y)
{
    int count = 0;
    for (int x = 0; x < picture.Width(); ++x)
        count += IsOutline(picture.GetPixel(x, y)) ? 1 : 0;
    return count;
}

int OutlinePixelsInColumn(const gfx::Bitmap& picture, int x)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        count += IsOutline(picture.GetPixel(x, y)) ? 1 : 0;
    return count;
}

int OutlinePixels(const gfx::Bitmap& picture)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        count += OutlinePixelsInRow(picture, y);
    return count;
}

class SaveAsImage : public tavrotest::CommandsOnX {
protected:
    // The dialog run once: 默认边框 as asked, the file name and the folder
    // typed, OK and the question confirmed. The picture written.
    gfx::Bitmap Export(const std::string& border, const std::string& name)
    {
        if (!OpenMenu({"文件(F)", "保存为图片(S)"}))
            return {};
        const std::optional<UiNode> dialog = WaitForWindow(kCaption);
        EXPECT_TRUE(dialog) << MapText();
        if (!dialog)
            return {};
        std::optional<UiNode> choice;
        WaitForMap([&](const UiMap& map) {
            for (const UiNode& item : map.FindAll([&](const UiNode& n) { return n.item && n.text == border; }))
                if (const std::optional<UiNode> owner = map.Parent(item); owner && owner->id == kBorderSelector)
                    choice = item;
            return choice.has_value();
        });
        EXPECT_TRUE(choice) << MapText();
        if (!choice)
            return {};
        Click(*choice);
        Retype("文件名称：", name);
        Retype("文件路径：", folder_.Path().string());
        EXPECT_TRUE(ClickItemIn(kCaption, "确定"));
        const std::optional<UiNode> question = WaitForWindow("提示");
        EXPECT_TRUE(question) << MapText();
        if (!question)
            return {};
        EXPECT_TRUE(ClickItemIn("提示", "确定"));
        EXPECT_TRUE(WaitForGone(kCaption));
        const std::filesystem::path file = folder_ / (name + ".png");
        EXPECT_TRUE(tavrotest::XDesktop::WaitUntil([&] { return std::filesystem::exists(file); }, kStepLimit));
        return gfx::ImageFile::Load(file);
    }

    tavrotest::TempDir folder_;
};

TEST_F(SaveAsImage, TheDefaultBorderChoiceDecidesTheOutlineAndTheContentPictureHoldsItsBottomLine)
{
    Start();
    NewProject();
    AddPage(false);
    DrawBox();

    const gfx::Bitmap without = Export("否", "without");
    ASSERT_TRUE(without.IsValid());
    EXPECT_EQ(OutlinePixels(without), 0) << "默认边框 否 drew the design outline";

    const gfx::Bitmap with = Export("是", "with");
    ASSERT_TRUE(with.IsValid());
    EXPECT_GT(OutlinePixels(with), kBoxWidth) << "默认边框 是 drew no design outline";
    // 最大宽高 (on by default) cuts the picture at the box, whose outline
    // covers the picture's last row and column.
    EXPECT_GT(OutlinePixelsInRow(with, with.Height() - 1), kBoxWidth / 4) << "the bottom line is cut off";
    EXPECT_GT(OutlinePixelsInColumn(with, with.Width() - 1), kBoxHeight / 4) << "the right line is cut off";
}

}
