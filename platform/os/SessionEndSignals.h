#pragma once
// SIGTERM and SIGHUP, what a desktop sends its programs at log-out and
// shutdown (and a terminal when it closes), and SIGINT (Ctrl+C in that
// terminal) become one call on the user-interface thread, so the program can
// end as it chooses instead of being killed. The handler itself only writes
// a byte to a pipe; a watcher thread hands the call over.
#include <functional>

namespace os {

// Installs the handlers once; later calls replace the callback (null
// removes it, before the window system goes). Called on the user-interface
// thread with the window system in place; an installed callback runs at
// most once, on that thread.
void InstallSessionEndHandler(std::function<void()> onSessionEnd);

}
