#pragma once
// Outside programs the tests judge generated output with: running one and
// reading its output, asking whether one is installed, and Debian's headless
// chromium.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace tavrotest {

// Runs a shell command and gives its standard output; the exit status in
// status.
std::string RunTool(const std::string& command, int* status = nullptr);
bool HaveTool(const std::string& name);
// The program's path in PATH or in the system's sbin folders, which a
// user's PATH may leave out (mariadbd, nginx); empty when it is nowhere.
std::filesystem::path FindProgram(const std::string& name);

// Debian's chromium, headless, with a fresh profile under the scratch
// folder; extra flags before the address.
std::string RunChromium(const std::filesystem::path& scratch, const std::string& flags, const std::string& url,
                        int* status = nullptr);

}

// GTEST_SKIP unless CI=true, where a missing tool fails.
#define SITE_REQUIRE_TOOL(name)                                                      \
    do {                                                                             \
        if (!::tavrotest::HaveTool(name)) {                                          \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") \
                FAIL() << "missing tool " << name;                                   \
            GTEST_SKIP() << "missing tool " << name;                                 \
        }                                                                            \
    } while (0)
