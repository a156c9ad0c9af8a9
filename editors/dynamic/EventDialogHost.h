#pragma once
// What the server-event dialogs, and the editors' grids and lists with a
// popup menu, ask of the program beyond the layers' services (the open
// project, the settings and the message box come from StoreServices()):
// the system functions of the server language, the face of the user
// interface, the dialogs' edit look and the popup menus. The shell
// implements it and installs it (eventdlg::InstallHost) while it lives.
#include <memory>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

class CUIEdit;
namespace os {
class CWnd;
}

class EventDialogHost {
public:
    virtual ~EventDialogHost() = default;

    // The parameter kinds of the system function of that (lower-case) name
    // in the open project's server language; false when there is none.
    virtual bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const = 0;
    virtual std::wstring UiFace() const = 0;
    // A labelled edit in the look of the program's dialogs, held in the slot
    // before its window is made.
    virtual void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label,
                          const os::RECT& rect, os::UINT id, int editType) = 0;
    // The popup menus at a screen point; the owner, a CUIMenuOwner, answers
    // their state queries and runs the chosen command.
    virtual void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowDeleteMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier) = 0;
    virtual void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowComponentMenu(os::CWnd* owner, os::POINT screen) = 0;
};
