#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CGuideRecord.h"

// Undoes creating, removing or moving one guide line of the page. The guide
// is found again by its name.
class CActionAuxiliary : public CBaseActions {
public:
    static constexpr int kCreated = 1;
    static constexpr int kRemoved = 2;
    static constexpr int kMoved = 3;

    void SetRecord(const CGuideRecord& guide, int state);
    int GetState() const { return state_; }
    // A guide about to be removed: its place among the page's guides.
    void Capture() override;
    void Swap() override;

private:
    std::unique_ptr<CGuideRecord> guide_;
    int state_ = kCreated;
    // Where a removed guide stood among the page's guides, so that it comes
    // back to the same place in the page file.
    int place_ = -1;
};
