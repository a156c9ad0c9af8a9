#pragma once
#include <map>

#include "model/CBaseActions.h"
#include "model/CFontStyle.h"

// Undoes a change of one entry of the project's shared fonts.
class CActionElemeFont : public CBaseActions {
public:
    // Keeps a copy of the map's entry for the key, when there is one.
    void SetFont(int key, std::map<int, CFontStyle>* fontMap);
    void Capture() override {}
    void Swap() override;
    // The page re-lays out its text when the last swap changed family or size.
    bool WasVisible() const { return visible_; }

private:
    int key_ = 0;
    CFontStyle saved_;
    std::map<int, CFontStyle>* fontMap_ = nullptr;
    bool visible_ = false;
};
