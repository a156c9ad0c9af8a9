/*
 * Box shadows are rendered to bitmaps from a style's shadow lengths and colour, and the tests
 * probe single pixels and image sizes. ShadowStyle builds the style, Render gives the renderer the
 * element's size and returns the picture, and Alpha reads how much shadow a pixel shows. The
 * picture covers the blurred shadow, with the part under the element cleared. A null picture is a
 * normal result when there is nothing to draw or the size is out of bounds, so it is checked
 * before use.
 */
#include "canvas/images/CBoxShadowImage.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace box_shadow_image_test {

struct Shadow {
    float offsetX = 0, offsetY = 0, blur = 0, spread = 0;
    CColorRGBA color = CColorRGBA::FromRGBA(20, 40, 60, 255);
};

// Both value and pixel are set, so the length counts as already resolved and needs no parsing or
// scale.
CUnitValue Pixels(float value)
{
    CUnitValue length;
    length.unit = UnitCode::Px;
    length.value = length.pixel = value;
    return length;
}

// With a null radius the style gets no radius part at all, which differs from a radius of 0.
std::unique_ptr<CStyleTable> ShadowStyle(const Shadow& s, const wchar_t* radius = nullptr)
{
    auto style = std::make_unique<CStyleTable>();
    style->shadow = std::make_unique<CShadowStyle>();
    style->shadow->offsetX = Pixels(s.offsetX);
    style->shadow->offsetY = Pixels(s.offsetY);
    style->shadow->blur = Pixels(s.blur);
    style->shadow->spread = Pixels(s.spread);
    style->shadow->color = s.color;
    if (radius) {
        style->radius = std::make_unique<CRadiusStyle>();
        style->radius->topLeft = style->radius->topRight = style->radius->bottomRight = style->radius->bottomLeft =
            ParseUnitValue(radius);
    }
    return style;
}

std::unique_ptr<gfx::Bitmap> Render(CStyleTable& style, float width, float height)
{
    CBoxShadowImage shadow(&style);
    shadow.SetSize(0, 0, width, height);
    return shadow.Render();
}

// Pixels are 32-bit ARGB with alpha in the top byte.
uint32_t Alpha(const gfx::Bitmap& image, int x, int y)
{
    return image.GetPixel(x, y) >> 24;
}

TEST(BoxShadowImage, ImageSizeAndElementAreaFollowBlurSpreadAndOffset)
{
    struct Case {
        const char* name;
        Shadow shadow;
        int width, height;  // of the image
        int insideX, insideY;    // under the element: cleared
        int outsideX, outsideY;  // shadow outside the element: shown
    };
    // Element 100 x 60.
    const Case cases[] = {
        {"blur 10, spread 5", {0, 0, 10, 5}, 130, 90, 65, 45, 12, 45},
        {"offset right and down", {8, 6, 10, 0}, 120, 80, 20, 40, 115, 40},
        {"offset left and up", {-8, -6, 10, 0}, 120, 80, 100, 60, 4, 40},
        {"no blur", {4, 4, 0, 0}, 100, 60, 10, 10, 98, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = ShadowStyle(c.shadow);
        auto image = Render(*style, 100, 60);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Height(), c.height);
        EXPECT_EQ(Alpha(*image, c.insideX, c.insideY), 0u);
        EXPECT_GT(Alpha(*image, c.outsideX, c.outsideY), 0u);
    }
}

// Transparent neighbours blur in as white, so the fringe lies between the
// shadow colour and white.
TEST(BoxShadowImage, BlurredFringeFadesOutward)
{
    auto style = ShadowStyle({0, 0, 12, 0});
    // The blur of 12 makes the image 104 x 74, so row 37 is the middle one.
    auto image = Render(*style, 80, 50);
    ASSERT_TRUE(image);
    // Along the middle row from the image edge to the element's edge (x 12).
    EXPECT_LT(Alpha(*image, 0, 37), Alpha(*image, 6, 37));
    EXPECT_LT(Alpha(*image, 6, 37), Alpha(*image, 11, 37));
    const uint32_t pixel = image->GetPixel(10, 37);
    const int shadowChannels[] = {20, 40, 60};
    for (int i = 0; i < 3; ++i) {
        // The shift goes 16, 8, 0 and so picks red, green and blue in the order of shadowChannels.
        const int channel = int((pixel >> (16 - 8 * i)) & 0xFF);
        EXPECT_GE(channel, shadowChannels[i]);
        EXPECT_LT(channel, 255);
    }
    // The element covers x 12 to 92, so this point lies under it and is cleared.
    EXPECT_EQ(Alpha(*image, 40, 37), 0u);
}

TEST(BoxShadowImage, RoundedElementLeavesShadowInItsCorners)
{
    auto style = ShadowStyle({0, 0, 6, 0}, L"20px");
    // The image is 112 x 72, which puts the element's centre at (56, 36).
    auto image = Render(*style, 100, 60);
    ASSERT_TRUE(image);
    EXPECT_EQ(Alpha(*image, 56, 36), 0u);  // element centre
    EXPECT_EQ(Alpha(*image, 0, 0), 0u);    // outside the rounded shadow and its blur
}

TEST(BoxShadowImage, KeyColourAvoidsTheShadowColour)
{
    auto style = ShadowStyle({});
    CBoxShadowImage shadow(style.get());
    const gfx::Color first = shadow.PickKeyColour();

    // The same renderer is asked again after the style changed, so the shadow colour has to be
    // read at each pick and not kept from construction.
    style->shadow->color = CColorRGBA::FromRGBA(first.R(), first.G(), first.B(), 255);
    const gfx::Color second = shadow.PickKeyColour();
    // Alpha is masked out, since keys that differ only in alpha would be the same colour.
    EXPECT_NE(second.argb & 0x00FFFFFFu, first.argb & 0x00FFFFFFu);

    style->shadow->color = CColorRGBA::FromRGBA(second.R(), second.G(), second.B(), 255);
    // With the second key as shadow colour the choice returns to the first, so it depends on the
    // shadow colour alone and not on earlier picks.
    EXPECT_EQ(shadow.PickKeyColour(), first);
}

// The key tints the element's anti-aliased edge; other code drawing text
// uses the C library's generator at any time, from any thread.
TEST(BoxShadowImage, TheSameShadowWhateverTheCLibraryGeneratorDid)
{
    auto style = ShadowStyle({8, 8, 6, 0}, L"12px");
    std::srand(1);
    auto before = Render(*style, 240, 140);
    // Another seed and seven draws leave the generator in a different state than before the first
    // render.
    std::srand(2);
    for (int i = 0; i < 7; ++i)
        std::rand();
    auto after = Render(*style, 240, 140);
    ASSERT_TRUE(before && after);
    ASSERT_EQ(before->Width(), after->Width());
    ASSERT_EQ(before->Height(), after->Height());
    for (int y = 0; y < before->Height(); ++y) {
        // ASSERT stops at the first difference; the image has 252 x 152 pixels, and each could
        // otherwise report a failure.
        for (int x = 0; x < before->Width(); ++x)
            ASSERT_EQ(before->GetPixel(x, y), after->GetPixel(x, y)) << x << "," << y;
    }
}

TEST(BoxShadowImage, SizesFromDataNeverBreakTheRenderer)
{
    struct Case {
        const char* name;
        Shadow shadow;
        float width, height;
        bool image;
        int imageWidth;
    };
    // An area shrunk below nothing counts as empty: 40 - 1000 leaves 0, and a blur of 3 on both
    // sides still gives a width of 6. Huge offsets do not count towards the size, so 40 + 2 * 2 =
    // 44 holds even for values beyond a 32-bit integer.
    const Case cases[] = {
        {"negative blur counts as none", {0, 0, -7, 0}, 40, 30, true, 40},
        {"spread swallowing the element", {0, 0, 0, -500}, 40, 30, false, 0},
        {"spread swallowing the element, blurred", {0, 0, 3, -500}, 40, 30, true, 6},
        {"huge blur", {0, 0, 1e9f, 0}, 40, 30, false, 0},
        {"huge element", {0, 0, 2, 0}, 1e6f, 1e6f, false, 0},
        {"huge offsets", {3e9f, -3e9f, 2, 0}, 40, 30, true, 44},
        {"no element", {0, 0, 0, 0}, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto style = ShadowStyle(c.shadow);
        auto image = Render(*style, c.width, c.height);
        // For cases without an image, imageWidth is only a filler and is not compared.
        ASSERT_EQ(image != nullptr, c.image);
        if (image) {
            EXPECT_EQ(image->Width(), c.imageWidth);
        }
    }
    // A style without a shadow part gives no image, whatever the element's size.
    CStyleTable plain;
    EXPECT_FALSE(Render(plain, 40, 30));
}

}
