/*
 * Runs a loopback listener on a thread of its own that accepts clients and starves them of a
 * usable greeting. The constructor binds and listens before it starts the thread, so Port is valid
 * at once. The client list lives inside Serve; only the stop flag and the accepted count are
 * shared while it runs.
 */
#include "support/StallingDatabasePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrotest {
namespace {

// Bounds the wait in the destructor, and is also how finely the trickle is timed.
constexpr int kLoopWakeMs = 20;

// The start of a server greeting: a packet header that promises 90 bytes,
// then the protocol number and a version text, more than the client ever
// gets to read in full.
const std::string kGreeting = std::string("\x5a\x00\x00\x00\x0a", 5) + "10.11.0-MariaDB-stalling" + std::string(64, 'x');

struct Client {
    int fd = -1;
    std::size_t sent = 0;
    std::chrono::steady_clock::time_point nextByte;
};

}

StallingDatabasePeer::StallingDatabasePeer(Manner manner, std::chrono::milliseconds bytePause)
    : manner_(manner), bytePause_(bytePause)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port was left at 0, so the kernel picks a free one and getsockname tells which.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the stalling peer cannot listen on a loopback port");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

StallingDatabasePeer::~StallingDatabasePeer()
{
    stop_ = true;
    // Joined before the listener is closed, as the loop still polls it.
    thread_.join();
    close(listener_);
}

void StallingDatabasePeer::Serve()
{
    std::vector<Client> clients;
    while (!stop_) {
        pollfd listening{listener_, POLLIN, 0};
        if (poll(&listening, 1, kLoopWakeMs) > 0) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                clients.push_back({fd, 0, std::chrono::steady_clock::now()});
                ++accepted_;
            }
        }
        if (manner_ != Manner::kTrickling)
            continue;
        const auto now = std::chrono::steady_clock::now();
        for (Client& client : clients) {
            // Once the whole greeting is out, the client stays connected and hears nothing more.
            if (client.sent >= kGreeting.size() || now < client.nextByte)
                continue;
            // MSG_NOSIGNAL turns a departed client into a failed send instead of a SIGPIPE that
            // ends the test.
            if (send(client.fd, kGreeting.data() + client.sent, 1, MSG_NOSIGNAL) == 1)
                ++client.sent;
            client.nextByte = now + bytePause_;
        }
    }
    for (const Client& client : clients)
        close(client.fd);
}

}
