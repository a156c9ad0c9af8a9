#include "ExternalTools.h"

#include <cstdio>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace tavrotest {

std::string RunTool(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int result = pclose(pipe);
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RunChromium(const fs::path& scratch, const std::string& flags, const std::string& url, int* status)
{
    static int runs = 0;
    const fs::path profile = scratch / ("chromium-profile-" + std::to_string(++runs));
    fs::create_directories(profile);
    const std::string command = "chromium --headless --no-sandbox --disable-gpu --no-first-run "
                                "--disable-background-networking --disable-component-update --disable-sync "
                                "--disable-quic --hide-scrollbars --user-data-dir='"
        + profile.string() + "' " + flags + " '" + url + "' 2>/dev/null";
    return RunTool(command, status);
}

}
