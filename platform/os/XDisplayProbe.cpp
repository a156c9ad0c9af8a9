/*
 * Finds out within a time limit whether an X server takes a connection but does not answer. The
 * display name is parsed, then the local sockets or the host's addresses are tried in turn by
 * ProbeAddress. Its result has three states: no value means no usable connection, so the next
 * address is tried; true means silence and false means an answer, and both end the search. One
 * deadline, fixed at the start, is passed down to the connects and the waits, so several addresses
 * do not multiply the limit.
 */
#include "platform/os/XDisplayProbe.h"

#include "platform/os/UniqueFd.h"

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

namespace os {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTcpPortBase = 6000;
const char kSocketFolder[] = "/tmp/.X11-unix/X";

// The connection set-up of X11 version 11.0 in this machine's byte order,
// with no authorisation: any server answers it, if only with a refusal.
std::array<unsigned char, 12> SetupRequest()
{
    constexpr bool kLittle = std::endian::native == std::endian::little;
    constexpr unsigned char kMajor = 11;
    // The major version takes two bytes in the order named by the first byte: 11, 0 after 'l' and
    // 0, 11 after 'B'. The zeros that follow include the lengths of the authorisation name and
    // data.
    return {kLittle ? 'l' : 'B', 0, kLittle ? kMajor : 0, kLittle ? 0 : kMajor, 0, 0, 0, 0, 0, 0, 0, 0};
}

struct DisplayName {
    std::string host;
    int number = 0;
};

// "[host]:number[.screen]"; "unix" or no host is the local display.
std::optional<DisplayName> ParseDisplay(std::string_view display)
{
    // The last colon is the one that counts, so "[::1]:0" splits into "[::1]" and "0"; the
    // brackets come off further down.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    DisplayName name;
    name.host = std::string(display.substr(0, colon));
    // "host::n" is DECnet, which nothing here speaks.
    if (!name.host.empty() && name.host.back() == ':')
        return std::nullopt;
    if (name.host.size() > 2 && name.host.front() == '[' && name.host.back() == ']')
        name.host = name.host.substr(1, name.host.size() - 2);
    const std::string_view rest = display.substr(colon + 1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), name.number);
    // The number must be followed by the end or a dot: "0.1" gives display 0 and the screen is
    // ignored, while "0x" and an empty number are rejected.
    if (error != std::errc() || end == rest.data() || name.number < 0 || (end != rest.data() + rest.size() && *end != '.'))
        return std::nullopt;
    return name;
}

int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll takes a negative time-out as waiting for ever. At 0 it only
    // looks at the present state.
    return left > 0 ? int(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is worked out afresh on each round, so a signal does not restart the full
        // wait. An error or hang-up on the descriptor also counts as ready.
        const int ready = ::poll(&entry, 1, MsLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class Connected { Yes, Refused, Pending };

Connected ConnectBefore(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    if (::connect(fd, address, length) == 0)
        return Connected::Yes;
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR)
        return Connected::Refused;
    if (!WaitFor(fd, POLLOUT, deadline))
        return Connected::Pending;
    // Becoming writable only says that the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? Connected::Yes : Connected::Refused;
}

// Silent: connected (or still connecting at the deadline) and no answer.
std::optional<bool> ProbeAddress(int family, const sockaddr* address, socklen_t length, Clock::time_point deadline)
{
    UniqueFd fd(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen())
        return std::nullopt;
    const Connected connected = ConnectBefore(fd.Get(), address, length, deadline);
    if (connected == Connected::Refused)
        return std::nullopt;
    if (connected == Connected::Pending)
        return true;
    const std::array<unsigned char, 12> request = SetupRequest();
    // MSG_NOSIGNAL turns a connection closed by the server into an error here instead of a SIGPIPE
    // that could end the program.
    if (::send(fd.Get(), request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return std::nullopt;
    // Nothing is read: any data, or the server closing the connection, makes the socket ready and
    // counts as an answer.
    return !WaitFor(fd.Get(), POLLIN, deadline);
}

std::optional<bool> ProbeLocal(int number, Clock::time_point deadline)
{
    const std::string path = kSocketFolder + std::to_string(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path)
            return std::nullopt;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // An abstract name starts with a zero byte and has its end set by the length alone; a path
        // counts its closing zero instead. For display 0 both come to 17 + 1 bytes after the
        // offset of sun_path.
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        if (std::optional<bool> silent = ProbeAddress(AF_UNIX, reinterpret_cast<sockaddr*>(&address), length, deadline))
            return silent;
    }
    return std::nullopt;
}

std::optional<bool> ProbeHost(const std::string& host, int number, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(kTcpPortBase + number).c_str(), &hints, &found) != 0)
        return std::nullopt;
    std::optional<bool> silent;
    // The loop tests whether silent holds a value, not which one, so an answer of false stops it
    // too. The list is freed only afterwards, as ai_addr points into it.
    for (addrinfo* entry = found; entry && !silent; entry = entry->ai_next)
        silent = ProbeAddress(entry->ai_family, entry->ai_addr, entry->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return silent;
}

}

bool IsXDisplaySilent(std::string_view display, std::chrono::milliseconds limit)
{
    const std::optional<DisplayName> name = ParseDisplay(display);
    if (!name)
        return false;
    const Clock::time_point deadline = Clock::now() + limit;
    const bool local = name->host.empty() || name->host == "unix";
    const std::optional<bool> silent = local ? ProbeLocal(name->number, deadline)
                                             : ProbeHost(name->host, name->number, deadline);
    return silent.value_or(false);
}

}
