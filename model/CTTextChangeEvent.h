#pragma once
#include "model/CTBaseEvent.h"

// The element's text or font changed: the text is measured again and a
// content-sized element takes the new size.
class CTTextChangeEvent : public CTBaseEvent {
public:
    bool mayGrowParent = true;
    bool widthMayChange = true;

    explicit CTTextChangeEvent(CElemeBaseAttrModel* changed) : CTBaseEvent(changed, nullptr) {}
    void Run() override;
};
