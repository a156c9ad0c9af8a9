// Reads arbitrary bytes as one request to the preview server: the lines are
// the method, the target, the Host header and the Range header. Whatever
// they say, an answer is a 404 or names a regular file inside the site's
// folder, and a part of a file lies inside it.
#include "shell/CPreviewHttpServer.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// A small site beside a secret, made once per run.
const std::string& SiteRoot()
{
    static const std::string root = [] {
        char pattern[] = "/tmp/tavro-fuzz-preview-XXXXXX";
        const std::filesystem::path dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir / "HTML" / "a");
        std::ofstream(dir / "HTML" / "index.html") << "<p>index</p>";
        std::ofstream(dir / "HTML" / "a" / "b.png") << "png bytes";
        std::ofstream(dir / "HTML" / "clip.mp4") << std::string(300, 'v');
        std::ofstream(dir / "secret.html") << "secret";
        std::filesystem::create_symlink(dir / "secret.html", dir / "HTML" / "out.html");
        char real[PATH_MAX];
        return std::string(realpath((dir / "HTML").c_str(), real));
    }();
    return root;
}

std::optional<std::string> NextLine(std::string& rest, bool& present)
{
    present = !rest.empty();
    const std::size_t end = rest.find('\n');
    std::string line = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return present ? std::optional<std::string>(line) : std::nullopt;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPreviewHttpServer server(8077);
    static const bool rooted = (server.SetRoot(SiteRoot()), server.SetVirtualPath("/site"), true);
    (void)rooted;
    std::string rest(reinterpret_cast<const char*>(data), size);
    bool present = false;
    const std::string method = NextLine(rest, present).value_or("");
    const std::string target = NextLine(rest, present).value_or("");
    const std::optional<std::string> host = NextLine(rest, present);
    const std::optional<std::string> range = NextLine(rest, present);
    const CPreviewHttpServer::Reply reply = server.Answer(method, target, host, range);
    if (reply.kind == CPreviewHttpServer::Reply::kNotFound)
        return 0;
    if (reply.file.compare(0, SiteRoot().size() + 1, SiteRoot() + "/") != 0 || reply.file.find("secret") != std::string::npos)
        std::abort();
    if (reply.kind != CPreviewHttpServer::Reply::kRangeNotSatisfiable
        && (reply.offset > reply.size || reply.length > reply.size - reply.offset))
        std::abort();
    if (reply.kind == CPreviewHttpServer::Reply::kPartial && reply.length == 0)
        std::abort();
    CPreviewHttpServer::DecodeUrlPath(target);
    return 0;
}
