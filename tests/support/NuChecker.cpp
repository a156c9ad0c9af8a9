/*
 * Runs the checker jar over the pages through one shell command and returns what it printed.
 */
#include "support/NuChecker.h"

namespace fs = std::filesystem;

namespace tavrotest {
namespace {

std::string Quote(const fs::path& path)
{
    std::string quoted = "'";
    // A quote inside the path closes the string, adds an escaped quote and reopens it: it's
    // becomes 'it'\''s'.
    for (char ch : path.string())
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

}

fs::path NuCheckerJar()
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    return fs::path(source ? source : TAVRO_TEST_SOURCE_DIR) / "tests" / "node_modules" / "vnu-jar" / "build" / "dist"
        / "vnu.jar";
}

std::string NuCheckerErrors(const std::vector<fs::path>& pages)
{
    if (pages.empty())
        return {};
    std::string command = "java -jar " + Quote(NuCheckerJar()) + " --errors-only --format gnu";
    for (const fs::path& page : pages)
        command += " " + Quote(page);
    int status = -1;
    std::string report = RunTool(command + " 2>&1", &status);
    // An empty report means valid pages, so a failed run that printed nothing must put its status
    // there instead.
    if (status != 0 && report.empty())
        report = "the checker ended with status " + std::to_string(status);
    return report;
}

}
