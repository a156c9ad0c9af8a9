#include "platform/gfx/Graphics.h"
#include "platform/os/Resources.h"
#include "uikit/base/CPngRowReader.h"
#include "uikit/base/CShadowPicture.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CWndShadow.h"

#include <gtest/gtest.h>

namespace shadow_picture_test {

struct Piece {
    const char* name;
    gfx::RectF dest;
    gfx::RectF source;
};

// The pieces the two frame styles take (corners of 20 and 15, edges of 10),
// edges cut short and stretched, on a target of 300 x 200.
const Piece kPieces[] = {
    {"top-left corner", {0, 0, 20, 20}, {0, 0, 20, 20}},
    {"top-right corner", {280, 0, 20, 20}, {980, 0, 20, 20}},
    {"bottom-left corner", {0, 180, 20, 20}, {0, 680, 20, 20}},
    {"bottom-right corner", {280, 180, 20, 20}, {980, 680, 20, 20}},
    {"small bottom-right corner", {285, 185, 15, 15}, {985, 685, 15, 15}},
    {"top edge, cut short", {20, 0, 260, 10}, {20, 0, 260, 10}},
    {"top edge, stretched", {20, 0, 280, 10}, {20, 0, 37, 10}},
    {"left edge, stretched", {0, 20, 10, 160}, {0, 20, 10, 660}},
    {"right edge", {290, 15, 10, 170}, {990, 15, 10, 170}},
    {"bottom edge, stretched", {15, 190, 270, 10}, {15, 690, 970, 10}},
};

gfx::Bitmap DrawnFromWholePicture(const gfx::Bitmap& picture, const Piece& piece)
{
    gfx::Bitmap target(300, 200);
    {
        gfx::Graphics g(target);
        g.DrawImage(picture, piece.dest, piece.source);
    }
    return target;
}

gfx::Bitmap DrawnFromBands(const CShadowPicture& picture, const Piece& piece)
{
    gfx::Bitmap target(300, 200);
    {
        gfx::Graphics g(target);
        picture.Draw(g, piece.dest, piece.source);
    }
    return target;
}

// Every piece a frame takes comes out of the bands, cut from the rows as
// they are read, exactly as it comes out of the whole decoded picture: same
// band pixels, same scaling, nothing sampled from beyond the piece.
TEST(ShadowPicture, PiecesDrawAsFromTheWholePicture)
{
    const gfx::Bitmap whole = CUIResourceManager::LoadPngResource(CWndShadow::kPictureId);
    ASSERT_TRUE(whole.IsValid());
    const std::optional<os::ResourceBytes> bytes = os::FindPngResource(int(CWndShadow::kPictureId));
    ASSERT_TRUE(bytes);
    CPngRowReader rows(bytes->data(), bytes->size());
    const CShadowPicture bands(rows);
    EXPECT_EQ(bands.Width(), whole.Width());
    EXPECT_EQ(bands.Height(), whole.Height());
    for (const Piece& piece : kPieces) {
        SCOPED_TRACE(piece.name);
        const gfx::Bitmap expected = DrawnFromWholePicture(whole, piece);
        const gfx::Bitmap drawn = DrawnFromBands(bands, piece);
        int differing = 0;
        bool anyPainted = false;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                differing += drawn.GetPixel(x, y) != expected.GetPixel(x, y);
                anyPainted |= expected.GetPixel(x, y) != 0;
            }
        }
        EXPECT_TRUE(anyPainted);
        EXPECT_EQ(differing, 0);
    }
}

// A picture whose rows end early gives no shadow at all rather than bands
// with rows never filled.
TEST(ShadowPicture, APictureCutShortGivesNoBands)
{
    const std::optional<os::ResourceBytes> bytes = os::FindPngResource(int(CWndShadow::kPictureId));
    ASSERT_TRUE(bytes);
    CPngRowReader rows(bytes->data(), bytes->size() / 2);
    ASSERT_TRUE(rows.IsValid());
    const CShadowPicture bands(rows);
    EXPECT_FALSE(bands.IsValid());
}

}
