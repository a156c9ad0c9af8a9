/*
 * Splits the length as well: 2.5 gives intPart 2 and fracPart 0.5.
 */
#include "support/Lengths.h"

namespace tavrotest {

CUnitValue Px(float pixels)
{
    CUnitValue length;
    length.pixel = pixels;
    length.value = pixels;
    length.intPart = static_cast<int>(pixels);
    length.fracPart = pixels - static_cast<float>(length.intPart);
    length.unit = UnitCode::Px;
    return length;
}

}
