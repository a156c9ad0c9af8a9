#pragma once
#include <gtest/gtest.h>

#include "model/CElemeBaseAttrModel.h"

namespace tavrotest {

// The element's overflow box, relative to its own box, is its own box:
// every child lies inside it.
inline void ExpectOverflowIsOwnBox(const CElemeBaseAttrModel& element)
{
    const CIntRect local = element.GetLocalRectRaw();
    EXPECT_EQ(local.left, 0);
    EXPECT_EQ(local.top, 0);
    EXPECT_EQ(local.right, element.GetWidth());
    EXPECT_EQ(local.bottom, element.GetHeight());
}

}
