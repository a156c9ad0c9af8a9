/*
 * Crawls a served site breadth first and records the answer to each address asked for. Crawl works
 * through a queue that Visit extends while it runs: Visit fetches a path, pulls addresses out of
 * the body, resolves them against that path and hands them to Follow. Repeats may enter the queue,
 * and the seen map drops them before a request is made. The recorded answers, pages and links can
 * be read once Crawl returns.
 */
#include "support/SiteCrawler.h"

#include <regex>

namespace tavrotest {
namespace {

// Enough for every site the tests build; a page that links ever new
// addresses (endless paging) stops here.
constexpr size_t kMostVisits = 600;

std::string DecodeEntities(std::string text)
{
    // The search resumes behind the new ampersand, so text is decoded only once: "&amp;amp;"
    // becomes "&amp;" and not "&".
    for (size_t at = text.find("&amp;"); at != std::string::npos; at = text.find("&amp;", at + 1))
        text.replace(at, 5, "&");
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "a/b/../c/./d" without its dot segments.
std::string RemoveDots(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 1;
    // Starts behind the leading slash, and ".." at the root is ignored. The bound includes the
    // path's size so that a trailing slash yields a last empty part, which keeps the slash: "/a/"
    // gives "a" and "", joined as "/a/".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += "/" + part;
    if (!path.empty() && path.back() == '/' && (joined.empty() || joined.back() != '/'))
        joined += "/";
    return joined.empty() ? "/" : joined;
}

}

SiteCrawler::SiteCrawler(CurlSession& session, std::string origin) : session_(session), origin_(std::move(origin)) {}

std::vector<std::string> SiteCrawler::AddressesIn(const std::string& body, bool stylesheet)
{
    std::vector<std::string> found;
    static const std::regex kUrl(R"re(url\(\s*['"]?([^'")\s]+)['"]?\s*\))re", std::regex::icase);
    for (std::sregex_iterator m(body.begin(), body.end(), kUrl), end; m != end; ++m)
        found.push_back((*m)[1]);
    if (stylesheet)
        return found;
    static const std::regex kAttribute(R"re(\s(?:href|src|action)\s*=\s*(?:"([^"]*)"|'([^']*)'))re", std::regex::icase);
    // One of the two groups matches, depending on the quote used. Entities are decoded because
    // attribute values are HTML text.
    for (std::sregex_iterator m(body.begin(), body.end(), kAttribute), end; m != end; ++m)
        found.push_back(DecodeEntities((*m)[1].matched ? (*m)[1].str() : (*m)[2].str()));
    static const std::regex kScriptAddress(R"re('([^'\s<>]+\.(?:php|aspx|html)(?:\?[^'\s<>]*)?)')re");
    for (std::sregex_iterator m(body.begin(), body.end(), kScriptAddress), end; m != end; ++m) {
        std::string address = (*m)[1];
        // Ends because the replacement holds no placeholder: 'edit.php?id={id}' is found as
        // edit.php?id=1.
        for (size_t at; (at = address.find("{id}")) != std::string::npos;)
            address.replace(at, 4, "1");
        found.push_back(address);
    }
    return found;
}

// From "/shop/list.php?p=2", "item.php?id=3" gives "/shop/item.php?id=3", "?p=3" gives
// "/shop/list.php?p=3", "/a/../b.php" gives "/b.php" and "#top" gives an empty string.
std::string SiteCrawler::Resolve(const std::string& base, const std::string& address)
{
    std::string target = address.substr(0, address.find('#'));
    if (target.empty() || StartsWith(target, "//") || std::regex_search(target, std::regex("^[A-Za-z][A-Za-z0-9+.-]*:")))
        return {};
    const size_t query = target.find('?');
    const std::string path = target.substr(0, query);
    const std::string rest = query == std::string::npos ? std::string() : target.substr(query);
    if (path.empty())
        return base.substr(0, base.find('?')) + rest;
    if (path[0] == '/')
        return RemoveDots(path) + rest;
    const std::string basePath = base.substr(0, base.find('?'));
    return RemoveDots(basePath.substr(0, basePath.rfind('/') + 1) + path) + rest;
}

void SiteCrawler::Crawl(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        queue_.push_back({path, ""});
    // The limit counts requests made, not queue entries, so skipped repeats do not use it up.
    for (size_t next = 0; next < queue_.size() && answers_.size() < kMostVisits; ++next) {
        // Copies the entry on purpose: Visit appends to the queue, which may move its storage and
        // would leave references dangling.
        const auto [path, from] = queue_[next];
        Visit(path, from);
    }
}

void SiteCrawler::Visit(const std::string& path, const std::string& from)
{
    if (seen_[path])
        return;
    seen_[path] = true;
    const auto [status, body] = session_.Get(origin_ + path);
    answers_.push_back({path, status, from});
    // The session describes its last request, so type and redirect are read before another one is
    // made.
    const std::string type = session_.LastContentType();
    const std::string redirect = session_.LastRedirect();
    // The added slash keeps an origin ending in ":80" from matching a redirect to ":8080".
    if (!redirect.empty() && StartsWith(redirect, origin_ + "/"))
        Follow(redirect.substr(origin_.size()), path);
    const bool html = type.find("text/html") != std::string::npos;
    const bool css = type.find("text/css") != std::string::npos;
    if (!html && !css)
        return;
    // Only pages answered with 200 are kept, but links in an HTML error page are still followed.
    if (html && status == 200)
        pages_[path] = body;
    for (const std::string& address : AddressesIn(body, css))
        if (std::string resolved = Resolve(path, address); !resolved.empty())
            Follow(resolved, path);
}

void SiteCrawler::Follow(const std::string& path, const std::string& from)
{
    // emplace leaves an existing entry alone, so the first page that gave the address stays
    // recorded.
    linked_.emplace(path, from);
    queue_.push_back({path, from});
}

std::vector<std::string> SiteCrawler::Failures() const
{
    std::vector<std::string> failures;
    for (const Answer& answer : answers_)
        if (answer.status == 0 || answer.status == 404 || answer.status >= 500)
            failures.push_back(std::to_string(answer.status) + " " + answer.path + " (from " + answer.from + ")");
    return failures;
}

}
