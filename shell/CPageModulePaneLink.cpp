#include "shell/CPageModulePaneLink.h"

#include "canvas/CPageView.h"
#include "editors/panes/CUIPageModule.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ScriptEventRecord.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "store/ServerEventRecord.h"

CPageModulePaneLink::CPageModulePaneLink(CUIPageModule& pane) : pane_(pane)
{
    pane_.SetHost(this);
}

CPageModulePaneLink::~CPageModulePaneLink()
{
    pane_.SetHost(nullptr);
}

int CPageModulePaneLink::OnHubAction(HubAction action, void* argument)
{
    const auto* serverEvent = static_cast<const ServerEventRecord*>(argument);
    const auto* scriptEvent = static_cast<const ScriptEventRecord*>(argument);
    switch (action) {
    case HubAction::ShowElementComponents:
        pane_.SetElement(static_cast<CElemeBaseAttrModel*>(argument));
        break;
    case HubAction::ShowPageComponents: pane_.SetPage(static_cast<CPageView*>(argument)); break;
    case HubAction::AddServerEvent:
        if (serverEvent)
            pane_.AttachServerEvent(*serverEvent);
        break;
    case HubAction::RemoveServerEvent:
        if (serverEvent)
            pane_.DetachServerEvent(*serverEvent);
        break;
    case HubAction::AddScriptEvent:
        if (scriptEvent)
            pane_.AttachJsEvent(*scriptEvent);
        break;
    case HubAction::RemoveScriptEvent:
        if (scriptEvent)
            pane_.DetachJsEvent(*scriptEvent);
        break;
    default: break;
    }
    return 0;
}

os::HWND CPageModulePaneLink::HubWindow() const
{
    return pane_.m_hWnd;
}

void CPageModulePaneLink::ShowPageModuleMenu(os::CWnd* pane, os::POINT screen)
{
    TheApp().GetMenuTools().ShowPageModuleMenu(pane, screen);
}
