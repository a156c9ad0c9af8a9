#pragma once
// What the tool bar shows in its corner toast: a window that makes itself
// inside the toast and answers ToolkitMsg::ContentSize with its size.
#include "platform/os/CWnd.h"
#include "uikit/base/TypedWnd.h"

class CUINoticeContent : public TypedWnd<os::CWnd> {
public:
    // Creates the content's window as a child of the toast.
    virtual bool CreateIn(os::CWnd& toast) = 0;
};
