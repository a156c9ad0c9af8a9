#pragma once
// What the tool bar shows in its corner toast: a window that makes itself
// inside the toast and answers ToolkitMsg::ContentSize with its size.
#include "uikit/base/CUControls.h"
#include "uikit/base/ToolkitMessages.h"

class CUINoticeContent : public CUControls {
public:
    // Creates the content's window as a child of the toast.
    virtual bool CreateIn(os::CWnd& toast) = 0;
    // The tool bar that shows the notice; it closes the notice on
    // CommandMsg::CloseUpdateNotice.
    void SetNoticeBar(os::HWND bar) { noticeBar_ = bar; }
    os::HWND GetNoticeBar() const { return noticeBar_; }

private:
    os::HWND noticeBar_ = nullptr;
};
