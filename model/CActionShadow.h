#pragma once
#include <memory>

#include "model/CShadowStyle.h"
#include "model/CBaseActions.h"

// Undoes a box shadow change by exchanging the record pointers.
class CActionShadow : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CShadowStyle> saved_;
};
