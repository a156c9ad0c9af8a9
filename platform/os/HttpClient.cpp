#include "platform/os/HttpClient.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace os {
namespace {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void InitOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopbackHost(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// The scheme and host decide whether the URL may be used at all.
std::string CheckUrl(const std::string& text)
{
    std::unique_ptr<CURLU, CurlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return "the address cannot be read";
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(url.get(), CURLUPART_HOST, &host, 0);
    std::string schemeText = scheme ? scheme : "";
    std::string hostText = host ? host : "";
    curl_free(scheme);
    curl_free(host);
    if (hostText.empty())
        return "the address has no host";
    if (schemeText == "https")
        return {};
    if (schemeText == "http" && IsLoopbackHost(hostText))
        return {};
    return "only https, or http to this computer, may be used";
}

size_t DiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

// A session for an address that may be used, or null with the reason.
std::unique_ptr<CURL, CurlDeleter> OpenSession(const std::string& url, std::string& error)
{
    error = CheckUrl(url);
    if (!error.empty())
        return nullptr;
    InitOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        error = "no HTTP session";
    return curl;
}

// What every request of the program sets: the address, the schemes, the
// certificate checks and the cancel flag.
void SetCommonOptions(CURL* c, const std::string& url, long connectTimeoutMs, const std::atomic<bool>* cancel)
{
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
}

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
    curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
    // Bodies of redirects and error answers are nobody's business.
    if (status != 200)
        return bytes;
    transfer->received += bytes;
    if (transfer->received > transfer->maxBytes || !(*transfer->sink)(data, bytes)) {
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
        curl_slist* grown = curl_slist_append(headers.get(), header.c_str());
        if (!grown) {
            result.error = "out of memory";
            return result;
        }
        headers.release();
        headers.reset(grown);
    }
    CURL* c = curl.get();
    SetCommonOptions(c, request.url, request.connectTimeoutMs, request.cancel);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DiscardBody);
    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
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
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // A fresh copy from the server, never one a cache kept.
    std::unique_ptr<curl_slist, CurlDeleter> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.stallBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &DeliverBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = transfer.refused ? "the body was refused" : curl_easy_strerror(code);
        return result;
    }
    if (result.status != 200 && result.error.empty())
        result.error = "the answer was not 200";
    return result;
}

}
