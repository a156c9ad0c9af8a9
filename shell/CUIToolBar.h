#pragma once
// The main window's tool bar: the top command strip, a right-aligned status
// text and the zoom slider captioned "视图比例". It relays zoom changes
// between the slider and the main view and shows one delayed notice at a
// time in a corner toast.
#include "shell/CUITopSysEnum.h"
#include "uikit/base/CUIDialogRightButtomWnd.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUINoticeContent.h"
#include "uikit/docking/CUISplit.h"

#include <memory>

class CUIToolBar : public CUControls {
public:
    static constexpr os::UINT kId = 173258;
    static constexpr os::UINT kCommandStripId = 1710;
    static constexpr os::UINT kSliderId = 1711;
    static constexpr os::UINT kStatusId = 1712;
    static constexpr os::UINT_PTR kNoticeTimer = 125;
    static constexpr int kMaxZoom = 400;
    static constexpr os::COLORREF kBack = os::RGB(239, 239, 239);

    CUIToolBar();
    ~CUIToolBar() override;

    bool Create(os::CWnd* parent, const os::RECT& rect);
    // The receiver of ToolkitMsg::ZoomFromToolBar.
    void SetMainView(os::HWND mainView) { mainView_ = mainView; }
    // The slider is enabled exactly while a page view is current.
    void UpdateZoomEnabled();
    // The slider is disabled while the selected element is edit-blocked.
    void EnableForView(bool editBlocked);
    void Redraw();
    // Takes the content; a delay of 0 shows it at once. While a notice
    // shows, a new one is dropped.
    void ShowNotice(std::unique_ptr<CUINoticeContent> content, int delaySeconds);

    CUISplit& Slider() { return slider_; }
    CUIText& Status() { return status_; }
    const CUIDialogRightButtomWnd* Toast() const { return toast_.get(); }

protected:
    void OnSize(int width, int height) override;
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void LayoutRects(os::RECT* strip, os::RECT* status, os::RECT* slider) const;
    void ForgetClosedNotice();
    void ShowNoticeNow();

    CUISplit slider_;
    CUIText status_;
    CUITopSysEnum commandStrip_;
    std::unique_ptr<CUIDialogRightButtomWnd> toast_;
    std::unique_ptr<CUINoticeContent> content_;
    os::HWND mainView_ = nullptr;
};
