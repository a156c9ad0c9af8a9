#pragma once
// One HTTP POST over libcurl, for the program's uploads. Plain "http" is
// allowed only to the loopback host; "https" verifies the peer's certificate
// and name. Redirects are not followed (a redirect is an answer like any
// other status) and the response body is discarded. Safe on any thread.
#include <atomic>
#include <string>
#include <vector>

namespace os {

struct HttpPostRequest {
    std::string url;
    std::vector<std::string> headers;
    std::vector<unsigned char> body;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 60000;
    // Set from another thread to abandon the request.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpPostResult {
    // The HTTP status, or -1 when no answer was read.
    long status = -1;
    // Empty on an answer; otherwise what went wrong, for the log.
    std::string error;
};

HttpPostResult HttpPost(const HttpPostRequest& request);

}
