#pragma once
// The pop-up that edits one border side: line style, width (pixels) and
// colour. The caller writes the side before running it and reads it back
// after a result of 1; a side that would not be drawn comes back cleared.
#include "model/CBorderSide.h"
#include "uikit/base/CUIPanle.h"
#include "uikit/controls/CUIColorButtom.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUWndElemeValue.h"

class CUBorderPanle : public CUIPanle {
public:
    static constexpr os::UINT kStyleId = 1572;
    static constexpr os::UINT kWidthId = 1573;
    static constexpr os::UINT kColourId = 1574;
    // The size the border tab shows it at.
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 180;
    // The sheet row of the style icons: normal cells 0-3, hovered 4-7.
    static constexpr int kIconRow = 380;

    CBorderSide& Side() { return side_; }
    CUIEdit& StyleBox() { return style_; }
    CUWndElemeValue& WidthBox() { return width_; }
    CUIColorButtom& ColourButton() { return colour_; }

protected:
    void CreateContent() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    CUIEdit style_;
    CUIColorButtom colour_;
    CUWndElemeValue width_;
    CBorderSide side_;
};
