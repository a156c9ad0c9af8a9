/*
 * Fills a table of callbacks with the application's services and hands it to the server-event
 * dialogs. Nearly all of them are thin lambdas that forward to the application or its menu tools
 * when called. They hold the application by reference, so it must outlive the installed table.
 */
#include "shell/EventDialogHost.h"

#include "editors/dynamic/EventDialogServices.h"
#include "platform/os/WinConstants.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "uikit/base/CUIResourceManager.h"

void InstallEventDialogHost(CTAVROSoftApp& app)
{
    eventdlg::Host host;
    host.findSystemFunction = [&app](const std::wstring& name, std::vector<int>& kinds) {
        // The caller's kinds are overwritten only when the name is found; otherwise they stay as
        // they were and the answer is false.
        const CTAVROSoftApp::SysVariable* found = app.FindSysVariable(name);
        if (found)
            kinds = found->paramKinds;
        return found != nullptr;
    };
    host.uiFace = [&app] { return app.GetResourceManager().DefaultFace(); };
    // A default argument does not travel with a function's address, so a call through the host has
    // to give the edit type.
    host.makeEdit = MakeDialogEdit;
    host.showAddEditDeleteMenu = [&app](os::CWnd* owner, os::POINT screen) {
        app.GetMenuTools().ShowAddEditDeleteMenu(owner, screen);
    };
    host.showDeleteMenu = [&app](os::CWnd* owner, os::POINT screen) { app.GetMenuTools().ShowDeleteMenu(owner, screen); };
    host.showEventListMenu = [&app](os::CWnd* owner, os::POINT screen, bool withIdentifier) {
        app.GetMenuTools().ShowEventListMenu(owner, screen, withIdentifier);
    };
    host.showAnimationTimeMenu = [&app](os::CWnd* owner, os::POINT screen) {
        app.GetMenuTools().ShowAnimationMenu(owner, screen);
    };
    host.showComponentMenu = [&app](os::CWnd* owner, os::POINT screen) {
        app.GetMenuTools().ShowComponentMenu(owner, screen);
    };
    eventdlg::InstallHost(std::move(host));
}
