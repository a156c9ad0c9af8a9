/*
 * Keeps one host pointer and passes requests for the face and the edits on to it, while the alert
 * needs no host.
 */
#include "editors/DialogLookServices.h"

#include "platform/os/UserPrompt.h"

namespace dialoglook {

namespace {

// Returned by reference so that InstallHost can assign it; the host is not owned here.
DialogLookHost*& Installed()
{
    static DialogLookHost* host = nullptr;
    return host;
}

}

void InstallHost(DialogLookHost* host)
{
    Installed() = host;
}

const DialogLookHost* InstalledHost()
{
    return Installed();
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
    // Without a host the slot is left as it was.
    if (Installed())
        Installed()->MakeEdit(slot, parent, label, rect, id, editType);
}

}
