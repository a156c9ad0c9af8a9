#pragma once
#include "model/CEventModelPropertyHanld.h"

// The handler of a float-right element, which grows to the left: the
// float-right siblings before it in its row shift the other way.
class CEventHandFloatRightMove : public CEventModelPropertyHanld {
public:
    using CEventModelPropertyHanld::CEventModelPropertyHanld;
    void MoveSibling(CElemeBaseAttrModel& sibling) override;
    void NoteAnchor(CElemeBaseAttrModel& sibling) override;
    bool IsAffected(CElemeBaseAttrModel& sibling) override;
};
