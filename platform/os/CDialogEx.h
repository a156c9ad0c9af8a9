#pragma once
// The framework dialog on the program's one dialog template (129: an empty
// popup whose size is set at run time). DoModal disables the owner, runs a
// nested loop until EndDialog, then enables and activates the owner again;
// Create makes a modeless, hidden dialog. Tab and Shift+Tab walk the focus
// through the controls of a top-level dialog, those of the dialogs and
// panels inside it included, then through the stops it draws itself.
#include "platform/os/CWnd.h"

#include <vector>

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
    bool PreTranslateMessage(MSG* msg) override;

    // Whether the top-level window holding this one is a dialog that walks
    // Tab: a field there leaves Tab to it.
    static bool WalksTabFor(HWND hwnd);

protected:
    bool CreateDialogWindow(HWND owner);

    // A top-level dialog walks Tab; a page inside another dialog leaves it
    // to the dialog outside.
    virtual bool WalksTab() const;
    // The stops the dialog draws itself (a button bar), reached after its
    // controls: how many, which one has the focus (-1 for none), and giving
    // one the focus.
    virtual int DrawnStopCount() { return 0; }
    virtual int FocusedDrawnStop() { return -1; }
    virtual void FocusDrawnStop(int) {}

    UINT templateId_;
    CWnd* parent_;
    bool modalRunning_ = false;
    bool ended_ = false;
    int result_ = -1;

private:
    // The visible, enabled controls under the dialog that take the focus,
    // top to bottom, then left to right.
    std::vector<HWND> TabStops() const;
    // A control with the Tab-stop style, or one answering the dialog-code
    // query (the fields, lists and drawn buttons that want keys).
    static bool IsTabStop(HWND window);
    static void CollectTabStops(HWND parent, std::vector<HWND>& stops);
    int FocusedStop(const std::vector<HWND>& windows);
    // Moves the focus to the next (or previous) stop, round at the ends.
    void MoveFocus(bool forward);
    // A field reached by Tab shows its text selected, so typing replaces it.
    static void SelectTextOf(HWND window);
};

}
