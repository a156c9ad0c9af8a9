#pragma once
// The editors' dialog hosts (look, popup menus, server-event functions) that
// answer nothing and open nothing, installed while it lives; a test
// overrides what it watches.
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "editors/dynamic/EventDialogServices.h"

namespace tavrotest {

class QuietEventDialogHost : public DialogLookHost, public EditorMenuHost, public EventDialogHost {
public:
    QuietEventDialogHost()
    {
        dialoglook::InstallHost(this);
        editormenu::InstallHost(this);
        eventdlg::InstallHost(this);
    }
    ~QuietEventDialogHost() override
    {
        dialoglook::InstallHost(nullptr);
        editormenu::InstallHost(nullptr);
        eventdlg::InstallHost(nullptr);
    }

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
