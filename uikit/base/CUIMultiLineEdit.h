#pragma once
// The multi-line text input inside a text area: typing, a caret, click and
// drag selection, arrows, Home and End, Backspace and Delete, Ctrl+A, C, V
// and X, the wheel and the window's vertical scroll bar. Lines break at
// "\r\n" (a lone "\n" also breaks); the text keeps the breaks as given.
#include "platform/gfx/GdiFont.h"
#include "platform/os/TypedWnd.h"

#include <string>
#include <vector>

class CUIMultiLineEdit : public os::TypedWnd<os::CWnd> {
public:
    bool Create(os::DWORD style, const os::RECT& rect, os::CWnd* parent, os::UINT id);
    // The font is borrowed; it must outlive the edit.
    void SetFont(const gfx::GdiFont* font);
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return text_; }
    // Selection as text indexes; start may lie after end.
    void SetSel(std::size_t start, std::size_t end);
    std::size_t SelStart() const { return std::min(anchor_, caret_); }
    std::size_t SelEnd() const { return std::max(anchor_, caret_); }
    void ReplaceSel(const std::wstring& text);
    int LineCount() const { return int(lines_.size()); }
    int LineHeight() const;
    int FirstVisibleLine() const { return firstLine_; }

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnChar(wchar_t character, os::KeyFlags flags) override;
    void OnVScroll(int code, int position) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;

private:
    struct Line {
        std::size_t start;
        std::size_t length;  // without the break
    };

    void SplitLines();
    int LineOf(std::size_t index) const;
    float XOf(std::size_t index) const;
    std::size_t IndexAt(os::POINT point) const;
    void MoveCaret(std::size_t index, bool extend);
    // Left or right by one character, over a line break as a whole.
    std::size_t Step(std::size_t index, int direction) const;
    std::size_t Vertical(std::size_t index, int lines) const;
    void Changed();
    void ScrollTo(int firstLine);
    void EnsureCaretVisible();
    void UpdateScrollBar();
    void PlaceCaret();
    int VisibleLines() const;
    const gfx::Font& DrawingFont() const;

    const gfx::GdiFont* font_ = nullptr;
    std::wstring text_;
    std::vector<Line> lines_{{0, 0}};
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    int firstLine_ = 0;
    bool selecting_ = false;
    bool focused_ = false;
};
