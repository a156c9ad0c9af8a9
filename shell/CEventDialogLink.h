#pragma once
// Gives the server-event dialogs and the editors' popup owners what they
// ask of the application (system functions, the interface face, the dialog
// edit, the popup menus). It installs itself while it lives.
#include "editors/dynamic/EventDialogHost.h"

class CTAVROSoftApp;

class CEventDialogLink : public EventDialogHost {
public:
    explicit CEventDialogLink(CTAVROSoftApp& app);
    ~CEventDialogLink() override;

    bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const override;
    std::wstring UiFace() const override;
    void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
                  os::UINT id, int editType) override;
    void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowDeleteMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier) override;
    void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowComponentMenu(os::CWnd* owner, os::POINT screen) override;

private:
    CTAVROSoftApp& app_;
};
