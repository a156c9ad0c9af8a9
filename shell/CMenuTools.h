#pragma once
// Builds and shows the designer's popup menus. Each item carries a command
// id and two message offsets; the owner window answers the state query
// and carries out the command (CUIMenuOwner; the top command strip asks
// with offsets of its own). An owner has at most one open menu; the owner
// is told of every close with CUIMenuOwner::kClosedMessage, except when a
// new menu replaces its old one.
#include "model/CElementList.h"
#include "platform/os/WinTypes.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <map>
#include <memory>
#include <span>

class CUIMenu;
namespace os {
class CWnd;
}

class CMenuTools {
public:
    // The state queries of the top command strip's drop-downs.
    static constexpr int kToolsQueryOffset = 109;
    static constexpr int kViewQueryOffset = 700;
    static constexpr int kPageQueryOffset = 800;
    static constexpr int kProjectQueryOffset = 900;
    static constexpr int kMainMenuCount = 4;

    // One row of a menu table: a separator has no label; a sub row belongs
    // to the last top row before it. Offsets of 0 take the menu's own.
    struct Row {
        int id = 0;
        const wchar_t* label = nullptr;
        const wchar_t* shortcut = nullptr;
        bool sub = false;
        int queryOffset = 0;
        int executeOffset = 0;
    };

    CMenuTools();
    ~CMenuTools();

    // The top command strip's drop-down of that index (0 to 3) at a point
    // in the owner's client coordinates.
    void ShowMainMenu(os::CWnd* owner, int index, os::POINT client);
    // The canvas's element menu at a client point; its conditional rows
    // follow the selection and the default-border setting.
    void ShowElementMenu(os::CWnd* owner, os::POINT client, const CElementList& selected);
    void ShowLayerMenu(os::CWnd* owner, os::POINT screen, bool masterPage);
    void ShowFileTreeMenu(os::CWnd* owner, os::POINT screen);
    void ShowPageModuleMenu(os::CWnd* owner, os::POINT screen);
    void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen);
    void ShowDeleteMenu(os::CWnd* owner, os::POINT screen);
    void ShowAnimationMenu(os::CWnd* owner, os::POINT screen);
    void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen);
    void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen);
    void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier);
    void ShowComponentMenu(os::CWnd* owner, os::POINT screen);
    // The start page's recent-project menu at the screen point.
    void ShowRecentProjectMenu(os::CWnd* owner, os::POINT screen);

    // Destroys the owner's open menu without telling the owner.
    void CloseMenu(os::CWnd* owner);
    const CUIMenu* OpenMenu(os::CWnd* owner) const;

private:
    CUIMenu& NewMenu(os::CWnd* owner);
    static void AddRows(CUIMenu& menu, std::span<const Row> rows, int queryOffset, int executeOffset);
    void ShowRows(os::CWnd* owner, os::POINT screen, std::span<const Row> rows, int queryOffset = CUIMenuOwner::kQueryOffset);
    static os::POINT ToScreen(os::CWnd* owner, os::POINT client);
    void OnMenuClosed(os::CWnd* owner);

    std::map<os::CWnd*, std::unique_ptr<CUIMenu>> menus_;
};
