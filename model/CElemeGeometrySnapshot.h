#pragma once
#include <memory>

#include "model/CBoxSides.h"
#include "model/CIntPair.h"
#include "model/CUnitValue.h"

// The geometry of an element saved before a layout change: size, margins,
// position offsets (of a positioned element) and a copy of its float-saved
// state, null when it had none.
struct CElemeGeometrySnapshot {
    CUnitValue width;
    CUnitValue height;
    CBoxSides margins;
    CBoxSides position;
    std::unique_ptr<CIntPair> floatSaved;
};
