#pragma once
// Whether the X server a display name points at is silent. A server that
// takes connections and never answers (hung, or stopped with its socket
// still open) holds Xlib's XOpenDisplay, and the program's start with it,
// for ever. Asked first, with a time limit, the program can say it has no
// display and end instead.
#include <chrono>
#include <string_view>

namespace os {

// Connects as Xlib does (for a local display its abstract socket, then the
// one under /tmp/.X11-unix; TCP for a host), sends the connection set-up
// and waits for the first byte of the answer. True when a connection was
// taken, or still pending, and nothing came back within the limit. A
// display that refuses or does not exist, or a name not understood, is not
// silent: opening it fails as fast on its own.
bool IsXDisplaySilent(std::string_view display, std::chrono::milliseconds limit);

}
