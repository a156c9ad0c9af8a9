/*
 * Runs outside programs through the shell and collects what they print. RunChromium() only builds
 * a command line and hands it to RunTool(), while HaveTool() and FindProgram() look a program up
 * without starting it.
 */
#include "ExternalTools.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace tavrotest {

std::string RunTool(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    // Reading to the end of the output comes before pclose(), which waits for the command; a full
    // pipe would otherwise block it. When popen() fails, status stays as the caller set it.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int result = pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

fs::path FindProgram(const std::string& name)
{
    std::vector<std::string> folders;
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        folders.push_back(folder);
    folders.insert(folders.end(), {"/usr/sbin", "/usr/local/sbin", "/usr/bin"});
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / name;
        // Empty PATH entries are passed over, not taken as the current folder.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string RunChromium(const fs::path& scratch, const std::string& flags, const std::string& url, int* status)
{
    static int runs = 0;
    // The counter gives each run in this process its own profile folder.
    const fs::path profile = scratch / ("chromium-profile-" + std::to_string(++runs));
    fs::create_directories(profile);
    const std::string command = "chromium --headless --no-sandbox --disable-gpu --no-first-run "
                                "--disable-background-networking --disable-component-update --disable-sync "
                                "--disable-quic --hide-scrollbars --user-data-dir='"
        + profile.string() + "' " + flags + " '" + url + "' 2>/dev/null";
    return RunTool(command, status);
}

}
