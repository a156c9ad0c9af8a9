#pragma once
// Follows every address a served site gives, as a visitor's browser would
// ask for it: href, src and form action attributes, url() in stylesheets
// and style attributes, redirects, and the page addresses the pages' own
// scripts open (quoted ".php", ".aspx" or ".html" addresses, "{id}" as 1).
// Only addresses of the site itself are asked for, each once.
#include <map>
#include <string>
#include <vector>

#include "support/CurlSession.h"

namespace tavrotest {

class SiteCrawler {
public:
    struct Answer {
        std::string path;
        long status = 0;
        std::string from;  // the page that gave the address
    };

    // origin: "http://127.0.0.1:<port>"; the session keeps a sign-in.
    SiteCrawler(CurlSession& session, std::string origin);

    // Asks for the addresses and everything they lead to.
    void Crawl(const std::vector<std::string>& paths);
    const std::vector<Answer>& Answers() const { return answers_; }
    // "404 /images/a.png (from /index.php)" for each answer of 404, of 500
    // or above, or none at all.
    std::vector<std::string> Failures() const;
    // Every page served as HTML with 200: address to body.
    const std::map<std::string, std::string>& Pages() const { return pages_; }
    // Every address a page or a redirect gave: address to the first page
    // that gave it.
    const std::map<std::string, std::string>& Linked() const { return linked_; }

    // The addresses in a page or stylesheet, as written (exposed for its test).
    static std::vector<std::string> AddressesIn(const std::string& body, bool stylesheet);
    // The address resolved against the page that gave it: a path of the
    // site with its query, or empty for another site, an anchor or scheme.
    static std::string Resolve(const std::string& base, const std::string& address);

private:
    void Visit(const std::string& path, const std::string& from);
    void Follow(const std::string& path, const std::string& from);

    CurlSession& session_;
    std::string origin_;
    std::vector<Answer> answers_;
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::string> linked_;
    std::map<std::string, bool> seen_;
    std::vector<std::pair<std::string, std::string>> queue_;
};

}
