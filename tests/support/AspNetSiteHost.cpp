/*
 * Turns request lines into parsed answers: it compiles a small C# host with mcs into the site's
 * bin folder, then runs it once under mono. The requests go in on standard input through a text
 * file, one per line, and the replies come back as one text that is cut at an end marker. Base64
 * and UploadRequest keep binary uploads on a single such line.
 */
#include "support/AspNetSiteHost.h"

#include "support/ExternalTools.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace tavrotest {

std::string Base64(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        // Missing bytes count as zero, and digits past count become '=': the single byte "M" gives
        // the group 0x4D0000, digits 19 and 16, so "TQ==".
        unsigned group = 0;
        for (size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        for (size_t i = 0; i < 4; ++i)
            text += i <= count ? digits[group >> (18 - 6 * i) & 0x3F] : '=';
    }
    return text;
}

std::string UploadRequest(const std::string& target, const std::string& field, const std::string& name,
                          const std::string& bytes, const std::string& fields)
{
    return "UPLOAD " + target + " " + field + " " + name + " " + Base64(bytes) + (fields.empty() ? "" : " " + fields);
}

std::vector<HostedAnswer> AskAspNetSite(const fs::path& html, const std::vector<std::string>& requests)
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    const fs::path program = fs::path(source ? source : TAVRO_TEST_SOURCE_DIR) / "tests" / "support" / "AspNetHost.cs";
    const fs::path host = html / "bin" / "AspNetHost.exe";
    fs::create_directories(host.parent_path());
    int status = -1;
    const std::string compiled = RunTool(
        "mcs -nologo -r:System.Web.dll -out:'" + host.string() + "' '" + program.string() + "' 2>&1", &status);
    // A failed compile gives one answer with status 0 and the compiler's output as its body,
    // however many requests there were.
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
    // The step of 9 is the marker plus the newline on either side of it.
    for (size_t end; (end = output.find("\n--end--\n", at)) != std::string::npos; at = end + 9) {
        const std::string block = output.substr(at, end - at);
        const size_t lineEnd = block.find('\n');
        HostedAnswer answer;
        const std::string head = block.substr(0, lineEnd);
        answer.status = std::atoi(head.c_str());
        // "302 /login" gives status 302 and, past three digits and a blank, the location "/login".
        answer.location = head.size() > 4 ? head.substr(4) : std::string();
        answer.body = lineEnd == std::string::npos ? std::string() : block.substr(lineEnd + 1);
        answers.push_back(answer);
    }
    // When replies and requests differ in number, the whole raw output is added as a status 0
    // answer, so the test can show it.
    if (answers.size() != requests.size())
        answers.push_back({0, "", output});
    return answers;
}

}
