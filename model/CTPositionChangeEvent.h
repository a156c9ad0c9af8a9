#pragma once
#include "model/CTWidthChangeEvent.h"

// An element was moved: its parent's overflow box follows, and in a
// shrink-to-fit parent its row neighbours move with it.
class CTPositionChangeEvent : public CTWidthChangeEvent {
public:
    int moveX = 0;
    int moveY = 0;

    CTPositionChangeEvent(CElemeBaseAttrModel* changed, int deltaX, int deltaY, std::unique_ptr<CTChangeInfo> change)
        : CTWidthChangeEvent(changed, deltaX, deltaY, std::move(change))
        , moveX(deltaX)
        , moveY(deltaY)
    {
    }
    void Run() override;
    bool ShouldPropagate() override;
};
