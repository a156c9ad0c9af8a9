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

// Each request "GET /path?query", "POST /path url-encoded-body" or one that
// UploadRequest makes. "{cookie:NAME}" in a body stands for the value of a
// cookie that an earlier reply set.
std::vector<HostedAnswer> AskAspNetSite(const std::filesystem::path& html, const std::vector<std::string>& requests);

// Standard base64 with padding.
std::string Base64(const std::string& bytes);

// A POST of a form with a file, as a browser sends a picked file: the
// url-encoded fields, then the bytes under the field and the file's name
// (neither holding a blank).
std::string UploadRequest(const std::string& target, const std::string& field, const std::string& name,
                          const std::string& bytes, const std::string& fields);

}
