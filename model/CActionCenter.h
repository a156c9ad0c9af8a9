#pragma once
#include <cstdint>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"
#include "model/CUnitValue.h"

// Undoes switching an element's centring: the centred flag, the arrangement
// code, the margins and the width unit. The move that centring makes is
// recorded as a move of its own just before, so the swap does not replay
// it.
class CActionCenter : public CBaseActions {
public:
    void SetArrangement(int arrangement) { arrangement_ = arrangement; }
    // Margins and width unit from the element's geometry snapshot (the live
    // ones when it has none); the snapshot stays.
    void Capture() override;
    void Swap() override;

private:
    int arrangement_ = 0;
    CBoxSides margins_;
    std::int32_t widthUnit_ = UnitCode::Unset;
};
