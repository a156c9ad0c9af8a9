#pragma once
#include "model/CTWidthChangeEvent.h"

// An element was shown or hidden: its neighbours take or give its room.
class CTNoneChangeEvent : public CTWidthChangeEvent {
public:
    using CTWidthChangeEvent::CTWidthChangeEvent;
    bool ShouldPropagate() override { return true; }
};
