#pragma once
#include <cstdint>
#include <map>

#include "model/CBaseActions.h"
#include "model/CElementList.h"

// Undoes a default-border change: of the selection with their descendants
// (refresh mode), or of every element of the page (whole-page mode, refresh
// flag 0).
class CActionDefaultBroder : public CBaseActions {
public:
    void SetElements(const CElementList& elements);
    void Capture() override {}
    void Swap() override;

private:
    void ListWholePage(const CElementList& elements);
    void SwapWholePage();
    void SwapSelection();

    std::map<CElemeBaseAttrModel*, std::int32_t> listedFlags_;
    std::map<CElemeBaseAttrModel*, std::int32_t> descendantFlags_;
    CElementList elements_;
};
