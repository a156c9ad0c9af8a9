#pragma once
// One overlay scroll bar: a semi-transparent popup 8 pixels thick over an
// edge of the view it scrolls, with a dark pill-shaped thumb. It tells the
// view its position with ToolkitMsg::ScrollPosition and follows the view or
// the main window as an attached popup.
#include "platform/gfx/DC.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"
#include "uikit/base/CAttachedOffset.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/ToolkitMessages.h"

class CUIScrollDialog : public os::TypedWnd<os::CDialogEx>, public CUIBaseWnd {
public:
    static constexpr int kThickness = 8;
    static constexpr os::BYTE kAlpha = 150;

    explicit CUIScrollDialog(os::CWnd* content);
    ~CUIScrollDialog() override;

    bool OnInitDialog() override;
    void AttachToOwner(os::CWnd* content);
    void SetRange(bool vertical, int range, int scrollWindowMode);
    void ScrollContent(int dx, int dy);
    void SetPos(int position);
    void ScrollByWheel(int delta);
    int GetPos() const { return position_; }
    int GetRange() const { return range_; }
    bool IsVertical() const { return vertical_ != 0; }
    // Thumb start and length along the bar for its current length.
    os::RECT ThumbRect() const;
    float Scale() const { return scale_; }
    // Keys go to the content instead (CommandMsg::ForwardedKey).
    bool PreTranslateMessage(os::MSG* msg) override;
    void Draw(gfx::Graphics* g) override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnSize(int width, int height) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnDestroy() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    int Length() const { return vertical_ ? clientSize_.cy : clientSize_.cx; }
    void UpdateScale();
    // Moves the position by the step (limited to 0 .. range) and scrolls the content.
    void MoveBy(int step);

    std::unique_ptr<gfx::SolidBrush> thumbBrush_;
    int range_ = 0;
    int vertical_ = 1;
    int position_ = 0;
    os::CWnd* content_;
    int dragging_ = 0;
    os::RECT thumb_;
    os::POINT lastPoint_;
    CAttachedOffset attached_;
    float scale_ = 1.0f;
    int scrollWindowMode_ = 1;
};
