#pragma once
// Opening an address or a file with the desktop's default program. The
// target travels as one argument of an argument vector, never through a
// shell, so no text of it is ever interpreted as a command.
#include <functional>
#include <string>
#include <vector>

namespace os {

// Starts "xdg-open" with these arguments (UTF-8); false when it could not
// be started or soon gave up (no program opens the target), with why in
// reason when given. Waits at most a moment: an opener that stays running
// counts as started.
bool OpenWithDesktop(const std::vector<std::string>& args, std::wstring* reason = nullptr);

// Tests install a launcher that records the arguments instead; returns the
// launcher it replaces (an empty function is the real one). A launcher's
// failure gives no reason.
using DesktopLauncher = std::function<bool(const std::vector<std::string>&)>;
DesktopLauncher SetDesktopLauncher(DesktopLauncher launcher);

}
