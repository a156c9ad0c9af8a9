#pragma once
#include "model/CTWidthChangeEvent.h"

// The element's overflow box changed: its parent's overflow box follows.
class CTBoxPositionEvent : public CTWidthChangeEvent {
public:
    explicit CTBoxPositionEvent(CElemeBaseAttrModel* changed) : CTWidthChangeEvent(changed, 0, 0, nullptr) {}
    void Run() override { FitParentToChildren(true); }
};
