#pragma once
// The tag-component pane's hub slot: templates and plug-ins added, saved
// again, reloaded and taken away, and the project loaded or about to be.
#include "shell/CHubPanel.h"

class CUITagModule;

class CTagModuleSlot : public CHubPanel {
public:
    explicit CTagModuleSlot(CUITagModule& pane) : pane_(pane) {}

    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override;

private:
    CUITagModule& pane_;
};
