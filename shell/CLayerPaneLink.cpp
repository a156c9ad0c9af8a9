/*
 * Turns hub notices into calls on the layer pane, and answers the pane's own requests from the
 * application's menus and settings. The link installs itself as the pane's host when built and
 * withdraws when destroyed, so the pane must outlive it. It keeps no state beyond its reference to
 * the pane.
 */
#include "shell/CLayerPaneLink.h"

#include "canvas/CPageView.h"
#include "editors/panes/CUILayer.h"
#include "model/CElemeBaseAttrModel.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CConfigStore.h"

#include <string>

CLayerPaneLink::CLayerPaneLink(CUILayer& pane) : pane_(pane)
{
    pane_.SetHost(this);
}

CLayerPaneLink::~CLayerPaneLink()
{
    // The pane was given a bare pointer to this object; it is cleared here so that the pane does
    // not call a host that is gone.
    pane_.SetHost(nullptr);
}

int CLayerPaneLink::OnHubNotice(HubAction action, HubArgument& argument)
{
    const CUILayer::ElementVector* list = argument.elements;
    CElemeBaseAttrModel* element = argument.element;
    const std::wstring* text = argument.text;
    switch (action) {
    case HubAction::ShowViewTree:
        pane_.LoadPage(argument.view);
        break;
    case HubAction::SelectNodes: pane_.SelectElements(list); break;
    case HubAction::ReinsertNodes: pane_.RefreshElements(list); break;
    case HubAction::DeleteNodes: pane_.RemoveElements(list); break;
    case HubAction::RebuildTree: pane_.RebuildTree(); break;
    case HubAction::RenameSelectedNode:
        if (text)
            pane_.RelabelElement(*text);
        break;
    case HubAction::UpdateNodeState:
        if (element)
            pane_.RefreshBadges(*element);
        break;
    case HubAction::RebuildFromElements:
        if (list)
            pane_.ReloadList(*list);
        break;
    case HubAction::ReAddNode:
        if (element)
            pane_.ReinsertElement(*element);
        break;
    case HubAction::AddNode:
        // A new element is placed by the list that holds it, and only a page can give that list,
        // so without a page in the pane the notice is dropped.
        if (element && pane_.View())
            pane_.InsertElement(*element, pane_.View()->GetHoldingList(element));
        break;
    case HubAction::ExpandNode:
        if (text)
            pane_.ExpandItem(*text);
        break;
    default: break;
    }
    return 0;
}

os::HWND CLayerPaneLink::HubWindow() const
{
    return pane_.m_hWnd;
}

void CLayerPaneLink::ShowLayerMenu(os::CWnd* canvas, os::POINT screen, bool masterPage)
{
    TheApp().GetMenuTools().ShowLayerMenu(canvas, screen, masterPage);
}

bool CLayerPaneLink::FollowsSelection() const
{
    return TheApp().GetConfig().followSelectionInLayers != 0;
}
