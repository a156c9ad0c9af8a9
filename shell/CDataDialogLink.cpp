/*
 * Connects the data-source dialogs and the new-project dialog to the application through two
 * global hooks, set in the constructor and cleared in the destructor. Calls through the host are
 * passed on to the menu tools or to a modal loading box. The application object is held by
 * reference and must outlive this link.
 */
#include "shell/CDataDialogLink.h"

#include "editors/dynamic/CNDialogDataDBSourceSetting.h"
#include "editors/dynamic/DataDialogServices.h"
#include "platform/os/WinConstants.h"
#include "shell/CMenuTools.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kFromNewProject = 0;

// The new project is not made yet: the dialog only checks the connection.
int AskNewProjectConnection(int kind, CDBConnectInfo& connection)
{
    CNDialogDataDBSourceSetting dialog(kFromNewProject, kind);
    // The dialog edits a copy, so the caller's connection stays as it was unless the dialog ends
    // with OK.
    dialog.Connection() = connection;
    if (dialog.RunModal(true) != os::IDOK)
        return 0;
    connection = dialog.Connection();
    return dialog.IsWithoutConnection() ? CNDialogNewProject::kWithoutConnection : CNDialogNewProject::kConnected;
}

}

CDataDialogLink::CDataDialogLink(CTAVROSoftApp& app) : app_(app)
{
    datadlg::InstallHost(this);
    CNDialogNewProject::SetConnectionDialog(AskNewProjectConnection);
}

CDataDialogLink::~CDataDialogLink()
{
    // Another host may have been installed since; that one is left in place.
    if (datadlg::InstalledHost() == this)
        datadlg::InstallHost(nullptr);
    CNDialogNewProject::SetConnectionDialog(nullptr);
}

int CDataDialogLink::InitialiseDatabase(const CDBConnectInfo& connection)
{
    CNDialogLoading loading;
    // The box gets the address of the caller's connection, which stays valid because RunModal
    // returns before this method does.
    loading.SetUpgradeConnection(&connection);
    return loading.RunModal(true);
}

void CDataDialogLink::ShowFieldOrderMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowFieldOrderMenu(owner, screen);
}

void CDataDialogLink::ShowDataSourceMenu(os::CWnd* owner, os::POINT screen)
{
    app_.GetMenuTools().ShowDataSourceMenu(owner, screen);
}
