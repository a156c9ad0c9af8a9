#pragma once
// What every editor dialog asks of the program for its look: the face of
// the user interface and the labelled edit of the program's dialogs. The
// shell implements it and installs it (dialoglook::InstallHost) while it
// lives.
#include <memory>
#include <string>

#include "platform/os/WinTypes.h"

class CUIEdit;
namespace os {
class CWnd;
}

class DialogLookHost {
public:
    virtual ~DialogLookHost() = default;

    virtual std::wstring UiFace() const = 0;
    // A labelled edit in the look of the program's dialogs, held in the slot
    // before its window is made.
    virtual void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label,
                          const os::RECT& rect, os::UINT id, int editType) = 0;
};
