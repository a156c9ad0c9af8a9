#include "editors/dynamic/EventDialogServices.h"

#include "platform/os/UserPrompt.h"

namespace eventdlg {

namespace {

Host& Installed()
{
    static Host host;
    return host;
}

}

void InstallHost(Host host)
{
    Installed() = std::move(host);
}

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds)
{
    return Installed().findSystemFunction && Installed().findSystemFunction(name, paramKinds);
}

std::wstring UiFace()
{
    return Installed().uiFace ? Installed().uiFace() : std::wstring();
}

void PlainAlert(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType)
{
    Installed().makeEdit(slot, parent, label, rect, id, editType);
}

void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showAddEditDeleteMenu)
        Installed().showAddEditDeleteMenu(owner, screen);
}

void ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showDeleteMenu)
        Installed().showDeleteMenu(owner, screen);
}

void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    if (Installed().showEventListMenu)
        Installed().showEventListMenu(owner, screen, withIdentifier);
}

void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showAnimationTimeMenu)
        Installed().showAnimationTimeMenu(owner, screen);
}

void ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showComponentMenu)
        Installed().showComponentMenu(owner, screen);
}

}
