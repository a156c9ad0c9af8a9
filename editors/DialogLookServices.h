#pragma once
// The editor dialogs' way to what DialogLookHost gives: free functions that
// ask the host the shell installed, and answer nothing (an empty face, no
// edit) while none is installed.
#include <memory>
#include <string>

#include "editors/DialogLookHost.h"
#include "platform/os/WinTypes.h"

class CUIEdit;
namespace os {
class CWnd;
}

namespace dialoglook {

// The host the functions below ask; null uninstalls it.
void InstallHost(DialogLookHost* host);
const DialogLookHost* InstalledHost();

// The face of the program's user interface.
std::wstring UiFace();
// The framework's plain message box with OK only.
void PlainAlert(const std::wstring& text);
void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType);

}
