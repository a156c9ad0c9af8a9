#pragma once
// The server-event dialogs' way to what EventDialogHost gives: free
// functions that ask the host the shell installed, and answer nothing while
// none is installed. The dialogs never reach into the shell themselves.
#include <string>
#include <vector>

#include "editors/dynamic/EventDialogHost.h"

namespace eventdlg {

// The host the functions below ask; null uninstalls it.
void InstallHost(EventDialogHost* host);
const EventDialogHost* InstalledHost();

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds);

}
