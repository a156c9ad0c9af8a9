#pragma once
// Opening a URL or a file with the desktop's handler: the shell-open of the
// program, on the one desktop seam of DesktopOpen.h ("xdg-open" with an
// argument vector), plus a recorder for tests.
#include "platform/os/DesktopOpen.h"

#include <string>
#include <vector>

namespace os {

// False when the target is empty or the handler could not be started, with
// why in reason when given. A target that looks like an option is passed as
// a plain relative path.
bool ShellOpen(const std::wstring& target, std::wstring* reason = nullptr);

// Records every desktop open while alive instead of starting anything.
class RecordingLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher();
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    // The last argument of each open, as text.
    const std::vector<std::wstring>& Opened() const { return opened_; }

private:
    std::vector<std::wstring> opened_;
    DesktopLauncher previous_;
};

}
