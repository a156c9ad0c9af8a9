#pragma once
// Requests answered by ASP.NET's own hosting under mono in a site folder
// (tests/support/AspNetHost.cs, compiled into the site's bin): one host for
// all of them, so cookies a reply sets go with the requests after it.
#include <filesystem>
#include <string>
#include <vector>

namespace tavrotest {

struct HostedAnswer {
    int status = 0;
    std::string location;
    std::string body;
};

// Each request "GET /path?query" or "POST /path url-encoded-body".
std::vector<HostedAnswer> AskAspNetSite(const std::filesystem::path& html, const std::vector<std::string>& requests);

}
