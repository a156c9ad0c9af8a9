/*
 * Turns the menu messages into calls on the owner's overrides, with one enabled test behind both
 * the shown state and the run.
 */
#include "uikit/docking/CUIMenuOwner.h"

CUIMenuItemState CUIMenuOwner::MenuState(int command) const
{
    CUIMenuItemState state;
    state.enabled = IsMenuCommandEnabled(command) ? 1 : 0;
    state.checkMark = IsMenuCommandChecked(command) ? 1 : 0;
    return state;
}

bool CUIMenuOwner::RunMenuCommand(int command)
{
    // Tested again at run time, because the posted click arrives after the query and the state may
    // have changed since.
    if (!IsMenuCommandEnabled(command))
        return false;
    OnMenuCommand(command);
    return true;
}

bool CUIMenuOwner::IsMenuMessage(os::UINT message)
{
    return message == kQueryMessage || message == kExecuteMessage || message == kClosedMessage;
}

os::LRESULT CUIMenuOwner::AnswerMenuMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case kQueryMessage:
        if (lParam)
            *reinterpret_cast<CUIMenuItemState*>(lParam) = MenuState(int(wParam));
        return 1;
    case kExecuteMessage: return RunMenuCommand(int(wParam)) ? 1 : 0;
    case kClosedMessage: OnMenuClosed(); return 0;
    default: return 0;
    }
}
