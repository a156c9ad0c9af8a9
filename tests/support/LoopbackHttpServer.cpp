/*
 * One background thread accepts a connection, reads a whole request, records it and answers, then
 * closes the connection and takes the next. Tests change the answers and read the records from
 * their own threads, so those fields are guarded by lock_. Every wait of the server thread for a
 * client's data or for time to pass also watches the wake pipe, through which the destructor ends
 * it.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrotest {
namespace {

// Upper limit for headers and body together; a connection that goes over it is dropped without an
// answer or a record.
constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;

std::string ReasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

size_t ContentLength(const std::string& headers)
{
    std::string lower;
    for (char ch : headers)
        lower += char(std::tolower(static_cast<unsigned char>(ch)));
    // The leading line break ties the match to the start of a header line. The search text is 17
    // characters long, so the number is read from right behind the colon. A request without the
    // header counts as having no body.
    size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    return size_t(std::stoull(headers.substr(at + 17)));
}

}

LoopbackHttpServer::LoopbackHttpServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the kernel choose; getsockname then tells which port it was.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(wakePipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("the loopback HTTP server cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener and the wake pipe at once.
    thread_ = std::thread(&LoopbackHttpServer::Serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    char byte = 0;
    // The byte is never read, so the pipe stays readable and each later poll sees it too, however
    // deep in Handle or SendScripted the thread is.
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &byte, 1);
    // The descriptors may be closed only after the thread has stopped using them.
    thread_.join();
    ::close(listener_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::SetStatus(int status)
{
    std::lock_guard<std::mutex> guard(lock_);
    status_ = status;
}

void LoopbackHttpServer::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(lock_);
    silent_ = silent;
}

void LoopbackHttpServer::Script(const std::string& target, ScriptedAnswer answer)
{
    std::lock_guard<std::mutex> guard(lock_);
    // A second script for the same target replaces the first.
    scripted_[target] = std::move(answer);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> guard(lock_);
    // Returns a copy, so the caller can go through it while the server records more.
    return requests_;
}

// One connection at a time: the uploads under test send one request each.
void LoopbackHttpServer::Serve()
{
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        // The wake pipe is checked before the listener, so stopping wins over a waiting
        // connection.
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::Handle(int client)
{
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char buffer[65536];
    for (;;) {
        // Complete once the headers, their 4-byte blank-line ending and the announced body are in.
        // Until the headers end, wanted is not known and reading goes on.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted)
            break;
        pollfd fds[2] = {{client, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // A client that closes early leaves no record.
        if (got <= 0)
            return;
        data.append(buffer, size_t(got));
        if (data.size() > kMaxRequestBytes)
            return;
        // Searches all the data so far, since the ending may be split between two reads. One line
        // break is kept so that the last header line is still terminated.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos)
            wanted = ContentLength(data.substr(0, headerEnd + 2));
    }
    RecordedRequest request;
    std::string head = data.substr(0, headerEnd + 2);
    size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    request.method = line.substr(0, line.find(' '));
    // Takes what lies between the first and the last space: in "POST /up HTTP/1.1" these are at 4
    // and 8, giving the 3 characters "/up".
    request.target = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
    request.headers = head.substr(lineEnd + 2);
    request.body = data.substr(headerEnd + 4, wanted);
    int status;
    bool silent;
    std::optional<ScriptedAnswer> scripted;
    {
        // Settings are copied out under the lock and the answer is sent without it, so a slow or
        // held answer does not block the setters. Recording comes before answering: a client that
        // has its answer will find its request in Requests(). The script lookup must precede the
        // move, which empties the target.
        std::lock_guard<std::mutex> guard(lock_);
        auto found = scripted_.find(request.target);
        if (found != scripted_.end())
            scripted = found->second;
        requests_.push_back(std::move(request));
        status = status_;
        silent = silent_;
    }
    // A script wins over both silence and the set status.
    if (scripted) {
        SendScripted(client, *scripted);
        return;
    }
    if (silent) {
        // Holds the connection open without a reply until the destructor wakes it.
        pollfd wake = {wakePipe_[0], POLLIN, 0};
        ::poll(&wake, 1, -1);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + ReasonFor(status) + "\r\n";
    if (status == 302)
        answer += "Location: /elsewhere\r\n";
    answer += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
    [[maybe_unused]] ssize_t sent = ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
}

void LoopbackHttpServer::SendScripted(int client, const ScriptedAnswer& answer)
{
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonFor(answer.status) + "\r\n";
    if (!answer.location.empty())
        head += "Location: " + answer.location + "\r\n";
    head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    // With a body of 10 bytes and sentBytes 4, the header announces 10 but only 4 follow. The
    // default sentBytes covers the whole body.
    const std::string data = head + answer.body.substr(0, answer.sentBytes);
    size_t at = 0;
    if (answer.trickleMs > 0) {
        if (::send(client, head.data(), head.size(), MSG_NOSIGNAL) != ssize_t(head.size()))
            return;
        for (at = head.size(); at < data.size(); ++at) {
            pollfd wake = {wakePipe_[0], POLLIN, 0};
            // The poll doubles as the delay: 0 means the time passed without a wake-up, anything
            // else ends the answer.
            if (::poll(&wake, 1, answer.trickleMs) != 0 || ::send(client, &data[at], 1, MSG_NOSIGNAL) != 1)
                return;
        }
    }
    // Sends what is left, as one send may take only part of it. After a trickled body nothing is
    // left and the loop is skipped.
    while (at < data.size()) {
        ssize_t sent = ::send(client, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        at += size_t(sent);
    }
    if (answer.stall) {
        pollfd wake = {wakePipe_[0], POLLIN, 0};
        ::poll(&wake, 1, -1);
    }
}

}
