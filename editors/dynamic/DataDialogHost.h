#pragma once
// What the data-source dialogs ask of the program beyond the services the
// server-event dialogs share: the waiting box that initialises a project
// database and their popup menus. The shell implements it and installs it
// (datadlg::InstallHost) while it lives.
#include "platform/os/WinTypes.h"

struct CDBConnectInfo;
namespace os {
class CWnd;
}

class DataDialogHost {
public:
    virtual ~DataDialogHost() = default;

    // Runs the current project's database scripts on the connection behind
    // the waiting box; 1 when they all ran.
    virtual int InitialiseDatabase(const CDBConnectInfo& connection) = 0;
    // The move-up/move-down popup and the data-source list's popup at a
    // screen point; the owner, a CUIMenuOwner, answers and runs them.
    virtual void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen) = 0;
};
