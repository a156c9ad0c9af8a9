#pragma once
// A small HTTP server on 127.0.0.1 and a free port, for tests of the
// program's uploads: it records every request (method, target, headers,
// body as sent) and answers each with the status set, or never answers
// while silent is on (the connection is held until the server stops).
#include <condition_variable>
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
    std::vector<RecordedRequest> Requests() const;

private:
    void Serve();
    void Handle(int client);

    int listener_ = -1;
    int port_ = 0;
    int wakePipe_[2] = {-1, -1};
    mutable std::mutex lock_;
    std::vector<RecordedRequest> requests_;
    int status_ = 200;
    bool silent_ = false;
    std::thread thread_;
};

}
