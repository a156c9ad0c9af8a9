#pragma once
// The server-event dialogs' (and the editors' popup owners') way to what
// EventDialogHost gives: free functions that ask the host the shell
// installed, and answer nothing (an empty face, no menu, no edit) while
// none is installed. The dialogs never reach into the shell themselves.
#include <memory>
#include <string>
#include <vector>

#include "editors/dynamic/EventDialogHost.h"
#include "platform/os/WinTypes.h"

class CUIEdit;
namespace os {
class CWnd;
}

namespace eventdlg {

// The host the functions below ask; null uninstalls it.
void InstallHost(EventDialogHost* host);
const EventDialogHost* InstalledHost();

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds);
// The face of the program's user interface.
std::wstring UiFace();
// The framework's plain message box with OK only.
void PlainAlert(const std::wstring& text);
void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType);
// The add/edit/delete popup ("添加(A)" 1, "编辑(E)" 2, "删除(D)" 3), the
// delete-only popup ("删除(D)" 3) and the event list popup.
void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen);
void ShowDeleteMenu(os::CWnd* owner, os::POINT screen);
void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier);
// The animation time line's popup ("新建(C)" 33152, "删除(D)" 33153,
// "预览选择动画(S)" 33155, "定位动画(L)" 33156).
void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen);
// The template component list's popup ("载入(S)" 33125, "卸载(R)" 33126,
// "删除(D)" 33127, "详情(I)" 33128).
void ShowComponentMenu(os::CWnd* owner, os::POINT screen);

}
