#pragma once
// What the data-source dialogs ask of the application beyond the services
// the server-event dialogs share (message boxes, dialog edits, the
// add/edit/delete popup): the waiting box that initialises a project
// database and the move-up/move-down popup. The shell installs its answers
// at start-up.
#include <functional>

#include "platform/os/WinTypes.h"

struct CDBConnectInfo;
namespace os {
class CWnd;
}

namespace datadlg {

struct Host {
    std::function<int(const CDBConnectInfo& connection)> initialiseDatabase;
    std::function<void(os::CWnd* owner, os::POINT screen)> showFieldOrderMenu;
    std::function<void(os::CWnd* owner, os::POINT screen)> showDataSourceMenu;
};

void InstallHost(Host host);

// Runs the current project's database scripts on the connection behind the
// waiting box; 1 when they all ran.
int InitialiseDatabase(const CDBConnectInfo& connection);
// The move-up/move-down popup at a screen point; the owner, a CUIMenuOwner,
// answers its state queries and runs the chosen command.
void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen);
// The data-source list's popup, on the same owner protocol.
void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen);

}
