#include "support/AspNetSiteHost.h"

#include "support/ExternalTools.h"
#include "support/TempDir.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace tavrotest {

std::vector<HostedAnswer> AskAspNetSite(const fs::path& html, const std::vector<std::string>& requests)
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    const fs::path program = fs::path(source ? source : TAVRO_TEST_SOURCE_DIR) / "tests" / "support" / "AspNetHost.cs";
    const fs::path host = html / "bin" / "AspNetHost.exe";
    fs::create_directories(host.parent_path());
    int status = -1;
    const std::string compiled = RunTool(
        "mcs -nologo -r:System.Web.dll -out:'" + host.string() + "' '" + program.string() + "' 2>&1", &status);
    if (status != 0)
        return {{0, "", compiled}};
    const fs::path input = html.parent_path() / "requests.txt";
    std::string lines;
    for (const std::string& request : requests)
        lines += request + "\n";
    WriteFileBytes(input, lines);
    const std::string output = RunTool("LANG=C.UTF-8 mono '" + host.string() + "' '" + html.string() + "' < '" +
                                       input.string() + "' 2>&1");
    std::vector<HostedAnswer> answers;
    size_t at = 0;
    for (size_t end; (end = output.find("\n--end--\n", at)) != std::string::npos; at = end + 9) {
        const std::string block = output.substr(at, end - at);
        const size_t lineEnd = block.find('\n');
        HostedAnswer answer;
        const std::string head = block.substr(0, lineEnd);
        answer.status = std::atoi(head.c_str());
        answer.location = head.size() > 4 ? head.substr(4) : std::string();
        answer.body = lineEnd == std::string::npos ? std::string() : block.substr(lineEnd + 1);
        answers.push_back(answer);
    }
    if (answers.size() != requests.size())
        answers.push_back({0, "", output});
    return answers;
}

}
