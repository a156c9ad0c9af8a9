#pragma once
// A small HTTP server on 127.0.0.1 and a free port, for tests of the
// program's uploads and downloads: it records every request (method, target,
// headers, body as sent) and answers each with the status set, or never
// answers while silent is on (the connection is held until the server
// stops). A target given a scripted answer gets that answer instead.
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrotest {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::string headers;
    std::string body;
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    // Content-Length announces the whole body; only this many bytes of it
    // are sent before the connection closes (or stalls).
    std::size_t sentBytes = std::string::npos;
    // After the bytes sent, hold the connection until the server stops.
    bool stall = false;
    // Sent as "Location:" when not empty.
    std::string location;
    // When not 0, the body goes out one byte at a time, this many
    // milliseconds apart (until the server stops).
    int trickleMs = 0;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path) const;

    void SetStatus(int status);
    void SetSilent(bool silent);
    // The answer for requests whose target is exactly this one.
    void Script(const std::string& target, ScriptedAnswer answer);
    std::vector<RecordedRequest> Requests() const;

private:
    void Serve();
    void Handle(int client);
    void SendScripted(int client, const ScriptedAnswer& answer);

    int listener_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    mutable std::mutex lock_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, ScriptedAnswer> scripted_;
    int status_ = 200;
    bool silent_ = false;
    std::thread thread_;
};

}
