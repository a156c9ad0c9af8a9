#pragma once
#include "model/CTWidthChangeEvent.h"

// A padding or border change: always passed on to the row neighbours.
class CTChangePaddingBorderEvent : public CTWidthChangeEvent {
public:
    using CTWidthChangeEvent::CTWidthChangeEvent;
    bool ShouldPropagate() override { return true; }
};
