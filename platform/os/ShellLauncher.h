#pragma once
// Opening a URL or a file with the desktop's handler ("xdg-open"), through
// one seam that tests replace with a recorder.
#include <functional>
#include <string>
#include <vector>

namespace os {

using ShellOpenHandler = std::function<bool(const std::wstring& target)>;

// False when the target is empty or the handler could not be started.
bool ShellOpen(const std::wstring& target);
// Installs a handler and returns the one it replaces; an empty handler
// restores the desktop one.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

// Records every shell open while alive instead of starting anything.
class RecordingLauncher {
public:
    RecordingLauncher();
    ~RecordingLauncher();
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    const std::vector<std::wstring>& Opened() const { return opened_; }

private:
    std::vector<std::wstring> opened_;
    ShellOpenHandler previous_;
};

}
