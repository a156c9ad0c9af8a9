#pragma once
// Connects the page-component pane to the application: its hub slot (the
// element or page shown, the events chosen in the event lists) and its menu.
#include "editors/panes/PageModulePaneHost.h"
#include "shell/CHubPanel.h"

class CUIPageModule;

class CPageModulePaneLink : public CHubPanel, public PageModulePaneHost {
public:
    explicit CPageModulePaneLink(CUIPageModule& pane);
    ~CPageModulePaneLink() override;

    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override;

    void ShowPageModuleMenu(os::CWnd* pane, os::POINT screen) override;

private:
    CUIPageModule& pane_;
};
