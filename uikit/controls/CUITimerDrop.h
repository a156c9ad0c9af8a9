#pragma once
// A drop-down list that closes itself when the pointer leaves it: at once
// when new, and on the second leave once it was shown again after the
// pointer had been inside.
#include "uikit/controls/CUIDrop.h"

class CUITimerDrop : public CUIDrop {
public:
    void ShowPopup(int showCommand) override;
    void UpdateCursor(int x, int y) override;
    void OnMouseLeave() override;

private:
    bool leaveArmed_ = true;
    bool pointerEntered_ = false;
};
