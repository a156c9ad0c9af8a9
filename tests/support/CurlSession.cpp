/*
 * Wraps one libcurl easy handle that lives as long as the session, so cookies set by one answer go
 * out with the next request. Get, Post and PostFile each prepare a payload and hand it to Perform,
 * which sets the request up, runs it and records the content type and redirect target of that
 * answer. Options stay on the handle between requests, so Perform sets the method and the body
 * target anew for each one.
 */
#include "support/CurlSession.h"

#include <curl/curl.h>

namespace tavrotest {

namespace {

// Returns the full byte count because curl takes any other number as a write error and aborts the
// transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

constexpr long kTimeoutSeconds = 20;

}

CurlSession::CurlSession() : curl_(curl_easy_init())
{
    // An empty cookie file turns the cookie engine on without reading one.
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_COOKIEFILE, "");
}

CurlSession::~CurlSession()
{
    curl_easy_cleanup(static_cast<CURL*>(curl_));
}

void CurlSession::SetSourceAddress(const std::string& address)
{
    // "host!" makes curl take the text as an address, never an interface.
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_INTERFACE, ("host!" + address).c_str());
}

std::pair<long, std::string> CurlSession::Get(const std::string& url)
{
    return Perform(url, nullptr);
}

std::pair<long, std::string> CurlSession::Post(const std::string& url, const Fields& fields)
{
    CURL* curl = static_cast<CURL*>(curl_);
    std::string form;
    for (const auto& [name, value] : fields) {
        char* escapedName = curl_easy_escape(curl, name.data(), static_cast<int>(name.size()));
        char* escapedValue = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
        if (!form.empty())
            form += '&';
        // Both halves are escaped before joining, so a "&" or "=" inside a value can't split the
        // form: {a, "x y"} and {b, "1&2"} give "a=x%20y&b=1%262".
        form += std::string(escapedName) + '=' + escapedValue;
        curl_free(escapedName);
        curl_free(escapedValue);
    }
    return Perform(url, &form);
}

std::pair<long, std::string> CurlSession::PostFile(const std::string& url, const Fields& fields, const File& file)
{
    CURL* curl = static_cast<CURL*>(curl_);
    curl_mime* mime = curl_mime_init(curl);
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(mime);
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.data(), value.size());
    }
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, file.field.c_str());
    curl_mime_filename(part, file.name.c_str());
    curl_mime_data(part, file.bytes.data(), file.bytes.size());
    std::pair<long, std::string> answer = Perform(url, nullptr, mime);
    // The handle outlives this call, so it has to let go of the mime before that is freed.
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
    curl_mime_free(mime);
    return answer;
}

std::string CurlSession::Escape(const std::string& text)
{
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

std::pair<long, std::string> CurlSession::Perform(const std::string& url, const std::string* form, void* mime)
{
    CURL* curl = static_cast<CURL*>(curl_);
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    if (mime) {
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(mime));
    } else if (form) {
        // The size must be set before CURLOPT_COPYPOSTFIELDS, which copies that many bytes at
        // once; without it curl would measure the text up to its first zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form->c_str());
    } else {
        // Puts the handle back to GET after an earlier POST.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    long status = 0;
    contentType_.clear();
    redirect_.clear();
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* text = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &text) == CURLE_OK && text)
            contentType_ = text;
        // Redirects are not followed here, so a 302 is itself the answer and curl reports the
        // address it would have gone to.
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &text) == CURLE_OK && text)
            redirect_ = text;
    }
    return {status, body};
}

}
