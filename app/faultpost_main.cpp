#include "faultpost/CFaultpostApp.h"
#include "platform/os/CodePage.h"
#include "platform/os/DesktopDisplay.h"
#include "platform/os/controls/CPlainMessageBox.h"

#include <string>

// The command-line tail is the dump's relative name, unquoted; arguments
// split by the shell are joined back with single spaces. Without a display
// the dump stays where it is for a later start.
int main(int argc, char** argv)
{
    if (!os::OpenDesktopDisplay("Faultpost"))
        return 1;
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            tail += ' ';
        tail += argv[i];
    }
    os::CPlainMessageBox::Install();
    {
        CFaultpostApp app;
        app.InitInstance(os::FromUtf8(tail));
    }
    os::CloseDesktopDisplay();
    return 0;
}
