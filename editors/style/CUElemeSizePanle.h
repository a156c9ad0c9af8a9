#pragma once
// The pop-up that edits one length in pixels (the padding and margin tabs
// apply it to all four sides). After a result of 1 the length is a pixel
// value of 0 or more, or unset.
#include "model/CUnitValue.h"
#include "uikit/base/CUIPanle.h"
#include "uikit/controls/CUWndElemeValue.h"

class CUElemeSizePanle : public CUIPanle {
public:
    static constexpr os::UINT kValueId = 1573;
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 100;

    CUnitValue& Length() { return length_; }
    CUWndElemeValue& ValueBox() { return value_; }

protected:
    void CreateContent() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    CUWndElemeValue value_;
    CUnitValue length_;
};
