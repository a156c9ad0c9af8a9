/*
 * Claims the first free loopback port in the X display range and leaves it listening without ever
 * accepting. If no display can be claimed, the socket stays closed and the name empty.
 */
#include "support/SilentXServer.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tavrotest {
namespace {

constexpr int kDisplayPortBase = 6000;
// Displays far above the ones X servers of a session take.
constexpr int kFirstDisplay = 150;
constexpr int kLastDisplay = 400;

}

SilentXServer::SilentXServer()
{
    for (int display = kFirstDisplay; display <= kLastDisplay && !socket_.IsOpen(); ++display) {
        os::UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(kDisplayPortBase + display));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A port already in use fails here and the next display is tried; display 150 means port
        // 6150.
        if (!listener.IsOpen() || ::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener.Get(), SOMAXCONN) != 0)
            continue;
        socket_ = std::move(listener);
        name_ = "127.0.0.1:" + std::to_string(display);
    }
}

}
