/*
 * Serves the editor dialogs through a global host pointer: the interface face comes from the
 * application's resource manager and edits from MakeDialogEdit. The destructor clears the pointer
 * only while it still names this object.
 */
#include "shell/CDialogLookLink.h"

#include "editors/DialogLookServices.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "uikit/base/CUIResourceManager.h"

CDialogLookLink::CDialogLookLink(CTAVROSoftApp& app) : app_(app)
{
    dialoglook::InstallHost(this);
}

CDialogLookLink::~CDialogLookLink()
{
    if (dialoglook::InstalledHost() == this)
        dialoglook::InstallHost(nullptr);
}

std::wstring CDialogLookLink::UiFace() const
{
    return app_.GetResourceManager().DefaultFace();
}

void CDialogLookLink::MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label,
                               const os::RECT& rect, os::UINT id, int editType)
{
    MakeDialogEdit(slot, parent, label, rect, id, editType);
}
