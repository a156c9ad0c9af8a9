/*
 * Sends one request per call through libcurl and reports its status or the reason it failed.
 * HttpPost and HttpGet both get a session from OpenSession, which checks the address first, then
 * apply SetCommonOptions and their own options, and block in easyPerform. The callbacks run inside
 * that call and steer it by what they return: CheckCancel can abort it, DiscardBody drops the
 * answer, and DeliverBody passes it to the sink. What the options point to must therefore live
 * until easyPerform returns.
 */
#include "platform/os/HttpClient.h"

#include "platform/os/CurlLibrary.h"

#include <memory>

namespace os {
namespace {

// The library once a session is open: nothing below runs before
// OpenSession has found it loaded.
const CurlLibrary& Curl()
{
    return *CurlLibrary::Get();
}

// unique_ptr calls its deleter only for a non-null pointer, so the null session OpenSession
// returns without a library never reaches Curl().
struct CurlDeleter {
    void operator()(CURL* curl) const { Curl().easyCleanup(curl); }
    void operator()(CURLU* url) const { Curl().urlCleanup(url); }
    void operator()(curl_slist* list) const { Curl().slistFreeAll(list); }
};

bool IsLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// The scheme and host decide whether the URL may be used at all.
std::string CheckUrl(const std::string& text)
{
    std::unique_ptr<CURLU, CurlDeleter> url(Curl().url());
    // With no flags set curl does not guess a scheme, so an address without one fails here.
    if (!url || Curl().urlSet(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return "the address cannot be read";
    // Null from the start, so a part curl cannot give ends up as an empty string and is refused
    // below.
    char* scheme = nullptr;
    char* host = nullptr;
    Curl().urlGet(url.get(), CURLUPART_SCHEME, &scheme, 0);
    Curl().urlGet(url.get(), CURLUPART_HOST, &host, 0);
    std::string schemeText = scheme ? scheme : "";
    std::string hostText = host ? host : "";
    // The parts are curl's memory: copied above, then released with curl's own free.
    Curl().free(scheme);
    Curl().free(host);
    if (hostText.empty())
        return "the address has no host";
    if (schemeText == "https")
        return {};
    if (schemeText == "http" && IsLoopbackHost(hostText))
        return {};
    return "only https, or http to this computer, may be used";
}

// Claims every byte as handled, since any other count makes curl fail the transfer. Without a
// write function curl would print the body to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A non-zero return makes curl abort the transfer. A null flag means the request cannot be
// cancelled.
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

// A session for an address that may be used, or null with the reason.
std::unique_ptr<CURL, CurlDeleter> OpenSession(const std::string& url, std::string& error)
{
    if (!CurlLibrary::Get()) {
        error = "no HTTP library (libcurl)";
        return nullptr;
    }
    error = CheckUrl(url);
    if (!error.empty())
        return nullptr;
    std::unique_ptr<CURL, CurlDeleter> curl(Curl().easyInit());
    if (!curl)
        error = "no HTTP session";
    return curl;
}

// What every request of the program sets: the address, the schemes, the
// certificate checks and the cancel flag.
void SetCommonOptions(CURL* c, const std::string& url, long connectTimeoutMs, const std::atomic<bool>* cancel)
{
    Curl().easySetopt(c, CURLOPT_URL, url.c_str());
    Curl().easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    Curl().easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    Curl().easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    Curl().easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host being contacted.
    Curl().easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // curl leaves the progress callback uncalled by default, so without this line the cancel flag
    // would have no effect.
    Curl().easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    Curl().easySetopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    // The option takes a plain void*; CheckCancel turns it back into a const pointer and only
    // reads it.
    Curl().easySetopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
}

// What DeliverBody needs between pieces. It lives on HttpGet's stack for the length of
// easyPerform.
struct GetTransfer {
    CURL* curl = nullptr;
    const std::function<bool(const char*, std::size_t)>* sink = nullptr;
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    bool refused = false;
};

size_t DeliverBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<GetTransfer*>(user);
    const size_t bytes = size * count;
    long status = 0;
    Curl().easyGetinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
    // Bodies of redirects and error answers are nobody's business.
    if (status != 200)
        return bytes;
    // Counted before the sink sees the piece: with maxBytes 10 and two pieces of 6, the second
    // makes 12 and is refused, leaving the sink with 6. A failed transfer can thus have delivered
    // part of a body.
    transfer->received += bytes;
    if (transfer->received > transfer->maxBytes || !(*transfer->sink)(data, bytes)) {
        // Returning 0 looks to curl like a failed write; this flag lets HttpGet name the real
        // reason.
        transfer->refused = true;
        return 0;
    }
    return bytes;
}

}

HttpPostResult HttpPost(const HttpPostRequest& request)
{
    HttpPostResult result;
    std::unique_ptr<CURL, CurlDeleter> curl = OpenSession(request.url, result.error);
    if (!curl)
        return result;
    // "Expect:" keeps curl from waiting for a "100 Continue" before the body.
    std::vector<std::string> lines = request.headers;
    lines.push_back("Expect:");
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    for (const std::string& header : lines) {
        // On failure the append returns null and leaves the old list alone, so `headers` still
        // owns and frees it.
        curl_slist* grown = Curl().slistAppend(headers.get(), header.c_str());
        if (!grown) {
            result.error = "out of memory";
            return result;
        }
        // Appending returns the same head as before, so the old pointer is released first; reset
        // alone would free the list just extended.
        headers.release();
        headers.reset(grown);
    }
    CURL* c = curl.get();
    SetCommonOptions(c, request.url, request.connectTimeoutMs, request.cancel);
    Curl().easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easySetopt(c, CURLOPT_POST, 1L);
    // curl keeps only the pointer to the body and does not copy it, so request.body must stay
    // unchanged until easyPerform returns.
    Curl().easySetopt(c, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
    Curl().easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    Curl().easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    Curl().easySetopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    Curl().easySetopt(c, CURLOPT_WRITEFUNCTION, &DiscardBody);
    CURLcode code = Curl().easyPerform(c);
    if (code != CURLE_OK) {
        result.error = Curl().easyStrerror(code);
        return result;
    }
    Curl().easyGetinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

HttpGetResult HttpGet(const HttpGetRequest& request, const std::function<bool(const char*, std::size_t)>& sink)
{
    HttpGetResult result;
    std::unique_ptr<CURL, CurlDeleter> curl = OpenSession(request.url, result.error);
    if (!curl)
        return result;
    CURL* c = curl.get();
    GetTransfer transfer{c, &sink, request.maxBytes};
    SetCommonOptions(c, request.url, request.connectTimeoutMs, request.cancel);
    // Narrower than the first address: even a request to plain http on this computer may be
    // redirected only to https.
    Curl().easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Curl().easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easySetopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
    Curl().easySetopt(c, CURLOPT_HTTPGET, 1L);
    // A fresh copy from the server, never one a cache kept.
    std::unique_ptr<curl_slist, CurlDeleter> headers(Curl().slistAppend(nullptr, "Cache-Control: no-cache"));
    Curl().easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
    Curl().easySetopt(c, CURLOPT_LOW_SPEED_LIMIT, request.stallBytes);
    Curl().easySetopt(c, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    // Stops a body whose announced length is too large before it starts; DeliverBody's count
    // covers one with no announced length.
    Curl().easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    Curl().easySetopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    Curl().easySetopt(c, CURLOPT_WRITEFUNCTION, &DeliverBody);
    Curl().easySetopt(c, CURLOPT_WRITEDATA, &transfer);
    CURLcode code = Curl().easyPerform(c);
    Curl().easyGetinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = transfer.refused ? "the body was refused" : Curl().easyStrerror(code);
        return result;
    }
    // DeliverBody lets other answers finish without the sink, so curl reports success and the
    // failure is set here, with the status kept.
    if (result.status != 200 && result.error.empty())
        result.error = "the answer was not 200";
    return result;
}

}
