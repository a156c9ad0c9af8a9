/*
 * Loads the settings, moves them into the sender dialog and blocks until it closes; the result is
 * false however the dialog ended.
 */
#include "faultpost/CFaultpostApp.h"

#include "faultpost/CFaultpostDlg.h"
#include "faultpost/FaultpostSettings.h"
#include "platform/os/AppFolders.h"
#include "platform/os/ApplicationProfile.h"

bool CFaultpostApp::InitInstance(const std::wstring& commandTail)
{
    FaultpostSettings settings = FaultpostSettings::Load(os::ApplicationProfile());
    CFaultpostDlg dialog(std::move(settings), os::UserDataFolder(), commandTail);
    dialog.DoModal();
    return false;
}
