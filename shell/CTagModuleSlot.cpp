/*
 * Turns hub notices into calls on the tag-component pane, which it refers to but does not own, in
 * two passes: first the actions that need no text, then those that pass one on.
 */
#include "shell/CTagModuleSlot.h"

#include "editors/panes/CUITagModule.h"

#include <string>

int CTagModuleSlot::OnHubNotice(HubAction action, HubArgument& argument)
{
    const std::wstring* text = argument.text;
    switch (action) {
    case HubAction::Reload: pane_.Reload(); return 0;
    case HubAction::RemoveAll: pane_.ClearAll(); return 0;
    default: break;
    }
    // The actions below dereference the text, so a notice without one ends here.
    if (!text)
        return 0;
    switch (action) {
    case HubAction::AddTemplate: pane_.AddLocal(*text); break;
    case HubAction::RemoveTemplate: pane_.RemoveLocal(*text); break;
    case HubAction::RefreshTemplate: pane_.RebindLocal(*text); break;
    case HubAction::AddPlugin: pane_.AddShared(*text); break;
    case HubAction::RemovePlugin: pane_.RemoveShared(*text); break;
    default: break;
    }
    return 0;
}

os::HWND CTagModuleSlot::HubWindow() const
{
    return pane_.m_hWnd;
}
