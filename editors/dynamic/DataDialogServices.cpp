#include "editors/dynamic/DataDialogServices.h"

namespace datadlg {

namespace {

Host& Installed()
{
    static Host host;
    return host;
}

}

void InstallHost(Host host)
{
    Installed() = std::move(host);
}

int InitialiseDatabase(const CDBConnectInfo& connection)
{
    return Installed().initialiseDatabase ? Installed().initialiseDatabase(connection) : 0;
}

void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showFieldOrderMenu)
        Installed().showFieldOrderMenu(owner, screen);
}

void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed().showDataSourceMenu)
        Installed().showDataSourceMenu(owner, screen);
}

}
