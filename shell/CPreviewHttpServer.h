#pragma once
// The preview server of plain-HTML projects: a small HTTP/1.1 file server
// that answers GET requests with files from the project's HTML folder, one
// reply per connection.
//
// It listens on 127.0.0.1 only. Connections are served by a few worker
// threads with receive and send time-outs, so a browser's idle spare
// connection never stalls the next request. A request is answered only
// when its Host names this server (or it has none), its path is valid UTF-8
// without NUL, "\", "." or ".." segments, and the file it names is a regular
// file whose real path lies under the real root; everything else gets the
// same 404 reply.
//
// Reply bytes (the "Content-Type:" without a blank is intended):
//   HTTP/1.1 200 OK\r\nCache-Control: private\r\nContent-Type:<type>;
//   charset=<charset>\r\nContent-Length: <n>\r\n\r\n<file>
//   HTTP/1.1 404 Not Found\r\nCache-Control: private\r\nContent-Type:
//   text/html; charset=utf-8\r\nContent-Length: 13\r\n\r\n404 Not Found
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CPreviewHttpServer {
public:
    // Receive and send time-out of a connection, and the number of workers.
    static constexpr int kIoTimeoutMs = 5000;
    static constexpr int kWorkerCount = 8;
    // A request is parsed from at most this many bytes.
    static constexpr std::size_t kRequestLimit = 1024;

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

    // With false: the loop ends and a blocked accept returns.
    void Stop(bool keepRunning);
    // The thread body: binds 127.0.0.1 from the given port upwards, then
    // serves until stopped.
    void Run();
    // Blocks until Run has bound a port or given up; the bound port, or
    // nothing.
    std::optional<int> WaitUntilListening();

    int GetPort() const { return port_; }
    bool IsRunning() const { return running_; }

    // The request line's path (query dropped, trimmed, percent-decoded);
    // false when the method is not exactly "GET" or the line is cut short.
    static bool HandleRequest(const std::string& request, std::string& path);
    // Percent groups decoded as UTF-8 bytes (an invalid pair gives 0).
    static std::string DecodeUrlPath(const std::string& text);
    static std::string DecodeUtf8Run(const std::string& run);
    // "UTF-8", "Unicode big endian", "Unicode" by the byte-order mark, else
    // "ANSI".
    static std::string DetectCharset(const unsigned char* bytes, std::size_t length);
    static std::string ContentTypeOf(const std::string& path);

private:
    void ServeWorker();
    void ServeConnection(int client);
    bool SendFile(const std::string& path, int client);
    void SendNotFound(int client);
    bool HostAllowed(const std::string& request) const;
    // The file the request path names under the root, or empty.
    std::string ResolveFile(const std::string& path) const;
    std::string StripVirtualPath(const std::string& path) const;
    bool BindFrom(int port);
    void PublishListening(bool bound);

    std::atomic<int> port_;
    std::atomic<bool> running_{true};
    std::atomic<int> listenSocket_{-1};

    mutable std::mutex rootLock_;
    std::string root_;
    std::string virtualPath_;

    std::mutex listenLock_;
    std::condition_variable listenChanged_;
    bool listenDecided_ = false;
    bool listening_ = false;

    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<int> pending_;
    std::set<int> active_;
    std::vector<std::thread> workers_;
};
