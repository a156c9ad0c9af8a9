#pragma once
// The skew tab: two angles in degrees below the common transform rows.
#include "editors/style/CNTabStyleTransform.h"

class CNTabStyleSkew : public CNTabStyleTransform {
public:
    static constexpr os::UINT kSkewXId = 1263;
    static constexpr os::UINT kSkewYId = 1264;

    void CTabBuild() override;
    void CTabLoad() override;
    void ReadControls() override;

    CUIEdit& SkewXBox() { return skewX_; }
    CUIEdit& SkewYBox() { return skewY_; }

private:
    CUIEdit skewX_;
    CUIEdit skewY_;
};
