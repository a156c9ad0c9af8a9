#pragma once
// HTTP over libcurl: one POST for the program's uploads, one GET for the
// updater's downloads. Plain "http" is allowed only to the loopback host and
// is refused before any name lookup; "https" verifies the peer's certificate
// and name. Safe on any thread.
#include <atomic>
#include <cstddef>
#include <functional>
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

// Redirects are not followed (a redirect is an answer like any other
// status) and the response body is discarded.
HttpPostResult HttpPost(const HttpPostRequest& request);

struct HttpGetRequest {
    std::string url;
    long connectTimeoutMs = 60000;
    // The transfer fails when fewer than stallBytes arrive in any
    // stallSeconds.
    long stallBytes = 1;
    long stallSeconds = 60;
    // A body larger than this fails the transfer.
    std::size_t maxBytes = std::size_t(1) << 30;
    // Redirects are followed only to "https" addresses, at most this many.
    long maxRedirects = 5;
    // The whole transfer fails after this long; 0: no limit.
    long totalTimeoutMs = 0;
    // Set from another thread to abandon the request.
    const std::atomic<bool>* cancel = nullptr;
};

// The status, or -1 with the reason when no answer was read.
using HttpGetResult = HttpPostResult;

// Hands the body to sink piece by piece as it arrives; a sink that returns
// false ends the transfer as failed. Only a 200 answer's body reaches the
// sink; any other status ends the transfer with that status.
HttpGetResult HttpGet(const HttpGetRequest& request, const std::function<bool(const char*, std::size_t)>& sink);

}
