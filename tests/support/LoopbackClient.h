#pragma once
// Client side of loopback tests and benchmarks: a free port to start a
// server on, a raw connection to one, and a GET by libcurl.
#include <string>
#include <utility>

namespace tavrotest {

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int FreeLoopbackPort();

// A connected socket to 127.0.0.1:port, or -1.
int ConnectLoopback(int port);

// Whether the process holds the socket listening on 127.0.0.1:port. A free
// port may be handed to two servers started at once; the one that lost it
// must not pass for ready while the other answers there.
bool ListensOn(int pid, int port);

// A GET with the path sent as written; the status (0 when no reply came)
// and the body.
std::pair<long, std::string> CurlGet(const std::string& url);

}
