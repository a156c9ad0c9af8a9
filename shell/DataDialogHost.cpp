/*
 * Runs the modal data-source dialogs against the application's current project. The connection
 * dialog works on a value assigned to it before it opens and taken back on OK, whereas the
 * data-source editor gets a pointer to the stored entry. EditDataSource answers IDCANCEL when it
 * opens nothing, so its caller cannot tell that case from a dialog the user cancelled.
 */
#include "shell/DataDialogHost.h"

#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"
#include "editors/dynamic/CNDialogDataDBNew.h"
#include "editors/dynamic/CNDialogDataDBSetting.h"
#include "editors/dynamic/CNDialogDataDBSourceSetting.h"
#include "generate/CLanBaseWrite.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinConstants.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"

namespace {

constexpr int kFromProject = 1;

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
    // The record goes into the project first, because both writers below are handed the project
    // and not the dialog.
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
        // A key without an entry ends here; going on with a null pointer would look like a request
        // for a new data source.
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

