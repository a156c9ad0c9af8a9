#pragma once
// A libcurl client that keeps its cookies between requests, as a browser
// keeps a login session: GET and form POST, each giving the status (0 when
// no reply came) and the body.
#include <string>
#include <utility>
#include <vector>

namespace tavrotest {

class CurlSession {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    std::pair<long, std::string> Get(const std::string& url);
    // The fields are sent url-encoded.
    std::pair<long, std::string> Post(const std::string& url, const Fields& fields);
    // A multipart form, as a browser posts a file picked in a form: the
    // fields, then the file's bytes under its field and name.
    struct File {
        std::string field;
        std::string name;
        std::string bytes;
    };
    std::pair<long, std::string> PostFile(const std::string& url, const Fields& fields, const File& file);
    // Later requests leave from this local address, so that a server on
    // 127.0.0.1 sees another client ("127.0.0.2").
    void SetSourceAddress(const std::string& address);
    // The text url-encoded, for a query string.
    static std::string Escape(const std::string& text);
    // Of the last answer: its Content-Type, and where a redirect sends to.
    const std::string& LastContentType() const { return contentType_; }
    const std::string& LastRedirect() const { return redirect_; }

private:
    std::pair<long, std::string> Perform(const std::string& url, const std::string* form, void* mime = nullptr);

    void* curl_;
    std::string contentType_;
    std::string redirect_;
};

}
