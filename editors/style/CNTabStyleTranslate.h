#pragma once
// The translate tab: two lengths (px or %) below the common transform
// rows. The origin does not apply to a translation: its boxes are shown
// but disabled, and this tab reads only its own part.
#include "editors/style/CNTabStyleTransform.h"

class CNTabStyleTranslate : public CNTabStyleTransform {
public:
    static constexpr os::UINT kTranslateXId = 1263;
    static constexpr os::UINT kTranslateYId = 1264;

    void CTabBuild() override;
    void CTabLoad() override;
    void ReadControls() override;

    CUWndElemeValue& TranslateXBox() { return translateX_; }
    CUWndElemeValue& TranslateYBox() { return translateY_; }

private:
    void BuildLengthRow(CUWndElemeValue& box, const wchar_t* caption, int row, os::UINT id);

    CUWndElemeValue translateX_;
    CUWndElemeValue translateY_;
};
