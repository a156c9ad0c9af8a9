#pragma once
// A host for a small notice in the bottom-right corner of the work area (a
// toast): a top-most frameless tool window with a drop shadow that takes the
// size its content asks for (ToolkitMsg::ContentSize).
#include "platform/os/CWnd.h"
#include "uikit/base/CWndShadow.h"
#include "uikit/base/ToolkitMessages.h"

class CUIDialogRightButtomWnd : public os::CWnd {
public:
    static constexpr int kCornerGap = 10;

    explicit CUIDialogRightButtomWnd(os::CWnd* owner);
    ~CUIDialogRightButtomWnd() override;

    bool Create();
    // Sizes the toast for its content (a child of the toast), places it in
    // the corner and shows it. Without a toast window the content's window
    // is destroyed and false returned; the caller keeps the object.
    bool ShowFor(os::CWnd& content);

private:
    os::CWnd* owner_;
    CWndShadow shadow_;
};
