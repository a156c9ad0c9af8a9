#pragma once
// The editors' way to the popup menus EditorMenuHost gives: free functions
// that ask the host the shell installed, and open nothing while none is.
#include "editors/EditorMenuHost.h"
#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}

namespace editormenu {

// The host the functions below ask; null uninstalls it.
void InstallHost(EditorMenuHost* host);
const EditorMenuHost* InstalledHost();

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
