#pragma once
// The base of small modal sub-panels: a popup at a given screen rectangle
// with a drop shadow, a light back colour and a title strip across its top
// holding the title and a round close button, which ends the panel with 2.
// Subclasses add controls below the strip.
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/CButtonBehavior.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"
#include "uikit/base/CWndShadow.h"

#include <string>

class CUIPanle : public os::TypedWnd<os::CDialogEx> {
public:
    static constexpr int kTitleHeight = 22;

    CUIPanle();
    ~CUIPanle() override;

    // relativeTo null: the rectangle is in screen coordinates; else its
    // top-left corner is in that window's client coordinates.
    void SetAnchorRect(const os::RECT& rect, os::CWnd* relativeTo);
    // Before the panel runs.
    void SetTitle(const std::wstring& title) { title_ = title; }
    const std::wstring& GetTitle() const { return title_; }
    void DescribeItems(os::ItemSink& sink) const override;
    bool OnInitDialog() override;
    os::RECT CloseRect() const { return closeBox_; }

protected:
    virtual void CreateContent() {}
    virtual void Draw(gfx::Graphics* g);
    void DrawTitleStrip(gfx::Graphics* g);

    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnCaptureChanged(os::HWND gaining) override;

    CWndShadow shadow_;
    os::COLORREF backColour_ = os::RGB(246, 246, 246);
    gfx::SolidBrush stripBrush_{gfx::Color::FromRgb(232, 232, 232)};
    gfx::SolidBrush titleBrush_{gfx::Color::FromRgb(57, 57, 57)};
    std::wstring title_;
    gfx::SolidBrush closeBrush_{gfx::Color::FromRgb(57, 57, 57)};
    gfx::SolidBrush closeHoverBrush_{gfx::Color::FromRgb(238, 83, 21)};
    gfx::Pen crossPen_{gfx::Color::FromRgb(255, 255, 255), 1};
    os::RECT closeBox_;
    os::POINT crossStart_;
    os::POINT crossEnd_;
    os::CButtonBehavior close_;
    os::CWnd* anchorWindow_ = nullptr;
    os::RECT anchor_;
};
