#pragma once
// The rotate tab: one angle in degrees below the common transform rows.
#include "editors/style/CNTabStyleTransform.h"

class CNTabStyleRotate : public CNTabStyleTransform {
public:
    static constexpr os::UINT kRotateId = 1260;

    void CTabBuild() override;
    void CTabLoad() override;
    void ReadControls() override;

    CUIEdit& RotateBox() { return rotate_; }

private:
    CUIEdit rotate_;
};
