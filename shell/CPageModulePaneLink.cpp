/*
 * Turns hub notices into calls on the pane and hands the pane's menu requests to the application's
 * menu tools; the pane is held by reference and must outlive this object, because the destructor
 * still calls it.
 */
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
    // Withdraws the pointer given in the constructor, so the pane is not left with a host that no
    // longer exists.
    pane_.SetHost(nullptr);
}

int CPageModulePaneLink::OnHubNotice(HubAction action, HubArgument& argument)
{
    // Either pointer may be null; the event cases below then leave the pane unchanged.
    const ServerEventRecord* serverEvent = argument.serverEvent;
    const ScriptEventRecord* scriptEvent = argument.scriptEvent;
    switch (action) {
    case HubAction::ShowElementComponents: pane_.SetElement(argument.element); break;
    case HubAction::ShowPageComponents: pane_.SetPage(argument.view); break;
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
    // The result is 0 for handled and ignored actions alike.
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
