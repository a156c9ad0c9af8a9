/*
 * Forwards each request of the dialogs to the application object, the platform's prompt or the
 * shared edit helper, and keeps no state of its own.
 */
#include "dynamic/EventDialogServices.h"

#include "platform/os/UserPrompt.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "store/CConfigStore.h"
#include "uikit/base/CUIResourceManager.h"

namespace eventdlg {

// The first two are counted from WM_USER, while kMenuClosed is taken as it is. The extern
// declarations in the header give these constants external linkage; a namespace-scope const would
// otherwise be local to this file.
const os::UINT kMenuQuery = os::WM_USER + CMenuTools::kQueryOffset;
const os::UINT kMenuExecute = os::WM_USER + CMenuTools::kExecuteOffset;
const os::UINT kMenuClosed = CMenuTools::kMenuClosed;

CProjectModel* Project()
{
    return TheApp().GetCurrentProject();
}

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds)
{
    const auto* found = TheApp().FindSysVariable(name);
    if (!found)
        return false;
    // Replaces what the list held; an unknown name leaves it unchanged.
    paramKinds = found->paramKinds;
    return true;
}

std::wstring AuthorName()
{
    return TheApp().GetConfig().authorName;
}

std::wstring UiFace()
{
    return TheApp().GetResourceManager().DefaultFace();
}

int Alert(const std::wstring& text, unsigned type)
{
    return TheApp().ShowAlert(text, type);
}

void PlainAlert(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect,
              os::UINT id, int editType)
{
    MakeDialogEdit(slot, parent, label, rect, id, editType);
}

void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    TheApp().GetMenuTools().ShowAddEditDeleteMenu(owner, screen);
}

}
