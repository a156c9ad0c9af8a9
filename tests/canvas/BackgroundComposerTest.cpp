/*
 * Checks how BackgroundImageComposer places, repeats, scales and clips a picture inside a box. The
 * tests describe a background briefly, and the Compose helper turns that into a style table and
 * runs the composer on it. Unscaled results are compared by colour, since the test picture encodes
 * coordinates in its pixels and Expected works out separately which one belongs at each place.
 * Scaled results are judged only by the area they cover.
 */
#include "canvas/images/BackgroundImageComposer.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace background_composer_test {

// Every pixel of the picture tells where it came from.
uint32_t PicturePixel(int x, int y)
{
    // The column goes into bits 16 to 23 and the row into bits 8 to 15, so both must stay below
    // 256: (25, 3) gives 0xFF190355. The top byte is full, so no picture pixel equals the 0 of an
    // uncovered one.
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55u;
}

// The default 30 by 20 divides neither side of the usual 100 by 50 box, so repeated tiles are cut
// at the edges, and unequal sides reveal swapped axes.
gfx::Bitmap Picture(int width = 30, int height = 20)
{
    gfx::Bitmap picture(width, height, gfx::PixelFormat::Argb32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, PicturePixel(x, y));
    return picture;
}

// Callers pass either a keyword alone or PositionKey::None with a length.
CBackgroundPosition Position(int keyword, const wchar_t* length = L"")
{
    return {keyword, ParseUnitValue(length)};
}

// The tests fill this by position, so the order repeat, x, y matters. Members left out keep an
// unset position and empty sizes.
struct Background {
    int repeat = BackgroundRepeat::NoRepeat;
    CBackgroundPosition x;
    CBackgroundPosition y;
    const wchar_t* sizeX = L"";
    const wchar_t* sizeY = L"";
};

std::unique_ptr<gfx::Bitmap> Compose(const gfx::Bitmap& picture, const Background& background, int width = 100,
                                     int height = 50, const wchar_t* radius = nullptr)
{
    CStyleTable style;
    style.backgroundRepeat = background.repeat;
    style.backgroundPositionX = background.x;
    style.backgroundPositionY = background.y;
    style.backgroundSizeX = ParseUnitValue(background.sizeX);
    style.backgroundSizeY = ParseUnitValue(background.sizeY);
    // Without a radius argument the style gets no radius object; otherwise all four corners share
    // the one value.
    if (radius) {
        style.radius = std::make_unique<CRadiusStyle>();
        style.radius->topLeft = style.radius->topRight = style.radius->bottomRight = style.radius->bottomLeft =
            ParseUnitValue(radius);
    }
    return BackgroundImageComposer(&picture, &style, width, height).Compose();
}

// The tile pixel expected at (x, y) for a first tile at (x0, y0), or 0.
uint32_t Expected(int x, int y, int x0, int y0, bool repeatX, bool repeatY, int tw = 30, int th = 20)
{
    int dx = x - x0;
    int dy = y - y0;
    // The remainder takes the sign of the dividend in C++, hence the second step. For x = 0 and x0
    // = 35, dx is -35, the remainder -5, and adding 30 gives tile column 25.
    if (repeatX)
        dx = ((dx % tw) + tw) % tw;
    if (repeatY)
        dy = ((dy % th) + th) % th;
    // A repeated axis is always in range by now, so only an axis that does not repeat can miss the
    // tile.
    if (dx < 0 || dx >= tw || dy < 0 || dy >= th)
        return 0;
    return PicturePixel(dx, dy);
}

TEST(BackgroundComposer, PlacesAndRepeatsTilesAsTheRepeatCodeAllows)
{
    const gfx::Bitmap picture = Picture();
    struct Case {
        const char* name;
        Background background;
        int x0, y0;
        bool repeatX, repeatY;
    };
    // Percentages and keywords share out the space the tile leaves free: 50 % of 100 - 30 is 35,
    // right is 70, and bottom is 50 - 20 = 30. Lengths are used as they are, even when negative or
    // beyond the box.
    const Case cases[] = {
        {"no repeat, position unset", {BackgroundRepeat::NoRepeat}, 0, 0, false, false},
        {"repeat-x at y 10 px", {BackgroundRepeat::RepeatX, {}, Position(PositionKey::None, L"10px")}, 0, 10, true, false},
        {"repeat-y", {BackgroundRepeat::RepeatY, Position(PositionKey::None, L"7px")}, 7, 0, false, true},
        {"x 50 %, repeat-x", {BackgroundRepeat::RepeatX, Position(PositionKey::None, L"50%")}, 35, 0, true, false},
        {"unset code repeats both ways", {BackgroundRepeat::Unset, Position(PositionKey::Center), Position(PositionKey::Bottom)},
         35, 30, true, true},
        {"repeat both ways, negative offsets", {BackgroundRepeat::Repeat, Position(PositionKey::None, L"-13px"),
         Position(PositionKey::None, L"-45px")}, -13, -45, true, true},
        {"right keyword, top keyword", {BackgroundRepeat::NoRepeat, Position(PositionKey::Right), Position(PositionKey::Top)},
         70, 0, false, false},
        {"centre keyword on both axes", {BackgroundRepeat::NoRepeat, Position(PositionKey::Center), Position(PositionKey::Center)},
         35, 15, false, false},
        {"tile beyond the box", {BackgroundRepeat::NoRepeat, Position(PositionKey::None, L"120px")}, 120, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Compose(picture, c.background);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->Width(), 100);
        ASSERT_EQ(result->Height(), 50);
        // Mismatches are summed so that a misplaced tile gives one failure per case, not
        // thousands.
        int wrong = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                wrong += result->GetPixel(x, y) != Expected(x, y, c.x0, c.y0, c.repeatX, c.repeatY);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BackgroundComposer, StripLeftOfACentredTileShowsTheTilesRightPart)
{
    const gfx::Bitmap picture = Picture();
    auto result = Compose(picture, {BackgroundRepeat::RepeatX, Position(PositionKey::None, L"50%")});
    ASSERT_TRUE(result);
    // With the first tile at 35, its neighbours start at 5 and -25 on the left and at 65 and 95 on
    // the right. Columns 0 to 4 therefore show tile columns 25 to 29, and column 99 shows column
    // 4.
    EXPECT_EQ(result->GetPixel(35, 0), PicturePixel(0, 0));
    EXPECT_EQ(result->GetPixel(5, 0), PicturePixel(0, 0));
    EXPECT_EQ(result->GetPixel(0, 3), PicturePixel(25, 3));
    EXPECT_EQ(result->GetPixel(4, 3), PicturePixel(29, 3));
    EXPECT_EQ(result->GetPixel(99, 0), PicturePixel(4, 0));
}

// Covered extent of a composed background: the last covered column and row.
std::pair<int, int> CoveredExtent(const gfx::Bitmap& bitmap)
{
    // Both stay at -1 when no pixel has any alpha.
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.GetPixel(x, y) >> 24) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return {right, bottom};
}

TEST(BackgroundComposer, SizesInPixelsAndPercentScaleTheTile)
{
    const gfx::Bitmap picture = Picture();
    struct Case {
        const wchar_t* sizeX;
        const wchar_t* sizeY;
        int right, bottom;  // last covered pixel of the single tile
    };
    // Percentages refer to the box: 50 % of 100 ends at column 49. An empty or auto side keeps the
    // picture's own size and does not follow the other side's scale, so the first case stays 20
    // rows high.
    const Case cases[] = {
        {L"50%", L"", 49, 19},
        {L"40px", L"10px", 39, 9},
        {L"", L"100%", 29, 49},
        {L"auto", L"10px", 29, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeX << " " << c.sizeY);
        Background background{BackgroundRepeat::NoRepeat};
        background.sizeX = c.sizeX;
        background.sizeY = c.sizeY;
        auto result = Compose(picture, background);
        ASSERT_TRUE(result);
        EXPECT_EQ(CoveredExtent(*result), std::make_pair(c.right, c.bottom));
    }
}

TEST(BackgroundComposer, TileWithoutAreaDrawsNothing)
{
    const gfx::Bitmap picture = Picture();
    for (const wchar_t* size : {L"0px", L"0%", L"-5px"}) {
        SCOPED_TRACE(testing::Message() << size);
        Background background{BackgroundRepeat::Repeat};
        background.sizeX = size;
        auto result = Compose(picture, background);
        // A tile without area still yields an image, only a fully transparent one, unlike the
        // missing inputs tested at the end.
        ASSERT_TRUE(result);
        EXPECT_EQ(CoveredExtent(*result), std::make_pair(-1, -1));
    }
}

TEST(BackgroundComposer, RoundedBoxClipsTheCorners)
{
    const gfx::Bitmap picture = Picture();
    auto result = Compose(picture, {BackgroundRepeat::Repeat}, 100, 50, L"10px");
    ASSERT_TRUE(result);
    // With radius 10 the corner arc is centred at (10, 10). The middle of pixel (1, 1) lies about
    // 12 away from that, so it is outside and must be exactly 0.
    for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {1, 1}})
        EXPECT_EQ(result->GetPixel(x, y), 0u) << x << "," << y;
    // Clipping must leave the rest alone: the middle, the straight top edge, and (12, 1) just past
    // the arc keep their unblended tile colours.
    EXPECT_EQ(result->GetPixel(50, 25), PicturePixel(50 % 30, 25 % 20));
    EXPECT_EQ(result->GetPixel(50, 0), PicturePixel(20, 0));
    EXPECT_EQ(result->GetPixel(12, 1), PicturePixel(12, 1));
}

TEST(BackgroundComposer, MissingInputsOrEmptyBoxGiveNoImage)
{
    const gfx::Bitmap picture = Picture();
    CStyleTable style;
    EXPECT_FALSE(BackgroundImageComposer(nullptr, &style, 100, 50).Compose());
    EXPECT_FALSE(BackgroundImageComposer(&picture, nullptr, 100, 50).Compose());
    EXPECT_FALSE(BackgroundImageComposer(&picture, &style, 0, 50).Compose());
    // This style has no radius, so there is nothing to clip to and no image comes back, even
    // though the picture and box are valid.
    EXPECT_FALSE(BackgroundImageComposer(&picture, &style, 100, 50).ClipToRadius(picture));
}

}
