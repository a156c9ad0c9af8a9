#include "shell/DataDialogHost.h"

#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"
#include "editors/dynamic/CNDialogDataDBNew.h"
#include "editors/dynamic/CNDialogDataDBSetting.h"
#include "editors/dynamic/CNDialogDataDBSourceSetting.h"
#include "editors/dynamic/DataDialogServices.h"
#include "generate/CLanBaseWrite.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinConstants.h"
#include "shell/CMenuTools.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDialogNewProject.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"

namespace {

constexpr int kFromNewProject = 0;
constexpr int kFromProject = 1;

int InitialiseDatabase(const CDBConnectInfo& connection)
{
    CNDialogLoading loading;
    loading.SetUpgradeConnection(&connection);
    return loading.RunModal(true);
}

// The new project is not made yet: the dialog only checks the connection.
int AskNewProjectConnection(int kind, CDBConnectInfo& connection)
{
    CNDialogDataDBSourceSetting dialog(kFromNewProject, kind);
    dialog.Connection() = connection;
    const int result = dialog.RunModal(true);
    if (result == os::IDOK)
        connection = dialog.Connection();
    return result;
}

}

void InstallDataDialogHost(CTAVROSoftApp& app)
{
    datadlg::Host host;
    host.initialiseDatabase = InitialiseDatabase;
    host.showFieldOrderMenu = [&app](os::CWnd* owner, os::POINT screen) {
        app.GetMenuTools().ShowFieldOrderMenu(owner, screen);
    };
    host.showDataSourceMenu = [&app](os::CWnd* owner, os::POINT screen) {
        app.GetMenuTools().ShowDataSourceMenu(owner, screen);
    };
    datadlg::InstallHost(std::move(host));
    CNDialogNewProject::SetConnectionDialog(AskNewProjectConnection);
}

void EditProjectConnection()
{
    CProjectModel* project = TheApp().GetCurrentProject();
    if (!project)
        return;
    CNDialogDataDBSourceSetting dialog(kFromProject, project->kind);
    dialog.Connection() = project->connection;
    if (dialog.RunModal(true) != os::IDOK)
        return;
    project->connection = dialog.Connection();
    std::wstring error;
    CLanBaseWrite::Create(project)->WriteDbConfig(error, project);
    CProjectSerializer().WriteProject(*project);
    if (!error.empty())
        os::AskUser({error, L"", os::kPromptOk, os::PromptStyle::Plain});
}

int EditDataSource(const std::wstring& key)
{
    CProjectModel* project = TheApp().GetCurrentProject();
    if (!project)
        return os::IDCANCEL;
    CDataTableInfo* stored = nullptr;
    if (!key.empty()) {
        const auto found = project->GetTables().find(key);
        if (found == project->GetTables().end())
            return os::IDCANCEL;
        stored = &found->second;
    }
    CNDialogDataDBNew dialog(key, stored);
    return dialog.RunModal(true);
}

int EditAdminShowFields(const std::wstring& name)
{
    CNDialogDataDBAdminShowFields dialog(name);
    return dialog.RunModal(true);
}

void BrowseDataSources()
{
    if (!TheApp().GetCurrentProject())
        return;
    CNDialogDataDBSetting dialog(nullptr);
    dialog.SetBrowseOnly(1);
    dialog.RunModal(true);
}

