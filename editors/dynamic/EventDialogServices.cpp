/*
 * Keeps the one installed host pointer, which it does not own, and passes system function lookups
 * on to it.
 */
#include "editors/dynamic/EventDialogServices.h"

namespace eventdlg {

namespace {

EventDialogHost*& Installed()
{
    static EventDialogHost* host = nullptr;
    return host;
}

}

void InstallHost(EventDialogHost* host)
{
    Installed() = host;
}

const EventDialogHost* InstalledHost()
{
    return Installed();
}

bool FindSystemFunction(const std::wstring& name, std::vector<int>& paramKinds)
{
    // Without a host the answer is false and paramKinds is left untouched.
    return Installed() && Installed()->FindSystemFunction(name, paramKinds);
}

}
