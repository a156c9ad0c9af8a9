/*
 * Keeps one pointer to the installed host and forwards each request to it. The host is not owned,
 * so it must be uninstalled with null before it is destroyed.
 */
#include "editors/dynamic/DataDialogServices.h"

namespace datadlg {

namespace {

// Returns a reference to the pointer, so InstallHost can assign through it; a second install
// replaces the first.
DataDialogHost*& Installed()
{
    static DataDialogHost* host = nullptr;
    return host;
}

}

void InstallHost(DataDialogHost* host)
{
    Installed() = host;
}

const DataDialogHost* InstalledHost()
{
    return Installed();
}

int InitialiseDatabase(const CDBConnectInfo& connection)
{
    return Installed() ? Installed()->InitialiseDatabase(connection) : 0;
}

void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowFieldOrderMenu(owner, screen);
}

void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowDataSourceMenu(owner, screen);
}

}
