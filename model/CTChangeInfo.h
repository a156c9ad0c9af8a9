#pragma once
#include <cstdint>
#include <memory>

#include "model/CIntPair.h"

// Why a layout change event was posted.
struct ChangeCode {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t TextMeasured = 1;
    static constexpr std::int32_t ParentFitted = 2;
    static constexpr std::int32_t ResizeDrag = 4;
    static constexpr std::int32_t PercentResolved = 5;
    static constexpr std::int32_t MoveDrag = 6;
    static constexpr std::int32_t Relayout = 7;
    static constexpr std::int32_t PercentParent = 9;
};

// The change record that travels with one layout event; the event owns it.
struct CTChangeInfo {
    std::unique_ptr<CIntPair> positionDelta;  // only position changes carry one
    std::int32_t code = ChangeCode::None;
    bool mayGrowParent = true;
    bool reflowChildren = false;
    bool widthChanged = true;
    bool heightChanged = true;
    bool positionPropagates = false;
    std::int32_t reflowInRow = 0;
    bool floatRight = false;
};
