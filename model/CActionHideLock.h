#pragma once
#include "model/CBaseActions.h"
#include "model/CElementList.h"

// Undoes showing or hiding (code 14) or locking or unlocking (code 13) the
// listed elements.
class CActionHideLock : public CBaseActions {
public:
    static constexpr int kVisibleFlag = 14;
    static constexpr int kLockedFlag = 13;

    void SetElements(const CElementList& elements, int code);
    void Capture() override {}
    void Swap() override;
    int GetCode() const { return code_; }

private:
    int code_ = kVisibleFlag;
    CElementList elements_;
};
