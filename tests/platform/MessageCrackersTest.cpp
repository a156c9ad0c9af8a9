/*
 * Checks that values packed into message parameters come out unchanged, above all negative ones.
 */
#include "platform/os/MessageCrackers.h"

#include <gtest/gtest.h>

namespace message_crackers_test {

using namespace os;

TEST(MessageCrackers, PointsKeepTheirSignBothWays)
{
    // Without sign extension -3, stored as 0xFFFD, would come back as 65533.
    const POINT points[] = {{0, 0}, {5, 7}, {-3, 12}, {1599, -40}, {-32768, 32767}};
    for (POINT p : points)
        EXPECT_EQ(PointFromLParam(LParamFromPoint(p)), p) << p.x << "," << p.y;
}

TEST(MessageCrackers, MouseAndKeyFlags)
{
    MouseFlags mouse = MouseFlagsFromWParam(MK_LBUTTON | MK_CONTROL);
    EXPECT_TRUE(mouse.left && mouse.control);
    EXPECT_FALSE(mouse.right || mouse.shift);
    // A wheel message carries the keys in its low word and the delta above.
    WPARAM wheel = MAKEWPARAM(int(MK_SHIFT), -120);
    EXPECT_TRUE(MouseFlagsFromWParam(wheel).shift);
    // The high word holds 0xFF88, which read as unsigned would give 65416.
    EXPECT_EQ(WheelDeltaFromWParam(wheel), -120);

    KeyFlags press = KeyFlagsFromLParam(1);
    EXPECT_EQ(press.repeatCount, 1);
    EXPECT_FALSE(press.wasDown || press.released);
    // Bits 30 and 31 are set, with a repeat count of 1.
    KeyFlags release = KeyFlagsFromLParam(LPARAM(0xC0000001));
    EXPECT_TRUE(release.wasDown && release.released);
}

}
