#pragma once
// Lengths for the model tests.
#include "model/CUnitValue.h"

namespace tavrotest {

// `pixels` px with every word filled, as a parsed "Npx" has them.
inline CUnitValue Px(int pixels)
{
    return {static_cast<float>(pixels), static_cast<float>(pixels), pixels, 0.0f, UnitCode::Px};
}

}
