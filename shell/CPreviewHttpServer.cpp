#include "shell/CPreviewHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"

namespace {

constexpr int kListenBacklog = 10;
constexpr int kLastPort = 65535;
constexpr std::size_t kSendBlock = 64 * 1024;
constexpr char kNotFoundBody[] = "404 Not Found";

bool SendAll(int socket, const char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t sent = send(socket, data, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        length -= std::size_t(sent);
    }
    return true;
}

void SetTimeouts(int socket, int milliseconds)
{
    timeval time{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
}

// Reads until the end of the headers, the request limit, the peer's end or
// the time-out; whatever arrived is the request.
std::string ReceiveRequest(int client)
{
    std::string request;
    char buffer[CPreviewHttpServer::kRequestLimit];
    while (request.size() < CPreviewHttpServer::kRequestLimit && request.find("\r\n\r\n") == std::string::npos) {
        ssize_t got = recv(client, buffer, CPreviewHttpServer::kRequestLimit - request.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        request.append(buffer, std::size_t(got));
    }
    return request;
}

// Ends the reply without resetting it: what the client already sent beyond
// the request is read away first, so closing does not discard the reply.
void CloseClient(int client)
{
    shutdown(client, SHUT_WR);
    char buffer[4096];
    while (recv(client, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
    close(client);
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2) || i + std::size_t(extra) >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

// A path the server may look up: "/" then segments that are neither empty
// nor "." or "..", no NUL, no "\", valid UTF-8.
bool IsServablePath(const std::string& path)
{
    if (path.empty() || path[0] != '/' || !IsValidUtf8(path))
        return false;
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}

CPreviewHttpServer::CPreviewHttpServer(int port) : port_(port) {}

CPreviewHttpServer::~CPreviewHttpServer()
{
    Stop(false);
}

void CPreviewHttpServer::SetRoot(const std::string& root)
{
    std::lock_guard lock(rootLock_);
    root_ = root;
}

void CPreviewHttpServer::SetVirtualPath(const std::string& virtualPath)
{
    std::lock_guard lock(rootLock_);
    virtualPath_ = virtualPath;
}

void CPreviewHttpServer::Stop(bool keepRunning)
{
    running_ = keepRunning;
    if (keepRunning)
        return;
    // Closing alone does not wake a blocked accept here; shutting it down
    // does.
    int listener = listenSocket_.load();
    if (listener >= 0)
        shutdown(listener, SHUT_RDWR);
    // Connections being served end at once instead of at their time-out.
    std::lock_guard lock(queueLock_);
    for (int client : active_)
        shutdown(client, SHUT_RDWR);
    queueChanged_.notify_all();
}

bool CPreviewHttpServer::BindFrom(int port)
{
    for (; port <= kLastPort && running_; ++port) {
        int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            return false;
        int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(listener, kListenBacklog) == 0) {
            port_ = port;
            listenSocket_ = listener;
            return true;
        }
        close(listener);
    }
    return false;
}

void CPreviewHttpServer::PublishListening(bool bound)
{
    std::lock_guard lock(listenLock_);
    listenDecided_ = true;
    listening_ = bound;
    listenChanged_.notify_all();
}

std::optional<int> CPreviewHttpServer::WaitUntilListening()
{
    std::unique_lock lock(listenLock_);
    listenChanged_.wait(lock, [this] { return listenDecided_; });
    return listening_ ? std::optional<int>(port_.load()) : std::nullopt;
}

void CPreviewHttpServer::Run()
{
    if (!BindFrom(port_)) {
        PublishListening(false);
        return;
    }
    // Stop may have come between the bind and here.
    if (!running_)
        shutdown(listenSocket_, SHUT_RDWR);
    for (int i = 0; i < kWorkerCount; ++i)
        workers_.emplace_back([this] { ServeWorker(); });
    PublishListening(true);
    while (running_) {
        int client = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        SetTimeouts(client, kIoTimeoutMs);
        std::lock_guard lock(queueLock_);
        pending_.push_back(client);
        queueChanged_.notify_one();
    }
    running_ = false;
    queueChanged_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    for (int client : pending_)
        close(client);
    pending_.clear();
    close(listenSocket_.exchange(-1));
}

void CPreviewHttpServer::ServeWorker()
{
    for (;;) {
        int client = -1;
        {
            std::unique_lock lock(queueLock_);
            queueChanged_.wait(lock, [this] { return !pending_.empty() || !running_; });
            if (!running_)
                return;
            client = pending_.front();
            pending_.pop_front();
            active_.insert(client);
        }
        ServeConnection(client);
    }
}

void CPreviewHttpServer::ServeConnection(int client)
{
    const std::string request = ReceiveRequest(client);
    std::string path;
    // A connection that sent nothing gets no answer.
    if (!request.empty()) {
        if (HostAllowed(request) && HandleRequest(request, path) && !path.empty())
            SendFile(path, client);
        else
            SendNotFound(client);
    }
    {
        std::lock_guard lock(queueLock_);
        active_.erase(client);
    }
    CloseClient(client);
}

bool CPreviewHttpServer::HandleRequest(const std::string& request, std::string& path)
{
    const std::size_t a = request.find(' ');
    if (a == std::string::npos || request.compare(0, a, "GET") != 0)
        return false;
    const std::size_t b = request.find(' ', a + 1);
    if (b == std::string::npos)
        return false;
    path = request.substr(a, b - a);
    const std::size_t query = path.find('?');
    if (query != std::string::npos)
        path.erase(query);
    if (!path.empty())
        path = DecodeUrlPath(TrimBlanks(path));
    return true;
}

std::string CPreviewHttpServer::DecodeUrlPath(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 2 >= text.size()) {
            out += '%';
            ++i;
            continue;
        }
        std::string run;
        while (i < text.size() && text[i] == '%' && i + 2 < text.size()) {
            run.append(text, i, 3);
            i += 3;
        }
        // A "%" too close to the end to start a group ends the run unseen.
        if (i < text.size() && text[i] == '%')
            ++i;
        out += DecodeUtf8Run(run);
    }
    return out;
}

std::string CPreviewHttpServer::DecodeUtf8Run(const std::string& run)
{
    std::string digits;
    for (char c : run) {
        if (c != '%')
            digits += c;
    }
    // Bytes stay UTF-8 (file names are UTF-8 here); an invalid pair gives 0,
    // which the path check refuses.
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const std::string pair = digits.substr(i, 2);
        bytes += static_cast<char>(std::strtol(pair.c_str(), nullptr, 16));
    }
    return bytes;
}

std::string CPreviewHttpServer::DetectCharset(const unsigned char* bytes, std::size_t length)
{
    if (length <= 1)
        return "ANSI";
    const unsigned mark = (unsigned(bytes[0]) << 8) | bytes[1];
    if (mark == 0xEFBB)
        return "UTF-8";
    if (mark == 0xFEFF)
        return "Unicode big endian";
    if (mark == 0xFFFE)
        return "Unicode";
    return "ANSI";
}

std::string CPreviewHttpServer::ContentTypeOf(const std::string& path)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        {".html", "text/html"}, {".htm", "text/html"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".gif", "image/jpeg"}, {".bmp", "image/jpeg"}, {".png", "image/jpeg"}, {".css", "text/css"},
        {".js", "application/javascript"}, {".json", "application/json"}, {".mp4", "video/mp4"},
        {".mp3", "audio/mpeg"}, {".swf", "application/x-shockwave-flash"}, {".svg", "image/svg+xml"},
    };
    const std::string extension = ToLowerStd(path.substr(path.rfind('.')));
    for (const auto& [name, type] : kTypes) {
        if (extension == name)
            return type;
    }
    return "text/plain";
}

bool CPreviewHttpServer::HostAllowed(const std::string& request) const
{
    std::size_t line = request.find("\r\n");
    while (line != std::string::npos) {
        const std::size_t start = line + 2;
        line = request.find("\r\n", start);
        const std::string header = request.substr(start, line == std::string::npos ? std::string::npos : line - start);
        const std::size_t colon = header.find(':');
        if (colon == std::string::npos || ToLowerStd(header.substr(0, colon)) != "host")
            continue;
        std::string value = ToLowerStd(header.substr(colon + 1));
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        const std::string port = ":" + std::to_string(port_.load());
        return value == "127.0.0.1" + port || value == "localhost" + port;
    }
    return true;
}

std::string CPreviewHttpServer::StripVirtualPath(const std::string& path) const
{
    std::lock_guard lock(rootLock_);
    const std::string& prefix = virtualPath_;
    if (prefix.empty() || prefix == "/" || path.compare(0, prefix.size(), prefix) != 0)
        return path;
    if (path.size() == prefix.size())
        return "/";
    return path[prefix.size()] == '/' ? path.substr(prefix.size()) : path;
}

std::string CPreviewHttpServer::ResolveFile(const std::string& path) const
{
    std::string root;
    {
        std::lock_guard lock(rootLock_);
        root = root_;
    }
    if (root.empty() || !IsServablePath(path))
        return {};
    const std::string realRoot = RealPath(root);
    if (realRoot.empty())
        return {};
    // Letter case is matched as the Windows file system would.
    const std::string found = os::ResolveWinPath(os::FromUtf8(root + path)).string();
    const std::string real = RealPath(found);
    if (real.size() <= realRoot.size() || real.compare(0, realRoot.size(), realRoot) != 0
        || real[realRoot.size()] != '/')
        return {};
    struct stat info {};
    if (stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return real;
}

bool CPreviewHttpServer::SendFile(const std::string& requestPath, int client)
{
    std::string path = StripVirtualPath(requestPath);
    if (path == "/")
        path = "/index.html";
    const std::string file = ResolveFile(path);
    const int fd = file.empty() ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || path.find('.') == std::string::npos) {
        if (fd >= 0)
            close(fd);
        SendNotFound(client);
        return false;
    }
    unsigned char mark[2] = {};
    const ssize_t markLength = pread(fd, mark, sizeof mark, 0);
    const std::size_t length = std::size_t(info.st_size);
    const std::string header = "HTTP/1.1 200 OK\r\nCache-Control: private\r\nContent-Type:" + ContentTypeOf(path)
        + "; charset=" + DetectCharset(mark, std::min<std::size_t>(length, std::size_t(std::max<ssize_t>(markLength, 0))))
        + "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    bool sent = SendAll(client, header.data(), header.size());
    std::vector<char> block(kSendBlock);
    std::size_t left = length;
    while (sent && left > 0) {
        ssize_t got = read(fd, block.data(), std::min(left, block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        sent = SendAll(client, block.data(), std::size_t(got));
        left -= std::size_t(got);
    }
    close(fd);
    return sent && left == 0;
}

void CPreviewHttpServer::SendNotFound(int client)
{
    const std::string header = "HTTP/1.1 404 Not Found\r\nCache-Control: private\r\nContent-Type: text/html; charset=utf-8"
                               "\r\nContent-Length: "
        + std::to_string(sizeof kNotFoundBody - 1) + "\r\n\r\n";
    if (SendAll(client, header.data(), header.size()))
        SendAll(client, kNotFoundBody, sizeof kNotFoundBody - 1);
}
