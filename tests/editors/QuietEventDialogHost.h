#pragma once
// An event-dialog host that answers nothing and opens nothing, installed
// while it lives; a test overrides what it watches.
#include "editors/dynamic/EventDialogServices.h"

namespace tavrotest {

class QuietEventDialogHost : public EventDialogHost {
public:
    QuietEventDialogHost() { eventdlg::InstallHost(this); }
    ~QuietEventDialogHost() override { eventdlg::InstallHost(nullptr); }

    bool FindSystemFunction(const std::wstring&, std::vector<int>&) const override { return false; }
    std::wstring UiFace() const override { return {}; }
    void MakeEdit(std::unique_ptr<CUIEdit>&, os::CWnd*, const wchar_t*, const os::RECT&, os::UINT, int) override {}
    void ShowAddEditDeleteMenu(os::CWnd*, os::POINT) override {}
    void ShowDeleteMenu(os::CWnd*, os::POINT) override {}
    void ShowEventListMenu(os::CWnd*, os::POINT, bool) override {}
    void ShowAnimationTimeMenu(os::CWnd*, os::POINT) override {}
    void ShowComponentMenu(os::CWnd*, os::POINT) override {}
};

}
