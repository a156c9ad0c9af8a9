#pragma once
// The colour chooser behind "other colours": red, green and blue typed as
// numbers from 0 to 255 beside a swatch of the result. OK keeps the colour;
// a number out of range or not a number is brought into range.
#include "platform/os/CDialogEx.h"
#include "platform/os/controls/CButton.h"
#include "platform/os/controls/CEdit.h"
#include "platform/os/controls/CStatic.h"

#include <array>

namespace os {

class CColorDialog : public CDialogEx {
public:
    static constexpr int kIdRed = 701;
    static constexpr int kIdGreen = 702;
    static constexpr int kIdBlue = 703;

    explicit CColorDialog(COLORREF initial, CWnd* parent = nullptr);
    COLORREF GetColor() const { return color_; }

    bool OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF ColorFromEdits() const;
    void OnPaint();

    COLORREF color_;
    std::array<CStatic, 3> labels_;
    std::array<CEdit, 3> edits_;
    CButton ok_;
    CButton cancel_;
    RECT swatch_{};
};

}
