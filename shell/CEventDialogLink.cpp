/*
 * Answers the event dialogs' lookups of system functions through the application's
 * FindSysVariable.
 */
#include "shell/CEventDialogLink.h"

#include "editors/dynamic/EventDialogServices.h"
#include "shell/CTAVROSoftApp.h"

CEventDialogLink::CEventDialogLink(CTAVROSoftApp& app) : app_(app)
{
    eventdlg::InstallHost(this);
}

CEventDialogLink::~CEventDialogLink()
{
    if (eventdlg::InstalledHost() == this)
        eventdlg::InstallHost(nullptr);
}

// Returns false for an unknown name and then leaves paramKinds as the caller passed it.
bool CEventDialogLink::FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const
{
    const CTAVROSoftApp::SysVariable* found = app_.FindSysVariable(name);
    if (found)
        paramKinds = found->paramKinds;
    return found != nullptr;
}
