#pragma once
// The base of the designer's dialogs: a drawn frame (30-pixel caption with
// title and close box, the subclass's content, a 50-pixel bar with "确定"
// and "取消"), a drop shadow, centred on the work area, dragged by its
// caption, ended with 1 (OK) or 2 (Cancel). The framework dialog's Tab walk
// reaches "确定" and "取消" after the content's controls; the dialog holds
// the focus for them.
// RunModal is the one way to show it: it disables the floating panes
// meanwhile and, over the backdrop, dims the main window.
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"
#include "uikit/base/CWndShadow.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/SolidBrush.h"

#include <memory>
#include <string>
#include <vector>

class CUIEdit;

class CUIDialogShadow : public os::TypedWnd<os::CDialogEx> {
public:
    static constexpr int kCaptionHeight = 30;
    static constexpr int kButtonBarHeight = 50;
    static constexpr int kBothButtons = 1;
    static constexpr int kOkOnly = 0;
    // Posted to itself at the end of its initialisation.
    static constexpr os::UINT kFocusFirstField = 0x1509;

    CUIDialogShadow();
    ~CUIDialogShadow() override;

    int RunModal(bool overBackdrop);
    bool OnInitDialog() override;
    void LayoutFrame();
    os::RECT GetContentRect() const;
    void SetBodyFont(os::COLORREF colour, const std::wstring& face, int size);
    void ResetBodyFont();

    void SetTitle(const std::wstring& title) { title_ = title; }
    const std::wstring& GetTitle() const { return title_; }
    void SetButtonMode(int mode) { buttonMode_ = mode; }
    // Content size before the frame is laid out; the whole size after.
    void SetContentSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    os::RECT OkRect() const { return ok_.rect; }
    os::RECT CancelRect() const { return cancel_.rect; }
    os::RECT CloseRect() const { return closeBox_; }
    bool IsOkShown() const { return ok_.shown != 0; }
    bool IsCancelShown() const { return cancel_.shown != 0; }
    void DescribeItems(os::ItemSink& sink) const override;
    // The drawn button of the bar that has the keyboard focus, nullptr for none.
    bool IsOkFocused() const { return HasButtonFocus(ok_); }
    bool IsCancelFocused() const { return HasButtonFocus(cancel_); }

protected:
    virtual void DrawButtonBar(gfx::Graphics* g, bool force);
    virtual void Draw(gfx::Graphics* g);
    virtual void DrawContent(gfx::Graphics* g) {}
    virtual void OnMouseLeaveHook() {}
    virtual void OnLButtonDownHook(int x, int y);
    virtual void OnLButtonUpHook(int x, int y);

    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnMouseLeaveMessage() override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override;
    void OnKeyDown(int vk, os::KeyFlags flags) override;
    void OnKeyUp(int vk, os::KeyFlags flags) override;
    void OnSetFocus(os::HWND losing) override;
    void OnKillFocus(os::HWND gaining) override;
    os::LRESULT OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    void OnDestroy() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    struct BodyFont {
        int lineHeight = 0;
        gfx::SolidBrush brush;
        gfx::Font font;
    };
    struct Button {
        std::wstring caption;
        os::RECT rect;
        int shown = 0;
        os::SIZE captionSize;
        os::CButtonBehavior behaviour;
    };

    os::LRESULT OnAttachWindow(os::HWND popup);
    // The first field (top-most, then left-most edit) takes the focus unless
    // something in the dialog has it already.
    void FocusFirstField();
    static void SelectFocusedText(os::HWND focus);
    static void CollectEdits(os::HWND parent, std::vector<CUIEdit*>& edits);
    // The bar's buttons a user reaches with Tab after the controls.
    std::vector<Button*> BarStops();
    int DrawnStopCount() override;
    int FocusedDrawnStop() override;
    void FocusDrawnStop(int index) override;
    // The dialog itself holds the focus while one of its drawn buttons has it.
    void FocusBarButton(Button* button);
    bool HasButtonFocus(const Button& button) const;
    void PressBarButton(const Button& button);
    os::LRESULT OnOwnerMoved();
    void DisableFloatingPanes();
    void MeasureButton(Button& button);
    void RepaintIfChanged(os::CButtonBehavior::Outcome outcome, const os::RECT& rect);

    gfx::SolidBrush captionBrush_{gfx::Color::FromRgb(239, 239, 239)};
    gfx::Pen crossPen_{gfx::Color::FromRgb(57, 57, 57), 1};
    gfx::Pen crossHoverPen_{gfx::Color::FromRgb(255, 255, 255), 1};
    gfx::SolidBrush closeHoverBrush_{gfx::Color::FromRgb(238, 83, 21)};
    gfx::SolidBrush buttonBrush_{gfx::Color::FromRgb(57, 57, 57)};
    gfx::SolidBrush buttonTextBrush_{gfx::Color::FromRgb(255, 255, 255)};
    gfx::SolidBrush buttonBarBrush_{gfx::Color::FromRgb(246, 246, 246)};
    gfx::SolidBrush okBrush_{gfx::Color::FromRgb(33, 73, 255)};
    gfx::SolidBrush hoverButtonBrush_{gfx::Color::FromRgb(238, 83, 21)};
    os::RECT closeBox_;
    os::CButtonBehavior close_;
    int trackingArmed_ = 0;
    os::RECT buttonPadding_{18, 8, 18, 8};
    int hasAttachedWindows_ = 0;
    std::vector<os::HWND> disabledFloatingPanes_;
    int titleTop_ = 0;
    CWndShadow shadow_;
    int width_ = 100;
    int height_ = 100;
    os::HWND ownHwnd_ = nullptr;
    os::COLORREF backColour_ = os::RGB(255, 255, 255);
    std::wstring title_;
    std::wstring bodyFace_;
    int bodySize_ = 13;
    os::SIZE titleSize_;
    gfx::SolidBrush bodyTextBrush_{gfx::Color::FromRgb(57, 57, 57)};
    int buttonMode_ = kBothButtons;
    Button ok_;
    Button cancel_;
    os::SIZE workArea_;
    std::unique_ptr<BodyFont> bodyFont_;
    int buttonBarShown_ = 1;
    Button* focusedButton_ = nullptr;
};
