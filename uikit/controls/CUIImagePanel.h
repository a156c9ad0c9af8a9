#pragma once
// A framed picture: the control's image (set with SetIcon), or the default
// picture, stretched over the padded client area.
#include "uikit/base/CUControls.h"

class CUIImagePanel : public CUControls {
public:
    static constexpr os::UINT kDefaultPictureId = 169;

    CUIImagePanel();
    ~CUIImagePanel() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void Draw(gfx::Graphics* g) override;

private:
    os::COLORREF borderColour_ = 0xF0F0F0;
    const gfx::Bitmap* defaultPicture_ = nullptr;
    std::unique_ptr<gfx::Pen> borderPen_;
};
