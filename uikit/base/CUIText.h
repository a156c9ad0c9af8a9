#pragma once
// A text label: one line or wrapped, top-left, vertically centred or
// right-aligned, optionally underlined, optionally clickable with its own
// cursor. A click tells the parent with ToolkitMsg::LabelClicked.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

class CUIText : public CUControls {
public:
    enum Alignment : int { kAlignTopLeft = 0, kAlignMiddle = 1, kAlignRight = 2 };

    CUIText();
    ~CUIText() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    using CUControls::SetText;
    void SetText(const std::wstring& text, int size, bool redraw);
    void SetTextDefault(const std::wstring& text, bool redraw) { SetText(text, 12, redraw); }
    void SetTextOnly(const std::wstring& text) { text_ = text; }
    void SetVerticalCenter() { alignment_ = kAlignMiddle; }
    void SetRightAlign() { alignment_ = kAlignRight; }
    // Moves the text block down by half the free height.
    void SetVerticalCentring(bool on) { verticalCentring_ = on; }
    void SetCursorKind(int kind) { labelCursor_ = kind; }
    void SetLineColor(os::COLORREF colour) { lineColour_ = colour; }
    void SetWrap(bool wrap) { wrap_ = wrap; }

    void UpdateCursor(int x, int y) override;
    void CreateResources() override;
    void OnMouseLeave() override;
    void Draw(gfx::Graphics* g) override;

protected:
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;

private:
    std::unique_ptr<gfx::Font> font_;
    std::unique_ptr<gfx::Pen> linePen_;
    int verticalCentring_ = 0;
    os::COLORREF lineColour_ = kNoColor;
    int alignment_ = kAlignTopLeft;
    int labelCursor_ = kCursorArrow;
    int wrap_ = 0;
};
