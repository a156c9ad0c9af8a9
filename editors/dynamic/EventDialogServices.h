#pragma once
// What the server-event dialogs ask of the shell beyond the layers'
// services (the open project, the settings and the message box come from
// StoreServices()): the system functions of the server language, the face
// of the user interface, the dialogs' edit look and the add/edit/delete
// popup of their grids. The shell installs its answers at start-up; the
// dialogs never reach into the shell themselves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

class CUIEdit;
namespace os {
class CWnd;
}

namespace eventdlg {

struct Host {
    std::function<bool(const std::wstring& name, std::vector<int>& paramKinds)> findSystemFunction;
    std::function<std::wstring()> uiFace;
    std::function<void(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
                       os::UINT id, int editType)>
        makeEdit;
    std::function<void(os::CWnd* owner, os::POINT screen)> showAddEditDeleteMenu;
    std::function<void(os::CWnd* owner, os::POINT screen)> showDeleteMenu;
    std::function<void(os::CWnd* owner, os::POINT screen, bool withIdentifier)> showEventListMenu;
    std::function<void(os::CWnd* owner, os::POINT screen)> showAnimationTimeMenu;
    std::function<void(os::CWnd* owner, os::POINT screen)> showComponentMenu;
};

void InstallHost(Host host);

// The parameter kinds of the system function of that (lower-case) name in
// the open project's server language; false when there is none.
bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds);
// The face of the program's user interface.
std::wstring UiFace();
// The framework's plain message box with OK only.
void PlainAlert(const std::wstring& text);
// A labelled edit in the look of the program's dialogs, held in the slot
// before its window is made.
void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType);
// The add/edit/delete popup at a screen point; the owner, a CUIMenuOwner,
// answers its state queries and runs the chosen command.
void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen);
// The delete-only popup ("删除(D)" 3) and the event list popup, on the same
// owner protocol.
void ShowDeleteMenu(os::CWnd* owner, os::POINT screen);
void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier);
// The animation time line's popup ("新建(C)" 33152, "删除(D)" 33153,
// "预览选择动画(S)" 33155, "定位动画(L)" 33156), same protocol.
void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen);
// The template component list's popup ("载入(S)" 33125, "卸载(R)" 33126,
// "删除(D)" 33127, "详情(I)" 33128), same protocol.
void ShowComponentMenu(os::CWnd* owner, os::POINT screen);

}
