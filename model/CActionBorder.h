#pragma once
#include "model/CBaseActions.h"
#include "model/CBorderStyle.h"

// Undoes a border change; the border part is held by value.
class CActionBorder : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    CBorderStyle saved_;
};
