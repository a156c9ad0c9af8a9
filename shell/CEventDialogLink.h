#pragma once
// Gives the server-event dialogs the system functions of the open project's
// server language. It installs itself while it lives.
#include "editors/dynamic/EventDialogHost.h"

class CTAVROSoftApp;

class CEventDialogLink : public EventDialogHost {
public:
    explicit CEventDialogLink(CTAVROSoftApp& app);
    ~CEventDialogLink() override;

    bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds) const override;

private:
    CTAVROSoftApp& app_;
};
