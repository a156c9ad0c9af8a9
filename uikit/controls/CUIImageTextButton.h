#pragma once
// A push or toggle button with an icon from the sprite sheet and a text,
// with colour sets for hover, pressed or checked, and disabled. It reports a
// click to its parent with ToolkitMsg::ButtonClicked. The example of a
// button-like control: os::CButtonBehavior keeps hover, press and capture; the
// control only draws the state and reacts to a click.
#include "platform/os/CButtonBehavior.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

class CUIImageTextButton : public CUControls {
public:
    CUIImageTextButton();
    ~CUIImageTextButton() override;

    void SetToggle(bool toggle) { toggle_ = toggle; }
    void SetIconLayout(int gap, bool iconFirst);
    void SetBorder(int width, os::COLORREF normal, os::COLORREF hover);
    void SetHoverColors(os::COLORREF back, os::COLORREF text, os::COLORREF border);
    void SetCheckedColors(os::COLORREF back, os::COLORREF text, os::COLORREF border);
    void SetIconIndexes(int normal, int hover, int disabled);
    void SetCheckedIconIndexes(int checked, int checkedHover, int checkedDisabled);

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    using CUControls::SetText;
    void SetText(const std::wstring& text);
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    const os::CButtonBehavior& Behaviour() const { return behaviour_; }

    void Draw(gfx::Graphics* g) override;
    void OnMouseLeave() override;

protected:
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    // A quick second click is a press too.
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override { OnLButtonDown(flags, point); }
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnKeyUp(int vk, os::KeyFlags flags) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    struct Look {
        const gfx::SolidBrush* back;
        const gfx::SolidBrush* text;
        const gfx::Pen* border;
        int icon;
    };
    Look CurrentLook() const;
    os::RECT Hit() const { return {0, 0, clientSize_.cx, clientSize_.cy}; }
    // Repaints on a change of look and acts on a click.
    void Apply(os::CButtonBehavior::Outcome outcome);
    void Click();
    void DrawIcon(gfx::Graphics* g, int column, int x, int y) const;

    os::CButtonBehavior behaviour_;
    int borderWidth_ = 1;
    os::COLORREF normalBorder_ = 0xB8B8B8;
    os::COLORREF hoverBack_;
    os::COLORREF hoverText_;
    os::COLORREF hoverBorder_;
    os::COLORREF checkedBack_;
    os::COLORREF checkedText_;
    os::COLORREF checkedBorder_;
    int gap_ = 0;
    bool iconFirst_ = true;
    bool toggle_ = false;
    bool checked_ = false;
    int normalIcon_ = 0;
    int hoverIcon_ = 0;
    int disabledIcon_ = 0;
    int checkedIcon_ = 0;
    int checkedHoverIcon_ = 0;
    int checkedDisabledIcon_ = 0;
    std::unique_ptr<gfx::SolidBrush> hoverBackBrush_;
    std::unique_ptr<gfx::SolidBrush> hoverTextBrush_;
    std::unique_ptr<gfx::Pen> normalBorderPen_;
    std::unique_ptr<gfx::Pen> hoverBorderPen_;
    std::unique_ptr<gfx::SolidBrush> checkedBackBrush_;
    std::unique_ptr<gfx::SolidBrush> checkedTextBrush_;
    std::unique_ptr<gfx::Pen> checkedBorderPen_;
    os::POINT start_;
    int iconY_ = 0;
    int textY_ = 0;
};
