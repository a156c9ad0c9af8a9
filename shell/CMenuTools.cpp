/*
 * Keeps one popup menu per owner window in menus_ and fills it from row tables. ShowRows is the
 * usual path: NewMenu replaces the owner's old menu, AddRows turns the rows into items, and the
 * menu is shown at a screen point. When a menu reports its close, OnMenuClosed tells the owner and
 * then drops the menu through CloseMenu. An owner's entry in menus_ marks its menu as open, and
 * both closing paths depend on it.
 */
#include "shell/CMenuTools.h"

#include "platform/os/CWnd.h"
#include "platform/os/WindowApi.h"
#include "uikit/docking/CUIMenu.h"

CMenuTools::CMenuTools() = default;

// Defined here, where CUIMenu is a complete type: the header only declares it, and the map's
// unique_ptr must be able to delete it.
CMenuTools::~CMenuTools() = default;

void CMenuTools::CloseMenu(os::CWnd* owner)
{
    auto found = menus_.find(owner);
    if (found == menus_.end())
        return;
    std::unique_ptr<CUIMenu> menu = std::move(found->second);
    // The entry goes before the window is destroyed, so a close callback raised by DestroyWindow
    // finds no menu in OnMenuClosed and the owner is not told.
    menus_.erase(found);
    menu->DestroyWindow();
}

const CUIMenu* CMenuTools::OpenMenu(os::CWnd* owner) const
{
    auto found = menus_.find(owner);
    return found == menus_.end() ? nullptr : found->second.get();
}

CUIMenu& CMenuTools::NewMenu(os::CWnd* owner)
{
    CloseMenu(owner);
    auto menu = std::make_unique<CUIMenu>();
    menu->SetCloseCallback([this](os::CWnd* closedOwner) { OnMenuClosed(closedOwner); });
    if (owner)
        menu->SetDefaultTarget(owner->GetSafeHwnd());
    CUIMenu& shown = *menu;
    // The map owns the menu; the returned reference is good only until the owner's menu is closed
    // or replaced.
    menus_[owner] = std::move(menu);
    return shown;
}

void CMenuTools::AddRows(CUIMenu& menu, std::span<const Row> rows, int queryOffset, int executeOffset)
{
    CUIMenuItem* parent = nullptr;
    for (const Row& row : rows) {
        if (!row.label) {
            menu.AddSeparator();
            // A separator ends the group: a sub row right after it has no parent and is added as a
            // top item.
            parent = nullptr;
            continue;
        }
        std::wstring text = row.label;
        if (row.shortcut)
            text += L'\t' + std::wstring(row.shortcut);
        // Only 0 means the menu's own offset, so an execute offset of -1 passes through unchanged.
        const int query = row.queryOffset ? row.queryOffset : queryOffset;
        const int execute = row.executeOffset ? row.executeOffset : executeOffset;
        if (row.sub && parent)
            menu.AddSubItem(parent, row.id, text, query, execute, nullptr, -1, -1);
        else
            parent = menu.AddItem(row.id, text, query, execute, nullptr, -1, -1);
    }
}

void CMenuTools::ShowRows(os::CWnd* owner, os::POINT screen, std::span<const Row> rows, int queryOffset)
{
    CUIMenu& menu = NewMenu(owner);
    AddRows(menu, rows, queryOffset, CUIMenuOwner::kExecuteOffset);
    menu.Show(owner, screen.x, screen.y);
}

os::POINT CMenuTools::ToScreen(os::CWnd* owner, os::POINT client)
{
    if (owner && owner->GetSafeHwnd())
        os::ClientToScreen(owner->GetSafeHwnd(), &client);
    return client;
}

void CMenuTools::OnMenuClosed(os::CWnd* owner)
{
    // No entry means CloseMenu has already taken the menu out, as when a new one replaces it.
    if (!menus_.count(owner))
        return;
    if (owner && owner->GetSafeHwnd())
        os::SendMessage(owner->GetSafeHwnd(), CUIMenuOwner::kClosedMessage, 0, 0);
    CloseMenu(owner);
}
