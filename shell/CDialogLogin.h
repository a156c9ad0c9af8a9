#pragma once
// The start-up dialog: a 400 × 500 panel centred on the work area into which
// the start page slides from the right, taking input once it stands still.
// It ends with OK once the page has made an open request and with Cancel
// when the page is closed or Escape is pressed; Enter does nothing.
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"
#include "shell/CNTabOSProject.h"
#include "uikit/base/CWndShadow.h"

class CDialogLogin : public os::TypedWnd<os::CDialogEx> {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 500;
    static constexpr os::UINT kStartPageId = 1231;
    static constexpr os::WPARAM kSlideIn = 1;

    CDialogLogin();
    ~CDialogLogin() override;

    bool OnInitDialog() override;
    bool PreTranslateMessage(os::MSG* msg) override;
    void SlideIn();
    // The start page's request; null when nothing was chosen.
    const CProjectOpenRequest* GetOpenRequest() const { return startPage_.GetRequest(); }
    CNTabOSProject& StartPage() { return startPage_; }

protected:
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    os::LRESULT OnLoginMessage(os::WPARAM what);

    CWndShadow shadow_;
    CNTabOSProject startPage_;
    int slideOffset_ = 0;
    int slideStep_ = 0;
};
