#include "editors/dynamic/EventDialogServices.h"

#include "platform/os/UserPrompt.h"

namespace eventdlg {

namespace {

EventDialogHost*& Installed()
{
    static EventDialogHost* host = nullptr;
    return host;
}

}

void InstallHost(EventDialogHost* host)
{
    Installed() = host;
}

const EventDialogHost* InstalledHost()
{
    return Installed();
}

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds)
{
    return Installed() && Installed()->FindSystemFunction(name, paramKinds);
}

std::wstring UiFace()
{
    return Installed() ? Installed()->UiFace() : std::wstring();
}

void PlainAlert(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType)
{
    if (Installed())
        Installed()->MakeEdit(slot, parent, label, rect, id, editType);
}

void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowAddEditDeleteMenu(owner, screen);
}

void ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowDeleteMenu(owner, screen);
}

void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    if (Installed())
        Installed()->ShowEventListMenu(owner, screen, withIdentifier);
}

void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowAnimationTimeMenu(owner, screen);
}

void ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowComponentMenu(owner, screen);
}

}
