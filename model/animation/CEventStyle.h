#pragma once
#include <memory>
#include <string>

#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CUnitValue.h"
#include "model/animation/CAnimationData.h"

// The style of one event state of an element ("onhover" and others). Every
// part is optional and owned. Copies are made with CopyStateStyle.
struct CEventStyle {
    std::wstring eventName;
    std::unique_ptr<CStyleTable> styleTable;
    std::unique_ptr<CFontStyle> font;
    std::unique_ptr<CBoxSides> padding;
    std::unique_ptr<CBoxSides> margin;
    std::unique_ptr<CBoxSides> position;
    std::wstring customCss;
    CUnitValue width;
    CUnitValue height;
    std::unique_ptr<CAnimationData> animation;
};
