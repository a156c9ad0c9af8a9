#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CBoxSides.h"

// Undoes a padding change; an absent padding block is a state of its own.
class CActionPadding : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CBoxSides> saved_;
};
