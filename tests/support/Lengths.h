#pragma once
// A length in pixels as a style record holds it.
#include "model/CUnitValue.h"

namespace tavrotest {

CUnitValue Px(float pixels);

}
