#pragma once
// The preview server of plain-HTML projects: a small HTTP/1.1 file server
// that answers GET requests with files from the project's HTML folder, one
// reply per connection.
//
// It runs on libmicrohttpd: one event-loop thread, so slow,
// trickling or idle clients never hold up another request; a connection
// that does nothing for kIdleTimeoutSeconds is closed; the number of
// connections stays below the descriptors the process may open, and when
// descriptors run out the server waits for one to close instead of
// stopping. Files go out with sendfile, and a "Range" request of media
// gets its part (206).
//
// It listens on 127.0.0.1 only. A request is answered only when its Host
// header names this server (or it has none), its target holds no raw NUL
// (the library would hand on only what comes before it), its path is valid
// UTF-8 without NUL, "\", "." or ".." segments, and the file it names is a
// regular file whose real path lies under the real root; everything else
// gets the same 404 reply ("404 Not Found", text/html).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/UniqueFd.h"

struct MHD_Daemon;

class CPreviewHttpServer {
public:
    // A connection idle this long (no byte read or written) is closed; a
    // reader that pauses shorter gets the rest of its reply.
    static constexpr unsigned kIdleTimeoutSeconds = 30;

    // What the server answers one request with.
    struct Reply {
        enum Kind { kNotFound, kFile, kPartial, kRangeNotSatisfiable };
        Kind kind = kNotFound;
        // kFile and kPartial: the file's real path, the file opened once for
        // the reply, its type and charset (empty for a type that is not
        // text); the part sent (kFile: all of it) and the file's size.
        std::string file;
        os::UniqueFd opened;
        std::string contentType;
        std::string charset;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::uint64_t size = 0;
    };

    explicit CPreviewHttpServer(int port);
    ~CPreviewHttpServer();
    CPreviewHttpServer(const CPreviewHttpServer&) = delete;
    CPreviewHttpServer& operator=(const CPreviewHttpServer&) = delete;

    // The site folder, a file-system path; empty answers every request
    // with 404.
    void SetRoot(const std::string& root);
    // The project's virtual directory ("/site" or empty): stripped from the
    // front of request paths, since the preview address carries it.
    void SetVirtualPath(const std::string& virtualPath);

    // With false: Run ends, its connections closed.
    void Stop(bool keepRunning);
    // The thread body: binds 127.0.0.1 from the given port upwards, then
    // serves until stopped.
    void Run();
    // Blocks until Run has bound a port or given up; the bound port, or
    // nothing.
    std::optional<int> WaitUntilListening();

    int GetPort() const { return port_; }
    bool IsRunning() const { return running_; }

    // The answer to a request: the method as sent, the target's path before
    // any "?" as sent (percent groups undecoded), the Host and Range header
    // values when the request had them.
    Reply Answer(const std::string& method, const std::string& target, const std::optional<std::string>& host,
                 const std::optional<std::string>& range) const;

    // The request path (trimmed, percent-decoded); false when the method is
    // not exactly "GET".
    static bool HandleRequest(const std::string& method, const std::string& target, std::string& path);
    // Percent groups decoded as UTF-8 bytes (an invalid pair gives 0).
    static std::string DecodeUrlPath(const std::string& text);
    static std::string DecodeUtf8Run(const std::string& run);
    // The charset label of a text file from its first bytes: "utf-8",
    // "utf-16be", "utf-16le" by the byte-order mark, else "utf-8" when the
    // whole file is valid UTF-8 and "gb18030" (the designer's own code page)
    // when it is not.
    static std::string DetectCharset(const unsigned char* bytes, std::size_t length, bool validUtf8);

    // The type a browser expects for a file extension (lower case, with its
    // dot); text types are labelled with their charset, others are not.
    struct ContentType {
        const char* extension;
        const char* type;
        bool text;
    };
    static const std::vector<ContentType>& ContentTypes();
    // By the path's last extension; an unknown one is plain text.
    static ContentType ContentTypeOf(const std::string& path);

private:
    bool HostAllowed(const std::optional<std::string>& host) const;
    // The file the request path names under the root, opened for reading,
    // with its real path in file; not open when there is none.
    os::UniqueFd OpenFile(const std::string& path, std::string& file) const;
    // The real path of the file a servable request path names under the
    // root, matching letter case as Windows does, or empty.
    std::string ResolveFile(const std::string& path) const;
    // The real path of the root, worked out once per root; empty while the
    // root does not exist. Fresh asks again instead of using the last one.
    std::string RealRoot(bool fresh) const;
    std::string StripVirtualPath(const std::string& path) const;
    // A listening socket on 127.0.0.1 from the port upwards, or -1.
    int BindFrom(int port);
    void PublishListening(bool bound);

    std::atomic<int> port_;
    std::atomic<bool> running_{true};

    mutable std::mutex rootLock_;
    std::string root_;
    mutable std::string realRoot_;
    std::string virtualPath_;

    std::mutex stateLock_;
    std::condition_variable stateChanged_;
    bool listenDecided_ = false;
    bool listening_ = false;
};
