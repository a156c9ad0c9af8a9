/*
 * Relays database connections through one thread that polls the listener and both ends of each
 * link. Client bytes are gathered into whole packets, so that a statement can be recognised before
 * the server gets it; server bytes pass through as they come. The test's thread sets the held text
 * and hold under a lock and the other switches as atomics, while the links belong to the relay
 * thread until it is joined. A late statement waits in its link until a KILL passing on some link
 * sets the time for it.
 */
#include "support/StallingDatabaseRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace tavrotest {
namespace {

constexpr int kLoopWakeMs = 20;
constexpr std::size_t kHeaderSize = 4;
// The first byte of a statement's packet, and the sequence number a
// command packet starts with (the handshake's replies count on from 1).
constexpr unsigned char kQueryCommand = 0x03;
constexpr unsigned char kCommandSequence = 0;
// How long after a KILL a late statement reaches the server: well after
// the stopping session's next look.
constexpr std::chrono::milliseconds kLateDelay{300};
// Longer than kLateDelay by far, as the server's own answer is awaited too.
constexpr std::chrono::seconds kLateEndWait{15};
constexpr std::string_view kKill = "KILL";

int Listen(int& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the stalling relay cannot listen on a loopback port");
    port = ntohs(address.sin_port);
    return listener;
}

// Gives -1 when the server cannot be reached, with the socket already closed.
int ConnectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// The close that follows sends a reset, as a peer that fails does, not an
// orderly end.
void ResetOnClose(int fd)
{
    // Lingering switched on with a time of zero: close then drops what is unsent and resets the
    // connection.
    const linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
}

// Repeats until everything is out, as send may take only part. A failure is not reported to the
// caller.
void SendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

}

StallingDatabaseRelay::StallingDatabaseRelay(int serverPort) : serverPort_(serverPort)
{
    // Fills port_ before the thread starts, so Port needs no lock.
    listener_ = Listen(port_);
    thread_ = std::thread([this] { Serve(); });
}

StallingDatabaseRelay::~StallingDatabaseRelay()
{
    stop_ = true;
    // After the join no other thread touches links_, so the sockets can be closed without a lock.
    // Ends already closed are -1 and are skipped.
    thread_.join();
    for (const Link& link : links_)
        for (const int fd : {link.client, link.server})
            if (fd >= 0)
                close(fd);
    close(listener_);
}

void StallingDatabaseRelay::HoldStatement(const std::string& start)
{
    HoldStatement(start, Hold::kSwallow);
}

void StallingDatabaseRelay::HoldStatement(const std::string& start, Hold hold)
{
    // Text and hold change together, as the relay thread reads both.
    const std::lock_guard<std::mutex> guard(lock_);
    heldStart_ = start;
    hold_ = hold;
}

void StallingDatabaseRelay::GoneAfterHeld(bool gone)
{
    // Passing true only arms the switch; TakeHeld sets gone_ when a statement is held. Passing
    // false clears both.
    goneAfterHeld_ = gone;
    if (!gone)
        gone_ = false;
}

bool StallingDatabaseRelay::AwaitLateEnd() const
{
    const auto deadline = std::chrono::steady_clock::now() + kLateEndWait;
    while (!lateEnded_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(kLoopWakeMs));
    return lateEnded_;
}

bool StallingDatabaseRelay::IsHeld(const std::string& payload)
{
    const std::lock_guard<std::mutex> guard(lock_);
    // The text starts after the command byte and must match exactly, case included: with "SELECT"
    // held, "SELECT 1" is taken and "select 1" passes. The size check keeps both reads inside the
    // payload.
    return !heldStart_.empty() && payload.size() > 1 && static_cast<unsigned char>(payload[0]) == kQueryCommand &&
           payload.compare(1, heldStart_.size(), heldStart_) == 0;
}

void StallingDatabaseRelay::Serve()
{
    while (!stop_) {
        // The listener is entry 0, and link i has its client at 1 + 2i and its server at 2 + 2i.
        // poll ignores a descriptor of -1, which is how a held link falls silent with its sockets
        // still open.
        std::vector<pollfd> waits{{listener_, POLLIN, 0}};
        for (const Link& link : links_) {
            waits.push_back({link.held ? -1 : link.client, POLLIN, 0});
            waits.push_back({link.held ? -1 : link.server, POLLIN, 0});
        }
        // Called before poll's result is looked at, so a late statement goes out on time even when
        // no socket stirs.
        PassLate();
        if (poll(waits.data(), waits.size(), kLoopWakeMs) <= 0)
            continue;
        if (waits[0].revents & POLLIN)
            Accept();
        // Accept may just have added a link that has no entries in waits. With one older link
        // waits has 3 entries, so i = 1 would need entry 4 and the loop ends; the new link is
        // polled next turn.
        for (std::size_t i = 0; i < links_.size() && 1 + 2 * i + 1 < waits.size(); ++i) {
            Link& link = links_[i];
            const bool open = (!(waits[1 + 2 * i].revents & (POLLIN | POLLHUP)) || Pass(link, true)) &&
                              (!(waits[2 + 2 * i].revents & (POLLIN | POLLHUP)) || Pass(link, false));
            if (!open) {
                if (link.lateSent)
                    lateEnded_ = true;
                close(link.client);
                close(link.server);
                // A closed link stays in the vector, marked held with both ends at -1, so the
                // indexes of the others do not move.
                link.client = link.server = -1;
                link.held = true;
            }
        }
    }
}

void StallingDatabaseRelay::Accept()
{
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    ++accepted_;
    // The client was counted already, so Accepted includes connections that are reset here.
    if (gone_) {
        ResetOnClose(client);
        close(client);
        return;
    }
    if (holdNew_) {
        // No connection to the server is made, and being held the link is never polled; its client
        // waits until the relay is destroyed.
        links_.push_back({client, -1, true, {}});
        return;
    }
    links_.push_back({client, ConnectTo(serverPort_), false, {}});
}

bool StallingDatabaseRelay::Pass(Link& link, bool clientSide)
{
    char buffer[16384];
    const ssize_t got = recv(clientSide ? link.client : link.server, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return false;
    if (!clientSide) {
        // The late statement's answer has no client to go to.
        if (link.lateSent)
            return false;
        // An answer proves that the server ran the statement. The reset is set up here, and Serve
        // closes the socket when it sees false.
        if (link.resetOnAnswer) {
            ResetOnClose(link.client);
            return false;
        }
        SendAll(link.client, buffer, static_cast<std::size_t>(got));
        return true;
    }
    // One read may bring part of a packet or several, so the bytes are gathered before they are
    // looked at.
    link.fromClient.append(buffer, static_cast<std::size_t>(got));
    PassClientPackets(link);
    return !link.dropped;
}

void StallingDatabaseRelay::PassClientPackets(Link& link)
{
    while (!link.held && link.fromClient.size() >= kHeaderSize) {
        const auto* header = reinterpret_cast<const unsigned char*>(link.fromClient.data());
        // Three bytes, lowest first: 05 01 00 gives 5 + 256 = 261, so the packet takes 265 bytes
        // with its header.
        const std::size_t length = header[0] | (header[1] << 8) | (header[2] << 16);
        if (link.fromClient.size() < kHeaderSize + length)
            return;
        const std::string payload = link.fromClient.substr(kHeaderSize, length);
        // The KILL itself goes on to the server below unless its own text is held; here it only
        // starts the clock for late statements.
        if (header[3] == kCommandSequence && payload.size() > kKill.size() &&
            static_cast<unsigned char>(payload[0]) == kQueryCommand && payload.compare(1, kKill.size(), kKill) == 0)
            lateDue_ = std::chrono::steady_clock::now() + kLateDelay;
        if (header[3] == kCommandSequence && IsHeld(payload)) {
            ++held_;
            TakeHeld(link, kHeaderSize + length);
            return;
        }
        SendAll(link.server, link.fromClient.data(), kHeaderSize + length);
        link.fromClient.erase(0, kHeaderSize + length);
    }
}

void StallingDatabaseRelay::TakeHeld(Link& link, std::size_t packetSize)
{
    Hold hold;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // Copied out, so the lock is not kept during the sends below.
        hold = hold_;
    }
    // Set before the client loses its connection, so that its next attempt already finds the
    // server gone.
    if (goneAfterHeld_)
        gone_ = true;
    switch (hold) {
    case Hold::kSwallow:
        link.held = true;
        break;
    case Hold::kDropUnsent:
        // Pass returns false for this, and Serve closes both ends; the packet was never sent.
        link.dropped = true;
        break;
    case Hold::kResetAnswered:
        SendAll(link.server, link.fromClient.data(), packetSize);
        // The link goes on being relayed, so the packet must leave the buffer or it would be
        // matched again with the client's next bytes.
        link.fromClient.erase(0, packetSize);
        link.resetOnAnswer = true;
        break;
    case Hold::kSwallowAnswer:
        SendAll(link.server, link.fromClient.data(), packetSize);
        link.held = true;
        break;
    case Hold::kResetSent:
        SendAll(link.server, link.fromClient.data(), packetSize);
        // The server's socket stays open and unread, so only the client sees an end.
        link.held = true;
        ResetOnClose(link.client);
        close(link.client);
        link.client = -1;
        break;
    case Hold::kResetLate:
        // Kept whole with its header, ready to be sent as it is.
        link.late = link.fromClient.substr(0, packetSize);
        link.held = true;
        ResetOnClose(link.client);
        close(link.client);
        link.client = -1;
        break;
    }
}

void StallingDatabaseRelay::PassLate()
{
    if (!lateDue_ || std::chrono::steady_clock::now() < *lateDue_)
        return;
    for (Link& link : links_) {
        if (link.late.empty())
            continue;
        SendAll(link.server, link.late.data(), link.late.size());
        link.late.clear();
        link.lateSent = true;
        // Serve polls the server's end again, while the client's is -1. Whatever comes next from
        // the server, an answer or a close, makes Pass return false and sets lateEnded_.
        link.held = false;
    }
}

}
