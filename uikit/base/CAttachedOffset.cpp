/*
 * Moves a popup along with its owner, from corners recorded when the drag begins.
 */
#include "uikit/base/CAttachedOffset.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"

bool CAttachedOffset::Handle(os::HWND popup, os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    const os::POINT owner{int(wParam), int(lParam)};
    if (message == ToolkitMsg::OwnerDragBegins) {
        os::RECT own;
        os::GetWindowRect(popup, &own);
        ownAtAttach_ = {own.left, own.top};
        ownerAtAttach_ = owner;
        return true;
    }
    if (message == ToolkitMsg::OwnerMoved) {
        // Computed from the recorded corners, so repeated moves add no drift: popup 300, owner 100
        // to 150 gives 350.
        os::SetWindowPos(popup, nullptr, owner.x + ownAtAttach_.x - ownerAtAttach_.x,
                         owner.y + ownAtAttach_.y - ownerAtAttach_.y, 0, 0,
                         os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
        return true;
    }
    return false;
}
