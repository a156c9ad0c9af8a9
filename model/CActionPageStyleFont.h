/*
 * Declares an undo action that works on page data instead of an element.
 */
#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CFontStyle.h"

struct CPageData;

// Undoes a change of the page's font.
class CActionPageStyleFont : public CBaseActions {
public:
    // Has to come before Capture and Swap, which both read through this pointer.
    void SetPageData(CPageData* page) { page_ = page; }
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CFontStyle> saved_;
    CPageData* page_ = nullptr;
};
