#pragma once
// Builds and shows the designer's popup menus. Each item carries a command
// id; the owner window answers the state query (WM_USER + 100) and carries
// out the command (WM_USER + 101). An owner has at most one open menu.
#include "platform/os/WinTypes.h"

#include <map>
#include <memory>

#include "model/CElementList.h"

class CUIMenu;
namespace os {
class CWnd;
}

class CMenuTools {
public:
    static constexpr int kQueryOffset = 100;
    static constexpr int kExecuteOffset = 101;
    // Tells the owner that its menu closed.
    static constexpr os::UINT kMenuClosed = 0x140C;

    CMenuTools();
    ~CMenuTools();

    // The start page's recent-project menu at the screen point.
    void ShowRecentProjectMenu(os::CWnd* owner, os::POINT screen);
    // The design canvas's element menu at a client point of the canvas.
    void ShowElementMenu(os::CWnd* canvas, os::POINT client, const CElementList& selected);
    // Destroys the owner's open menu without telling the owner.
    void CloseMenu(os::CWnd* owner);
    const CUIMenu* OpenMenu(os::CWnd* owner) const;

private:
    CUIMenu& NewMenu(os::CWnd* owner);
    void OnMenuClosed(os::CWnd* owner);

    std::map<os::CWnd*, std::unique_ptr<CUIMenu>> menus_;
};
