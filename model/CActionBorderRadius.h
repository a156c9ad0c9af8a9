#pragma once
#include <memory>

#include "model/CRadiusStyle.h"
#include "model/CBaseActions.h"

// Undoes a border radius change by exchanging the record pointers.
class CActionBorderRadius : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CRadiusStyle> saved_;
};
