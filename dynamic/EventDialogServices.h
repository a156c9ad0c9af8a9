#pragma once
// What the server-event dialogs ask of the application, in one place: the
// open project, the system functions of its server language, the author
// name of the settings, the dialogs' edit look and the add/edit/delete
// popup of their grids.
#include <memory>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

class CProjectModel;
class CUIEdit;
namespace os {
class CWnd;
}

namespace eventdlg {

// Null while no project is open.
CProjectModel* Project();
// The parameter kinds of the system function of that (lower-case) name in
// the open project's server language; false when there is none.
bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds);
// The program-wide author name of the settings (empty when none was set).
std::wstring AuthorName();
// The face of the program's user interface.
std::wstring UiFace();
// The program's message box: type 0 OK only, 1 OK and Cancel; 1 for OK.
int Alert(const std::wstring& text, unsigned type);
// The framework's plain message box with OK only.
void PlainAlert(const std::wstring& text);
// A labelled edit in the look of the program's dialogs, held in the slot
// before its window is made.
void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType);
// The add/edit/delete popup at a screen point; the owner answers its state
// queries (kMenuQuery) and receives the chosen command (kMenuExecute), and
// is told when it closes (kMenuClosed).
void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen);
extern const os::UINT kMenuQuery;
extern const os::UINT kMenuExecute;
extern const os::UINT kMenuClosed;

}
