#pragma once
// The colour field: a caption and a swatch of the colour (a checkerboard
// shows through a clear colour); a click opens the colour picker. A colour
// (or no colour) chosen there is stored and reported with
// ToolkitMsg::ColorChosen; cancelling reports nothing. Space or Enter on
// the focused field opens the picker as a click does.
#include "model/CColorRGBA.h"
#include "platform/os/CButtonBehavior.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIColorSelector.h"

#include <memory>

class CUIColorButtom : public CUControls {
public:
    static constexpr int kSwatchSize = 20;
    static constexpr os::UINT kCheckerId = 134;

    CUIColorButtom();
    ~CUIColorButtom() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetColor(const CColorRGBA& colour);
    void GetColor(CColorRGBA& out) const { out = colour_; }
    os::RECT SwatchRect() const;
    CUIColorSelector* OpenPicker() const { return picker_.get(); }

    void Draw(gfx::Graphics* g) override;

protected:
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnKeyUp(int vk, os::KeyFlags flags) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    int CaptionBoxWidth() const;
    void ClosePicker();
    void ShowPicker();
    // Repaints on a change of look and opens the picker on a click.
    void Apply(os::CButtonBehavior::Outcome outcome);

    CColorRGBA colour_;
    os::COLORREF frameColour_ = os::RGB(57, 57, 57);
    std::unique_ptr<gfx::Pen> framePen_;
    std::unique_ptr<gfx::SolidBrush> swatchBrush_;
    const gfx::Bitmap* checker_ = nullptr;
    os::CButtonBehavior behaviour_;
    std::unique_ptr<CUIColorSelector> picker_;
};
