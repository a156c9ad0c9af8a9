#pragma once
// The header bar across the top of the main window, under the tool bar: a
// light band with a two-tone line at its foot that carries the designer's
// large item strips.
#include "uikit/base/CUControls.h"

class CUIHead : public CUControls {
public:
    static constexpr os::UINT kId = 0x3E73;
    static constexpr int kHeight = 55;
    static constexpr os::COLORREF kBack = os::RGB(0xEF, 0xEF, 0xEF);
    static constexpr os::COLORREF kDarkLine = os::RGB(144, 144, 144);
    static constexpr os::COLORREF kLightLine = os::RGB(219, 219, 219);

    CUIHead();
    ~CUIHead() override;

    bool Create(os::CWnd* parent, const os::RECT& rect);
    int Width() const { return width_; }

protected:
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void DrawGDI(gfx::DC& dc) override;

private:
    int width_ = 0;
};
