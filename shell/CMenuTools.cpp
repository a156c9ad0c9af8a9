#include "shell/CMenuTools.h"

#include "platform/os/CWnd.h"
#include "uikit/docking/CUIMenu.h"

namespace {

struct MenuRow {
    int id;
    const wchar_t* label;
};

constexpr MenuRow kRecentProjectRows[] = {
    {33128, L"打开项目(O)"},
    {33129, L"打开所在的文件夹(D)"},
    {33130, L"从列表中移除(R)"},
};

}

CMenuTools::CMenuTools() = default;

CMenuTools::~CMenuTools() = default;

void CMenuTools::ShowRecentProjectMenu(os::CWnd* owner, os::POINT screen)
{
    CUIMenu& menu = NewMenu(owner);
    for (const MenuRow& row : kRecentProjectRows)
        menu.AddItem(row.id, row.label, kQueryOffset, kExecuteOffset, nullptr, -1, -1);
    menu.Show(owner, screen.x, screen.y);
}

void CMenuTools::CloseMenu(os::CWnd* owner)
{
    auto found = menus_.find(owner);
    if (found == menus_.end())
        return;
    std::unique_ptr<CUIMenu> menu = std::move(found->second);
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
    menus_[owner] = std::move(menu);
    return shown;
}

void CMenuTools::OnMenuClosed(os::CWnd* owner)
{
    if (!menus_.count(owner))
        return;
    if (owner && owner->GetSafeHwnd())
        os::SendMessage(owner->GetSafeHwnd(), kMenuClosed, 0, 0);
    CloseMenu(owner);
}
