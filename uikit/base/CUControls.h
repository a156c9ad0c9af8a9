#pragma once
// The base of the custom-drawn child controls: a private window class per
// instance, the control's text, fonts, padding and back colour, a
// double-buffered paint (memory bitmap, GDI step, GDI+ step, one copy), mouse
// tracking, and the convention by which a control reports to its parent:
// SendMessage of a ToolkitMsg number, lParam the control's address.
#include "platform/os/TypedWnd.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CUIFontSpec.h"

#include "platform/gfx/DC.h"

#include <memory>
#include <optional>
#include <string>

class CUControls : public os::TypedWnd<os::CWnd>, public CUIBaseWnd {
public:
    static constexpr os::COLORREF kTextColour = os::RGB(57, 57, 57);

    CUControls();
    ~CUControls() override;

    // Registers "<className><guid>" and creates the child window under that
    // name; throws "无法创建窗口：" + that name when the window cannot be made.
    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, const std::wstring& className);
    os::UINT GetID() const { return id_; }

    // Text and font are configured before Create; afterwards the first
    // measured size and colour stay.
    void SetText(const std::wstring& text, int gap, const std::wstring& face, os::COLORREF colour, int size);
    const std::wstring& GetText() const { return text_; }
    os::SIZE GetTextSize() const { return textSize_; }
    void UpdateTextMetrics();
    void SetValueFont(os::COLORREF colour, const std::wstring& face, int style, int size);
    void UpdateValueFont(bool measure);
    void MeasureValueLine();
    void SetPadding(int left, int top, int right, int bottom) { padding_ = {left, top, right, bottom}; }
    void SetBackColor(os::COLORREF colour) { backColour_ = colour; }
    void SetBackColorRGB(int r, int g, int b) { backColour_ = os::RGB(r, g, b); }
    os::COLORREF GetBackColor() const { return backColour_; }

    void PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back);

    // Esc goes on to the modal dialog that holds the control, which closes
    // as its close box does; anywhere else (panes, popups) a control
    // swallows it.
    bool PreTranslateMessage(os::MSG* msg) override;
    // Whether the top-level window holding this one is a dialog running
    // modally, other than the main window: the one Escape and Enter are
    // meant for.
    static bool InModalDialog(os::HWND hwnd);
    // The window's own text is its private class name; the control shows its text.
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    // The pointer rested on the control (once per entry).
    virtual void OnHover(os::MouseFlags flags, os::POINT point) {}
    // GDI drawing on the memory DC before the GDI+ layer.
    virtual void DrawGDI(gfx::DC& dc) {}
    // A key routed by the main window to the focused control.
    virtual void OnUIMessage(os::WPARAM key) {}

    void OnPaint() override;
    void OnSize(int width, int height) override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnMouseHover(os::MouseFlags flags, os::POINT point) override;
    void OnMouseLeaveMessage() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // Sends a notice to the parent with this control's address.
    os::LRESULT NotifyParent(os::UINT message, os::WPARAM value) const;
    std::wstring DefaultFace() const;

    CUIFontSpec textFont_;
    std::wstring text_;
    int gap_ = 0;
    os::SIZE textSize_;
    std::optional<CUIFontSpec> valueFont_;
    std::unique_ptr<gfx::SolidBrush> valueTextBrush_;
    std::unique_ptr<gfx::SolidBrush> textBrush_;
    os::RECT padding_{5, 5, 5, 5};
    int valueLineHeight_ = 0;
    os::UINT id_ = 0;
    os::COLORREF backColour_ = os::RGB(255, 255, 255);
    os::HWND parentHwnd_ = nullptr;
};
