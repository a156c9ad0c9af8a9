#pragma once
// The faint dark veil laid over the main window while a dialog runs: a
// layered popup at alpha 10 filled with RGB(57,57,57). Shortly after it shows
// it runs the dialog modally and ends with 1 when the dialog returned 1,
// else with 2.
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"

class CUIDialogShadow;

class CUIDialgBackGround : public os::TypedWnd<os::CDialogEx> {
public:
    static constexpr os::UINT kRunDialog = 0x1414;

    CUIDialgBackGround(CUIDialogShadow* dialog, const os::RECT& cover, os::CWnd* parent = nullptr);

    bool OnInitDialog() override;

protected:
    void OnPaint() override;
    os::LRESULT OnEraseBkgnd() override { return 1; }
    void OnTimer(os::UINT_PTR id) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    CUIDialogShadow* dialog_;
    os::RECT cover_;
};
