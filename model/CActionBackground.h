#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CStyleTable.h"

// Undoes a background change of an element, or of the page's own style
// when no element is bound.
class CActionBackground : public CBaseActions {
public:
    void Capture() override;
    void Swap() override;

private:
    CStyleTable* LiveStyle(bool create);
    void Restore(CStyleTable* live);

    std::unique_ptr<CStyleTable> saved_;
};
