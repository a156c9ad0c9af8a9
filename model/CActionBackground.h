#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CIntPair.h"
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
    void DropLiveStyle();
    // The box the background picture is composed for: the element's outer
    // size, or the page's size.
    CIntPair BoxSize();

    std::unique_ptr<CStyleTable> saved_;
};
