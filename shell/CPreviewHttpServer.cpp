#include "shell/CPreviewHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "shell/MicroHttpdLibrary.h"

namespace {

constexpr int kLastPort = 65535;
// Descriptors kept free for the files being sent and the rest of the
// program; the connections get what is left, up to a cap.
constexpr rlim_t kReservedDescriptors = 128;
constexpr rlim_t kMinConnections = 16;
constexpr rlim_t kMaxConnections = 8192;
constexpr char kNotFoundBody[] = "404 Not Found";
// The library's default of 32 KB per connection churned the heap at a
// hundred clients; 8 KB would refuse the request heads of a browser with a
// full cookie jar (over about 4 KB).
constexpr std::size_t kConnectionMemoryBytes = 16 * 1024;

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

// The whole file is valid UTF-8, read in blocks; a sequence cut by a block's
// end is carried into the next.
bool FileIsUtf8(int fd)
{
    constexpr std::size_t kBlock = 64 * 1024;
    std::string carried;
    std::vector<char> block(kBlock);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(fd, block.data(), block.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 && (carried.empty() || IsValidUtf8(carried));
        offset += got;
        std::string text = carried + std::string(block.data(), std::size_t(got));
        // Back over the trail bytes of the last sequence to its lead; keep
        // the sequence for later when it is not complete yet.
        std::size_t lead = text.size();
        while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
            --lead;
        std::size_t cut = text.size();
        if (lead > 0) {
            const auto c = static_cast<unsigned char>(text[lead - 1]);
            const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
            if (text.size() - (lead - 1) < length)
                cut = lead - 1;
        }
        if (!IsValidUtf8(text.substr(0, cut)))
            return false;
        carried = text.substr(cut);
    }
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

// The path opened for reading when no symbolic link lies anywhere on it;
// -1 otherwise, and on kernels without openat2.
int OpenWithoutLinks(const std::string& path)
{
    open_how how{};
    // Non-blocking, so a pipe or device named like a file cannot stall the
    // server in open; the caller refuses what is not a regular file.
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    how.resolve = RESOLVE_NO_SYMLINKS;
    return int(syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
}

unsigned ConnectionLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return unsigned(kMaxConnections);
    const rlim_t room = limit.rlim_cur > kReservedDescriptors + kMinConnections ? limit.rlim_cur - kReservedDescriptors
                                                                                 : kMinConnections;
    return unsigned(std::min(room, kMaxConnections));
}

// The library once the server runs: nothing below runs before Run has
// found it loaded.
const MicroHttpdLibrary& Mhd()
{
    return *MicroHttpdLibrary::Get();
}

// The target is decoded by the server's own rules, not the library's.
size_t KeepTargetAsSent(void*, MHD_Connection*, char* text)
{
    return std::strlen(text);
}

// The library hands on the target cut at its first NUL. Before any of it
// is split or decoded, where that NUL lies is kept as the request's
// context (an offset, never dereferenced) to be checked against the line.
void* NoteTargetLength(void*, const char* uri, MHD_Connection*)
{
    return reinterpret_cast<void*>(std::uintptr_t(std::strlen(uri)) + 1);
}

// A target ends one separator before the version; a raw NUL in it ends its
// text earlier, and such a request is not answered with a file.
bool TargetWithoutNul(const char* url, const char* version, void* context)
{
    if (!context || !url || !version || !*version)
        return false;
    const std::uintptr_t length = reinterpret_cast<std::uintptr_t>(context) - 1;
    return url + length + 1 == version;
}

std::optional<std::string> HeaderOf(MHD_Connection* connection, const char* name)
{
    const char* value = Mhd().lookupConnectionValue(connection, MHD_HEADER_KIND, name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// "bytes=first-last", "bytes=first-" or "bytes=-suffix" of a file of the
// size: the part asked for, nothing for one that lies beyond the file, and
// the whole file for anything else (several parts, another unit, bad
// syntax), which a server may always answer instead.
struct RangeAsked {
    bool whole = true;
    bool satisfiable = true;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

std::optional<std::uint64_t> ParseCount(const std::string& text)
{
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

RangeAsked ParseRange(const std::optional<std::string>& header, std::uint64_t size)
{
    RangeAsked asked;
    const std::string prefix = "bytes=";
    if (!header || header->compare(0, prefix.size(), prefix) != 0)
        return asked;
    const std::string spec = TrimBlanks(header->substr(prefix.size()));
    const std::size_t dash = spec.find('-');
    if (dash == std::string::npos || spec.find(',') != std::string::npos)
        return asked;
    const std::optional<std::uint64_t> first = ParseCount(spec.substr(0, dash));
    const std::optional<std::uint64_t> last = ParseCount(spec.substr(dash + 1));
    if (!first && !last)
        return asked;
    asked.whole = false;
    if (!first) {
        // The last bytes of the file.
        asked.satisfiable = *last > 0 && size > 0;
        asked.length = std::min(*last, size);
        asked.offset = size - asked.length;
        return asked;
    }
    if (last && *last < *first) {
        asked.whole = true;
        return asked;
    }
    asked.satisfiable = *first < size;
    asked.offset = *first;
    asked.length = asked.satisfiable ? std::min(last ? *last + 1 : size, size) - *first : 0;
    return asked;
}

MHD_Response* NotFoundResponse()
{
    MHD_Response* response =
        Mhd().createResponseFromBuffer(sizeof kNotFoundBody - 1, const_cast<char*>(kNotFoundBody), MHD_RESPMEM_PERSISTENT);
    if (response)
        Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8");
    return response;
}

MHD_Response* FileResponse(CPreviewHttpServer::Reply& reply, unsigned& status)
{
    if (reply.kind == CPreviewHttpServer::Reply::kRangeNotSatisfiable) {
        status = MHD_HTTP_RANGE_NOT_SATISFIABLE;
        MHD_Response* response = Mhd().createResponseFromBuffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        if (response)
            Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_RANGE,
                                    ("bytes */" + std::to_string(reply.size)).c_str());
        return response;
    }
    // The response owns the descriptor from here on.
    const int fd = reply.opened.Get();
    MHD_Response* response = Mhd().createResponseFromFdAtOffset64(reply.length, fd, reply.offset);
    if (!response)
        return nullptr;
    reply.opened.Release();
    const std::string type = reply.contentType + (reply.charset.empty() ? "" : "; charset=" + reply.charset);
    Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, type.c_str());
    Mhd().addResponseHeader(response, MHD_HTTP_HEADER_ACCEPT_RANGES, "bytes");
    status = MHD_HTTP_OK;
    if (reply.kind == CPreviewHttpServer::Reply::kPartial) {
        status = MHD_HTTP_PARTIAL_CONTENT;
        const std::string range = "bytes " + std::to_string(reply.offset) + "-"
            + std::to_string(reply.offset + reply.length - 1) + "/" + std::to_string(reply.size);
        Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONTENT_RANGE, range.c_str());
    }
    return response;
}

// One request, answered as soon as its head has arrived; a body is not
// waited for.
MHD_Result AnswerConnection(void* server, MHD_Connection* connection, const char* url, const char* method,
                            const char* version, const char*, size_t*, void** context)
{
    CPreviewHttpServer::Reply reply;
    if (TargetWithoutNul(url, version, *context))
        reply = static_cast<const CPreviewHttpServer*>(server)->Answer(
            method, url, HeaderOf(connection, MHD_HTTP_HEADER_HOST), HeaderOf(connection, MHD_HTTP_HEADER_RANGE));
    unsigned status = MHD_HTTP_NOT_FOUND;
    MHD_Response* response = reply.kind == CPreviewHttpServer::Reply::kNotFound ? nullptr : FileResponse(reply, status);
    if (!response) {
        status = MHD_HTTP_NOT_FOUND;
        response = NotFoundResponse();
    }
    if (!response)
        return MHD_NO;
    Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CACHE_CONTROL, "private");
    // One reply per connection.
    Mhd().addResponseHeader(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = Mhd().queueResponse(connection, status, response);
    Mhd().destroyResponse(response);
    return queued;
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
    realRoot_.clear();
}

void CPreviewHttpServer::SetVirtualPath(const std::string& virtualPath)
{
    std::lock_guard lock(rootLock_);
    virtualPath_ = virtualPath;
}

void CPreviewHttpServer::Stop(bool keepRunning)
{
    std::lock_guard lock(stateLock_);
    running_ = keepRunning;
    stateChanged_.notify_all();
}

int CPreviewHttpServer::BindFrom(int port)
{
    for (; port <= kLastPort && running_; ++port) {
        int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            return -1;
        int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && listen(listener, SOMAXCONN) == 0) {
            port_ = port;
            return listener;
        }
        close(listener);
    }
    return -1;
}

void CPreviewHttpServer::PublishListening(bool bound)
{
    std::lock_guard lock(stateLock_);
    listenDecided_ = true;
    listening_ = bound;
    stateChanged_.notify_all();
}

std::optional<int> CPreviewHttpServer::WaitUntilListening()
{
    std::unique_lock lock(stateLock_);
    stateChanged_.wait(lock, [this] { return listenDecided_; });
    return listening_ ? std::optional<int>(port_.load()) : std::nullopt;
}

void CPreviewHttpServer::Run()
{
    const int listener = MicroHttpdLibrary::Get() ? BindFrom(port_) : -1;
    // One event loop serves every connection, as one web-server worker
    // does: loops sharing the listening socket all wake for each new
    // connection, which cost more than the files took to send.
    MHD_Daemon* daemon = listener < 0 ? nullptr
        : Mhd().startDaemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr, nullptr, &AnswerConnection, this,
                           MHD_OPTION_LISTEN_SOCKET, listener,
                           MHD_OPTION_CONNECTION_LIMIT, ConnectionLimit(),
                           MHD_OPTION_CONNECTION_TIMEOUT, kIdleTimeoutSeconds,
                           MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryBytes,
                           MHD_OPTION_UNESCAPE_CALLBACK, &KeepTargetAsSent, nullptr,
                           MHD_OPTION_URI_LOG_CALLBACK, &NoteTargetLength, nullptr,
                           MHD_OPTION_END);
    if (!daemon) {
        if (listener >= 0)
            close(listener);
        PublishListening(false);
        return;
    }
    PublishListening(true);
    {
        std::unique_lock lock(stateLock_);
        stateChanged_.wait(lock, [this] { return !running_; });
    }
    // Closes the listening socket and every connection, and joins the
    // serving thread.
    Mhd().stopDaemon(daemon);
}

CPreviewHttpServer::Reply CPreviewHttpServer::Answer(const std::string& method, const std::string& target,
                                                     const std::optional<std::string>& host,
                                                     const std::optional<std::string>& range) const
{
    Reply reply;
    std::string requested;
    if (!HostAllowed(host) || !HandleRequest(method, target, requested) || requested.empty())
        return reply;
    std::string path = StripVirtualPath(requested);
    if (path == "/")
        path = "/index.html";
    if (path.find('.') == std::string::npos)
        return reply;
    std::string file;
    os::UniqueFd opened = OpenFile(path, file);
    struct stat info {};
    if (!opened.IsOpen() || fstat(opened.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return reply;
    const ContentType type = ContentTypeOf(path);
    reply.contentType = type.type;
    // Pictures, fonts and sound carry no charset; text is labelled by its
    // bytes.
    if (type.text) {
        unsigned char mark[3] = {};
        const ssize_t markLength = pread(opened.Get(), mark, sizeof mark, 0);
        reply.charset = DetectCharset(mark, std::size_t(std::max<ssize_t>(markLength, 0)),
                                      FileIsUtf8(opened.Get()));
    }
    reply.file = file;
    reply.opened = std::move(opened);
    reply.size = std::uint64_t(info.st_size);
    const RangeAsked asked = ParseRange(range, reply.size);
    if (asked.whole) {
        reply.kind = Reply::kFile;
        reply.length = reply.size;
    } else if (!asked.satisfiable) {
        reply.kind = Reply::kRangeNotSatisfiable;
    } else {
        reply.kind = Reply::kPartial;
        reply.offset = asked.offset;
        reply.length = asked.length;
    }
    return reply;
}

bool CPreviewHttpServer::HandleRequest(const std::string& method, const std::string& target, std::string& path)
{
    if (method != "GET")
        return false;
    path = target.substr(0, target.find('?'));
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

std::string CPreviewHttpServer::DetectCharset(const unsigned char* bytes, std::size_t length, bool validUtf8)
{
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return "utf-8";
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return "utf-16be";
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return "utf-16le";
    return validUtf8 ? "utf-8" : "gb18030";
}

const std::vector<CPreviewHttpServer::ContentType>& CPreviewHttpServer::ContentTypes()
{
    static const std::vector<ContentType> kTypes = {
        {".html", "text/html", true},
        {".htm", "text/html", true},
        {".css", "text/css", true},
        {".js", "text/javascript", true},
        {".mjs", "text/javascript", true},
        {".json", "application/json", true},
        {".xml", "application/xml", true},
        {".txt", "text/plain", true},
        {".svg", "image/svg+xml", true},
        {".png", "image/png", false},
        {".jpg", "image/jpeg", false},
        {".jpeg", "image/jpeg", false},
        {".gif", "image/gif", false},
        {".bmp", "image/bmp", false},
        {".ico", "image/x-icon", false},
        {".webp", "image/webp", false},
        {".woff", "font/woff", false},
        {".woff2", "font/woff2", false},
        {".ttf", "font/ttf", false},
        {".otf", "font/otf", false},
        {".mp4", "video/mp4", false},
        {".webm", "video/webm", false},
        {".mp3", "audio/mpeg", false},
        {".ogg", "audio/ogg", false},
        {".wav", "audio/wav", false},
        {".pdf", "application/pdf", false},
        {".swf", "application/x-shockwave-flash", false},
    };
    return kTypes;
}

CPreviewHttpServer::ContentType CPreviewHttpServer::ContentTypeOf(const std::string& path)
{
    const std::string extension = ToLowerStd(path.substr(path.rfind('.')));
    for (const ContentType& type : ContentTypes()) {
        if (extension == type.extension)
            return type;
    }
    return {"", "text/plain", true};
}

bool CPreviewHttpServer::HostAllowed(const std::optional<std::string>& host) const
{
    if (!host)
        return true;
    std::string value = ToLowerStd(*host);
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    const std::string port = ":" + std::to_string(port_.load());
    return value == "127.0.0.1" + port || value == "localhost" + port;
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

std::string CPreviewHttpServer::RealRoot(bool fresh) const
{
    std::lock_guard lock(rootLock_);
    if (root_.empty())
        return {};
    if (fresh || realRoot_.empty())
        realRoot_ = RealPath(root_);
    return realRoot_;
}

os::UniqueFd CPreviewHttpServer::OpenFile(const std::string& path, std::string& file) const
{
    if (!IsServablePath(path))
        return os::UniqueFd();
    // The common case in one call: the real root and the path, with no link
    // on the way. The path has no "." or ".." segment, so a file reached
    // that way lies under the root by its own name.
    const std::string realRoot = RealRoot(false);
    if (!realRoot.empty()) {
        os::UniqueFd direct(OpenWithoutLinks(realRoot + path));
        if (direct.IsOpen()) {
            file = realRoot + path;
            return direct;
        }
    }
    // A link on the way, other letter case, a missing file or an older
    // kernel: the full look-up.
    file = ResolveFile(path);
    // Non-blocking, as in OpenWithoutLinks.
    return os::UniqueFd(file.empty() ? -1 : open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
}

std::string CPreviewHttpServer::ResolveFile(const std::string& path) const
{
    std::string root;
    {
        std::lock_guard lock(rootLock_);
        root = root_;
    }
    if (root.empty())
        return {};
    // Letter case is matched as the Windows file system would.
    const std::string found = os::ResolveWinPath(os::FromUtf8(root + path)).string();
    const std::string real = RealPath(found);
    if (real.empty())
        return {};
    const auto liesUnder = [&real](const std::string& realRoot) {
        return !realRoot.empty() && real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0
            && real[realRoot.size()] == '/';
    };
    // The root may have been made or moved since its real path was kept.
    if (!liesUnder(RealRoot(false)) && !liesUnder(RealRoot(true)))
        return {};
    return real;
}
