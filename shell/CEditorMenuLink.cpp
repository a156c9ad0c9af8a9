/*
 * Passes each popup menu request of the editors on to the application's menu tools. The
 * constructor installs the link as the host, so the application object must outlive it.
 */
#include "shell/CEditorMenuLink.h"

#include "editors/EditorMenuServices.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"

CEditorMenuLink::CEditorMenuLink(CTAVROSoftApp& app) : app_(app)
{
    editormenu::InstallHost(this);
}

CEditorMenuLink::~CEditorMenuLink()
{
    // Another host may have been installed since; withdrawing only when this one is still
    // installed leaves that other host in place.
    if (editormenu::InstalledHost() == this)
        editormenu::InstallHost(nullptr);
}

void CEditorMenuLink::ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowAddEditDeleteMenu(owner, screen);
}

void CEditorMenuLink::ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowDeleteMenu(owner, screen);
}

void CEditorMenuLink::ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    app_.GetMenuTools().ShowEventListMenu(owner, screen, withIdentifier);
}

void CEditorMenuLink::ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowAnimationMenu(owner, screen);
}

void CEditorMenuLink::ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowComponentMenu(owner, screen);
}
