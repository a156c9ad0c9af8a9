#pragma once
// The designer's main window, run modally by the application's start-up: it
// shows itself maximised with the product title and version in its caption,
// keeps Enter and Escape from closing it, and lets the desktop's close go
// through its closing check.
#include "platform/os/CDialogEx.h"

class CTAVROSoftDlg : public os::CDialogEx {
public:
    static constexpr os::UINT kTemplateId = 46;

    CTAVROSoftDlg();

    bool OnInitDialog() override;
    os::LRESULT WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool PreTranslateMessage(os::MSG* msg) override;

    // Title and version; with a project, "name[folder] - " before them.
    void UpdateCaption();
    // Saves the window layout; true when the window may close.
    bool CanClose();
    // Asks "确定要退出系统！" and closes unless refused or held by CanClose.
    void ConfirmExit();

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

private:
    void OnSize(int cx, int cy);
    os::LRESULT OnSysCommand(os::WPARAM command, os::LPARAM lParam);

    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
