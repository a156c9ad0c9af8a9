#pragma once
// Connects the layer pane to the application: its hub slot (the page, the
// elements added, removed, changed and selected) and what the pane asks for
// (the layer menu, the follow-the-selection setting).
#include "editors/panes/LayerPaneHost.h"
#include "shell/CHubPanel.h"

class CUILayer;

class CLayerPaneLink : public CHubPanel, public LayerPaneHost {
public:
    explicit CLayerPaneLink(CUILayer& pane);
    ~CLayerPaneLink() override;

    int OnHubNotice(HubAction action, HubArgument& argument) override;
    os::HWND HubWindow() const override;

    void ShowLayerMenu(os::CWnd* canvas, os::POINT screen, bool masterPage) override;
    bool FollowsSelection() const override;

private:
    CUILayer& pane_;
};
