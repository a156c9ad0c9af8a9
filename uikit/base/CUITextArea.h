#pragma once
// A multi-line text input inside a drawn border. Enter always inserts a line
// break, even inside a dialog; Esc never closes the dialog.
#include "platform/gfx/GdiFont.h"
#include "uikit/base/CUIMultiLineEdit.h"
#include "uikit/base/CUControls.h"

#include <memory>

class CUITextArea : public CUControls {
public:
    static constexpr os::UINT kEditId = 2547;
    static constexpr int kFontHeight = 18;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void GetText(std::wstring& out) const;
    void SetText(const std::wstring& text);
    void SetBorderColor(os::COLORREF colour) { borderColour_ = colour; }
    int VisibleLines() const { return visibleLines_; }
    CUIMultiLineEdit& Edit() { return edit_; }

    bool PreTranslateMessage(os::MSG* msg) override;
    void Draw(gfx::Graphics* g) override;

protected:
    void OnSetFocus(os::HWND losing) override;

private:
    // The edit's scroll bar shows while it holds more lines than fit.
    void UpdateScrollBar();

    CUIMultiLineEdit edit_;
    std::unique_ptr<gfx::GdiFont> font_;
    int visibleLines_ = 0;
    std::wstring text_;
    std::unique_ptr<gfx::Pen> borderPen_;
    os::COLORREF borderColour_ = kNoColor;
};
