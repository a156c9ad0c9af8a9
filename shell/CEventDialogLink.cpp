#include "shell/CEventDialogLink.h"

#include "editors/dynamic/EventDialogServices.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "uikit/base/CUIResourceManager.h"

CEventDialogLink::CEventDialogLink(CTAVROSoftApp& app) : app_(app)
{
    eventdlg::InstallHost(this);
}

CEventDialogLink::~CEventDialogLink()
{
    if (eventdlg::InstalledHost() == this)
        eventdlg::InstallHost(nullptr);
}

bool CEventDialogLink::FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const
{
    const CTAVROSoftApp::SysVariable* found = app_.FindSysVariable(name);
    if (found)
        paramKinds = found->paramKinds;
    return found != nullptr;
}

std::wstring CEventDialogLink::UiFace() const
{
    return app_.GetResourceManager().DefaultFace();
}

void CEventDialogLink::MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label,
                                const os::RECT& rect, os::UINT id, int editType)
{
    MakeDialogEdit(slot, parent, label, rect, id, editType);
}

void CEventDialogLink::ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowAddEditDeleteMenu(owner, screen);
}

void CEventDialogLink::ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowDeleteMenu(owner, screen);
}

void CEventDialogLink::ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    app_.GetMenuTools().ShowEventListMenu(owner, screen, withIdentifier);
}

void CEventDialogLink::ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowAnimationMenu(owner, screen);
}

void CEventDialogLink::ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowComponentMenu(owner, screen);
}
