#pragma once
// The scale tab: the X and Y factors below the common transform rows; a
// missing or negative factor counts as 1, and (1, 1) is no scale.
#include "editors/style/CNTabStyleTransform.h"

class CNTabStyleScale : public CNTabStyleTransform {
public:
    static constexpr os::UINT kScaleXId = 1263;
    static constexpr os::UINT kScaleYId = 1264;

    void CTabBuild() override;
    void CTabLoad() override;
    void ReadControls() override;

    CUIEdit& ScaleXBox() { return scaleX_; }
    CUIEdit& ScaleYBox() { return scaleY_; }

private:
    CUIEdit scaleX_;
    CUIEdit scaleY_;
};
