#pragma once
// The framework dialog on the program's one dialog template (129: an empty
// popup whose size is set at run time). DoModal disables the owner, runs a
// nested loop until EndDialog, then enables and activates the owner again;
// Create makes a modeless, hidden dialog.
#include "platform/os/CWnd.h"

namespace os {

class CDialogEx : public CWnd {
public:
    static constexpr UINT kEmptyPopupTemplate = 129;

    explicit CDialogEx(UINT templateId = kEmptyPopupTemplate, CWnd* parent = nullptr);

    // The result given to EndDialog; -1 when the dialog could not be shown.
    virtual int DoModal();
    bool Create(UINT templateId, CWnd* parent);
    void EndDialog(int result);
    bool IsModalRunning() const { return modalRunning_; }

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool CreateDialogWindow(HWND owner);

    UINT templateId_;
    CWnd* parent_;
    bool modalRunning_ = false;
    bool ended_ = false;
    int result_ = -1;
};

}
