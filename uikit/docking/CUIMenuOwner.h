#pragma once
// The owner's side of the popup-menu protocol, which every pane, dialog and
// canvas menu speaks. Before a CUIMenu shows, it sends its owner
// kQueryMessage for each row (wParam the command id, lParam a
// CUIMenuItemState to fill); a click posts kExecuteMessage with the id; the
// menu tools send kClosedMessage when the menu goes. An owner hands its user
// messages to AnswerMenuMessage and states its rules in the overrides.
// A command whose row would be greyed never runs, whoever sends it.
#include "platform/os/WinConstants.h"
#include "platform/os/WinTypes.h"
#include "uikit/docking/CUIMenuItemState.h"

class CUIMenuOwner {
public:
    // The offsets above WM_USER that a menu row carries.
    static constexpr int kQueryOffset = 100;
    static constexpr int kExecuteOffset = 101;
    static constexpr os::UINT kQueryMessage = os::WM_USER + kQueryOffset;
    static constexpr os::UINT kExecuteMessage = os::WM_USER + kExecuteOffset;
    static constexpr os::UINT kClosedMessage = 0x140C;

    virtual ~CUIMenuOwner() = default;

    // The state the row of that command shows.
    CUIMenuItemState MenuState(int command) const;
    // Runs the command unless its row would be greyed; true when it ran.
    bool RunMenuCommand(int command);

    static bool IsMenuMessage(os::UINT message);
    // The answer to one of the protocol's messages: 1 for a query, 1 for a
    // command that ran and 0 for one refused, 0 for the close.
    os::LRESULT AnswerMenuMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam);

protected:
    virtual bool IsMenuCommandEnabled(int command) const = 0;
    virtual bool IsMenuCommandChecked(int command) const { return false; }
    // Called for enabled commands only.
    virtual void OnMenuCommand(int command) = 0;
    virtual void OnMenuClosed() {}
};
