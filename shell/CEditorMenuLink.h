#pragma once
// Opens the editors' popup menus with the program's menu tools. It installs
// itself while it lives.
#include "editors/EditorMenuHost.h"

class CTAVROSoftApp;

class CEditorMenuLink : public EditorMenuHost {
public:
    explicit CEditorMenuLink(CTAVROSoftApp& app);
    ~CEditorMenuLink() override;

    void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowDeleteMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier) override;
    void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen) override;
    void ShowComponentMenu(os::CWnd* owner, os::POINT screen) override;

private:
    CTAVROSoftApp& app_;
};
