#pragma once
#include "model/CUnitValue.h"

// Horizontal then vertical translation.
struct CTranslateValue {
    CUnitValue x;
    CUnitValue y;
};
