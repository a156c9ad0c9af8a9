#pragma once
// What the server-event dialogs ask of the program beyond the layers'
// services (the open project, the settings and the message box come from
// StoreServices()): the system functions of the server language. The shell
// implements it and installs it (eventdlg::InstallHost) while it lives.
#include <string>
#include <vector>

class EventDialogHost {
public:
    virtual ~EventDialogHost() = default;

    // The parameter kinds of the system function of that (lower-case) name
    // in the open project's server language; false when there is none.
    virtual bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const = 0;
};
