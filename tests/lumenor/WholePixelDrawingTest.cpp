// Rectangles on whole pixels and images at their own size are drawn without
// the rasteriser; their pixels must be the ones the rasteriser gives. A
// transform with a vanishing shear takes the rasteriser's path to the same
// device positions.
#include "LumenorFixture.h"

#include "lumenor/ID2D1Bitmap.h"

#include <initializer_list>
#include <vector>

using tavrotest::LumenorFixture;

namespace whole_pixel_drawing_test {

// Objects a fixture made in SetUp, some perhaps never made.
void ReleaseAll(std::initializer_list<LumenorUnknown*> objects)
{
    // A failed ASSERT in SetUp returns early but TearDown still runs, so the fields start as null
    // and null is skipped here.
    for (LumenorUnknown* object : objects)
        if (object)
            object->Release();
}

// Draws one fixed set of shapes under a given transform and returns the pixels, so a test can
// compare two transforms that differ only in the drawing path they lead to.
class WholePixelDrawingTest : public LumenorFixture {
protected:
    void SetUp() override
    {
        LumenorFixture::SetUp();
        // Translucent premultiplied rows: a gradient of colour and alpha.
        std::vector<std::uint8_t> pixels(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                std::uint8_t* p = &pixels[std::size_t(y * 32 + x) * 4];
                // From 60 at x = 0 to 246 at x = 31, so it fits a byte and is never fully opaque.
                const int alpha = 60 + x * 6;
                // Each colour is scaled by alpha and so never exceeds it, as premultiplied data
                // requires: at y = 31, 248 * 246 / 255 gives 239, below the alpha of 246.
                p[0] = std::uint8_t(y * 8 * alpha / 255);
                p[1] = std::uint8_t(128 * alpha / 255);
                p[2] = std::uint8_t(x * 8 * alpha / 255);
                p[3] = std::uint8_t(alpha);
            }
        ASSERT_TRUE(target_->CreateBitmap({32, 32}, pixels.data(), 32 * 4, false, &image_));
        ASSERT_TRUE(target_->CreateSolidColorBrush({0.8f, 0.1f, 0.2f, 0.6f}, &translucent_));
        ASSERT_TRUE(target_->CreateSolidColorBrush({0.1f, 0.3f, 0.9f, 1.0f}, &opaque_));
    }
    void TearDown() override
    {
        // Released before the base class takes down what they were created from.
        ReleaseAll({image_, translucent_, opaque_});
        LumenorFixture::TearDown();
    }

    // The frame's pixels with every drawing moved by the transform.
    std::vector<std::uint32_t> Frame(const d2d::Matrix3x2F& transform)
    {
        Begin();
        target_->SetTransform(transform);
        target_->FillRectangle({10, 10, 60, 40}, opaque_);
        target_->FillRectangle({30, 20, 90, 70}, translucent_);
        // Left is greater than right and top greater than bottom: both paths must treat reversed
        // edges alike.
        target_->FillRectangle({120, 30, 100, 10}, translucent_);
        // A stroke 1 wide centred on 40.5 covers 40 to 41, so the half coordinates put the outline
        // on whole pixels.
        target_->DrawRectangle({40.5f, 50.5f, 110.5f, 90.5f}, translucent_, 1, nullptr);
        target_->DrawRectangle({12.5f, 12.5f, 20.5f, 20.5f}, opaque_, 1, nullptr);
        target_->DrawBitmap(image_, {20, 100, 52, 132}, 0.7f, d2d::Interpolation::Linear, nullptr);
        // The part is 16 by 24, the same as its destination, so it is drawn unscaled.
        const d2d::RectF part{4, 6, 20, 30};
        target_->DrawBitmap(image_, {100, 110, 116, 134}, 1.0f, d2d::Interpolation::NearestNeighbor, &part);
        // Partly outside the target: clipped the same way.
        target_->DrawBitmap(image_, {185, 185, 217, 217}, 1.0f, d2d::Interpolation::Linear, nullptr);
        target_->FillRectangle({190, -5, 230, 20}, opaque_);
        End();
        std::vector<std::uint32_t> pixels;
        // Row by row, so pixel (x, y) is at y * kWidth + x, the index the test uses.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    ID2D1Bitmap* image_ = nullptr;
    ID2D1SolidColorBrush* translucent_ = nullptr;
    ID2D1SolidColorBrush* opaque_ = nullptr;
};

TEST_F(WholePixelDrawingTest, GivesTheRasterisersPixels)
{
    // Whole shifts, one negative, keep the edges on pixel boundaries.
    for (const d2d::PointF shift : {d2d::PointF{0, 0}, d2d::PointF{3, -2}}) {
        SCOPED_TRACE(shift.x);
        const std::vector<std::uint32_t> direct = Frame(d2d::Matrix3x2F::Translation(shift.x, shift.y));
        // The shear moves a point at x = 200 by only 0.00002 pixel down, too little to change the
        // picture but enough that the matrix is no plain translation.
        const std::vector<std::uint32_t> rasterised = Frame({1, 1e-7f, 0, 1, shift.x, shift.y});
        int differing = 0;
        for (std::size_t i = 0; i < direct.size(); ++i)
            differing += direct[i] != rasterised[i];
        // Exact equality: there is no tolerance for rounding between the two paths.
        EXPECT_EQ(differing, 0);
        // The drawing is there at all.
        EXPECT_NE(direct[std::size_t((20 - int(shift.y)) * kWidth + 20 + int(shift.x))], 0xFFFFFFFFu);
    }
}

constexpr int kColumnsWidth = 48;
constexpr int kColumnsHeight = 24;

// Columns of 12 pixels: transparent, translucent, opaque, then single
// pixels taking turns (runs of one).
std::vector<std::uint8_t> ColumnPixels()
{
    std::vector<std::uint8_t> pixels(std::size_t(kColumnsWidth) * kColumnsHeight * 4);
    for (int y = 0; y < kColumnsHeight; ++y)
        for (int x = 0; x < kColumnsWidth; ++x) {
            // Up to x = 35 the band is the column's number; from there it changes at each pixel:
            // 36 gives 0, 37 gives 1, 38 gives 2.
            const int band = x < 36 ? x / 12 : x % 3;
            // The translucent band goes from 90 in the top row to 182 in the bottom one, so
            // blending is tried at many alphas.
            const int alpha = band == 0 ? 0 : band == 1 ? 90 + y * 4 : 255;
            std::uint8_t* p = &pixels[std::size_t(y * kColumnsWidth + x) * 4];
            p[0] = std::uint8_t((40 + x * 4) * alpha / 255);
            p[1] = std::uint8_t((200 - y * 5) * alpha / 255);
            p[2] = std::uint8_t(150 * alpha / 255);
            p[3] = std::uint8_t(alpha);
        }
    return pixels;
}

// Holds the same bytes as two bitmaps, one using their alpha and one ignoring it, to cover runs
// that are skipped, blended or copied.
class OpaqueRunsTest : public LumenorFixture {
protected:
    void SetUp() override
    {
        LumenorFixture::SetUp();
        const std::vector<std::uint8_t> pixels = ColumnPixels();
        const d2d::SizeU size{kColumnsWidth, kColumnsHeight};
        ASSERT_TRUE(target_->CreateBitmap(size, pixels.data(), kColumnsWidth * 4, false, &columns_));
        ASSERT_TRUE(target_->CreateBitmap(size, pixels.data(), kColumnsWidth * 4, true, &alphaIgnored_));
        ASSERT_TRUE(target_->CreateSolidColorBrush({0.2f, 0.6f, 0.3f, 1.0f}, &ground_));
    }
    void TearDown() override
    {
        ReleaseAll({columns_, alphaIgnored_, ground_});
        LumenorFixture::TearDown();
    }

    // Each image at full and part opacity over white and over a coloured
    // ground, and partly outside the target on every side.
    std::vector<std::uint32_t> Frame(const d2d::Matrix3x2F& transform)
    {
        Begin();
        target_->SetTransform(transform);
        // Gives the placements at y = 110 a coloured ground, while those at y = 10 stay over
        // white.
        target_->FillRectangle({0, 100, 200, 200}, ground_);
        const float placements[][2] = {{10, 10}, {10, 110}, {-20, 50}, {170, 60}, {80, -10}, {120, 185}};
        for (ID2D1Bitmap* image : {columns_, alphaIgnored_})
            for (const float opacity : {1.0f, 0.6f})
                for (const auto& at : placements) {
                    // The offsets keep the four variants of a placement apart, as an image is 48
                    // by 24: the one at (10, 110) also appears at (70, 110), (10, 140) and (70,
                    // 140).
                    const float x = at[0] + (image == alphaIgnored_ ? 60.0f : 0.0f);
                    const float y = at[1] + (opacity < 1.0f ? 30.0f : 0.0f);
                    target_->DrawBitmap(image, {x, y, x + kColumnsWidth, y + kColumnsHeight}, opacity,
                                        d2d::Interpolation::Linear, nullptr);
                }
        End();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }

    ID2D1Bitmap* columns_ = nullptr;
    ID2D1Bitmap* alphaIgnored_ = nullptr;
    ID2D1SolidColorBrush* ground_ = nullptr;
};

TEST_F(OpaqueRunsTest, CopiedAndBlendedRunsGiveTheRasterisersPixels)
{
    const std::vector<std::uint32_t> direct = Frame(d2d::Matrix3x2F::Translation(0, 0));
    const std::vector<std::uint32_t> rasterised = Frame({1, 1e-7f, 0, 1, 0, 0});
    int differing = 0;
    for (std::size_t i = 0; i < direct.size(); ++i)
        differing += direct[i] != rasterised[i];
    EXPECT_EQ(differing, 0);
    const auto at = [&](int x, int y) { return direct[std::size_t(y * kWidth + x)]; };
    // Transparent leaves the ground, opaque is the image's own pixel, and
    // the alpha-ignored copy is opaque throughout.
    EXPECT_EQ(at(10 + 5, 110 + 5), at(5, 190));
    const std::vector<std::uint8_t> pixels = ColumnPixels();
    // Column 30 is in the opaque band. In row 5 its bytes are 160, 175, 150 and 255, blue first,
    // so the expected pixel is 0xFF96AFA0.
    const std::uint8_t* opaque = &pixels[std::size_t(5 * kColumnsWidth + 30) * 4];
    EXPECT_EQ(at(10 + 30, 110 + 5), 0xFF000000u | std::uint32_t(opaque[2]) << 16 | std::uint32_t(opaque[1]) << 8 | opaque[0]);
    EXPECT_EQ(at(70 + 5, 110 + 5) >> 24, 0xFFu);
    // Column 5 is stored as zeros. With alpha ignored it must cover the ground, which (5, 190)
    // shows untouched by any image.
    EXPECT_NE(at(70 + 5, 110 + 5), at(5, 190));
}

}
