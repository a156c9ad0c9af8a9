#pragma once
// The data-source dialogs' way to what DataDialogHost gives: free functions
// that ask the host the shell installed, and do nothing while none is.
#include "editors/dynamic/DataDialogHost.h"
#include "platform/os/WinTypes.h"

struct CDBConnectInfo;
namespace os {
class CWnd;
}

namespace datadlg {

// The host the functions below ask; null uninstalls it.
void InstallHost(DataDialogHost* host);
const DataDialogHost* InstalledHost();

// 1 when the database scripts all ran; 0 without a host.
int InitialiseDatabase(const CDBConnectInfo& connection);
void ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen);
void ShowDataSourceMenu(os::CWnd* owner, os::POINT screen);

}
