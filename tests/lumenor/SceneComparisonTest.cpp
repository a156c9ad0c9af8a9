// One scene through the GDI+-shaped back-end (memory bitmap) and the
// Direct2D-shaped one (headless window): outside the text boxes at least
// 99 % of the pixels agree within 8 per channel, the text ink boxes within
// 2 pixels. Both pictures and their difference are saved under the build
// tree; the Direct2D picture is checked against its golden with the same
// tolerance (TAVRO_REBASELINE=1 rewrites it).
#include "LumenorFixture.h"

#include "canvas/draw/GDIDraw.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MemoryDC.h"
#include "support/DrawingScene.h"

#include <cstdlib>
#include <filesystem>

using tavrotest::DrawingScene;
using tavrotest::SceneBox;

namespace scene_comparison_test {

namespace fs = std::filesystem;

// The bound is inclusive, on a scale of 0 to 255: a distance of exactly 8 still agrees.
constexpr int kChannelTolerance = 8;
constexpr double kAgreeing = 0.99;
constexpr int kInkTolerance = 2;

// Without the variable the pictures go to "lumenor" under the working directory. The folder is
// created here because the saves come straight after; an existing one is no error.
fs::path OutputFolder()
{
    const char* build = std::getenv("TAVRO_TEST_BUILD_DIR");
    fs::path folder = fs::path(build ? build : ".") / "lumenor";
    fs::create_directories(folder);
    return folder;
}

fs::path GoldenPath()
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "golden" / "lumenor" / "scene_d2d.png";
}

// The largest difference among the three low bytes. For 0xFF102030 and 0xFF182030 only shift 16
// differs, by 8, so the result is 8. The top byte is not compared.
int ChannelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Right and bottom are exclusive, so the pixels skipped here are exactly those InkBox scans.
bool InText(int x, int y)
{
    for (const SceneBox& box : DrawingScene::kTextBoxes)
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            return true;
    return false;
}

// Share of the pixels (outside the text boxes when asked) that agree.
double Agreement(const gfx::Bitmap& a, const gfx::Bitmap& b, bool skipText)
{
    long agreeing = 0;
    long counted = 0;
    // The loop follows the size of a, so b must be at least as large.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (skipText && InText(x, y))
                continue;
            ++counted;
            agreeing += ChannelDistance(a.GetPixel(x, y), b.GetPixel(x, y)) <= kChannelTolerance ? 1 : 0;
        }
    return counted ? double(agreeing) / double(counted) : 1.0;
}

// The bounds of the dark pixels inside the box.
SceneBox InkBox(const gfx::Bitmap& picture, const SceneBox& box)
{
    // Starts inside out, so the first dark pixel sets all four edges: a box from x = 10 to 50
    // starts with left 50 and right 9, and a dark pixel at 20 makes both 20. Without dark pixels
    // right stays below left. Unlike the box, the ink's right and bottom are inclusive.
    SceneBox ink{box.right, box.bottom, box.left - 1, box.top - 1};
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if ((picture.GetPixel(x, y) & 0xFF) < 128) {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
            }
    return ink;
}

gfx::Bitmap Difference(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    gfx::Bitmap diff(a.Width(), a.Height(), gfx::PixelFormat::Rgb24);
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            // Scaled by 4 so that small differences show: a distance of 8 becomes 32, and 64 or
            // more is capped at 255.
            const int d = std::min(255, ChannelDistance(a.GetPixel(x, y), b.GetPixel(x, y)) * 4);
            // Equal pixels come out as 0xFF00FFFF, the largest differences as 0xFFFF0000.
            diff.SetPixel(x, y, 0xFF000000u | std::uint32_t(d) << 16 | std::uint32_t(255 - d) << 8 | std::uint32_t(255 - d));
        }
    return diff;
}

class SceneComparisonTest : public tavrotest::LumenorFixture {
protected:
    gfx::Bitmap DrawWithGdiplus()
    {
        gfx::Bitmap target(DrawingScene::kWidth, DrawingScene::kHeight, gfx::PixelFormat::Rgb24);
        target.Fill(0xFFFFFFFFu);
        {
            // The scope ends the drawing before the bitmap is returned. The DC is declared first,
            // so it outlives the GDIDraw that points to it, and the bitmap is deselected while
            // both still exist.
            gfx::MemoryDC dc;
            dc.SelectBitmap(&target);
            GDIDraw gdi;
            gdi.SetDC(&dc);
            DrawingScene(gdi).Draw();
            dc.SelectBitmap(nullptr);
        }
        return target;
    }

    gfx::Bitmap DrawWithDirect2D()
    {
        Begin();
        DrawingScene(*draw_).Draw();
        End();
        // Copied after End, so the picture is what the window shows, not what was asked of the
        // target.
        os::SurfacePtr shown = harness_.System().CopyWindow(window_.m_hWnd);
        gfx::Bitmap picture(DrawingScene::kWidth, DrawingScene::kHeight, gfx::PixelFormat::Rgb24);
        for (int y = 0; y < DrawingScene::kHeight; ++y)
            for (int x = 0; x < DrawingScene::kWidth; ++x)
                picture.SetPixel(x, y, os::SurfacePixel(shown.get(), x, y));
        return picture;
    }
};

TEST_F(SceneComparisonTest, BothBackEndsDrawTheSameScene)
{
    // The window is read back and the target is drawn on, so both need the scene's size before any
    // drawing.
    ASSERT_TRUE(os::MoveWindow(window_.m_hWnd, 0, 0, DrawingScene::kWidth, DrawingScene::kHeight, false));
    ASSERT_TRUE(target_->Resize({DrawingScene::kWidth, DrawingScene::kHeight}));

    const gfx::Bitmap gdiplus = DrawWithGdiplus();
    const gfx::Bitmap direct = DrawWithDirect2D();
    const fs::path out = OutputFolder();
    // Saved ahead of the comparisons, so a failed one leaves its pictures to look at.
    ASSERT_TRUE(gfx::ImageFile::Save(gdiplus, out / "scene_gdi.png", "image/png"));
    ASSERT_TRUE(gfx::ImageFile::Save(direct, out / "scene_d2d.png", "image/png"));
    ASSERT_TRUE(gfx::ImageFile::Save(Difference(gdiplus, direct), out / "scene_diff.png", "image/png"));

    EXPECT_GE(Agreement(gdiplus, direct, true), kAgreeing) << "see " << out;
    for (const SceneBox& box : DrawingScene::kTextBoxes) {
        const SceneBox a = InkBox(gdiplus, box);
        const SceneBox b = InkBox(direct, box);
        EXPECT_GT(b.right, b.left) << "no text drawn";
        EXPECT_NEAR(a.left, b.left, kInkTolerance);
        EXPECT_NEAR(a.top, b.top, kInkTolerance);
        EXPECT_NEAR(a.right, b.right, kInkTolerance);
        EXPECT_NEAR(a.bottom, b.bottom, kInkTolerance);
    }

    const fs::path golden = GoldenPath();
    // Any value counts, since only the variable's presence is tested. The file just written is
    // then loaded and compared like any other golden.
    if (std::getenv("TAVRO_REBASELINE")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(gfx::ImageFile::Save(direct, golden, "image/png"));
    }
    const gfx::Bitmap expected = gfx::ImageFile::Load(golden);
    ASSERT_TRUE(expected.IsValid()) << "missing " << golden << "; run with TAVRO_REBASELINE=1 to create it";
    ASSERT_EQ(expected.Width(), direct.Width());
    ASSERT_EQ(expected.Height(), direct.Height());
    // Text counts here, as both pictures come from the same back-end.
    EXPECT_GE(Agreement(expected, direct, false), kAgreeing);
}

}
