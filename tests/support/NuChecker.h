#pragma once
// The Nu HTML checker (vnu-jar from tests/package.json, run by Debian's
// Java) on saved pages: its errors, one per line, or nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "support/ExternalTools.h"

namespace tavrotest {

std::filesystem::path NuCheckerJar();
// "file:line.column: error: ..." lines; empty when every page is valid.
std::string NuCheckerErrors(const std::vector<std::filesystem::path>& pages);

}

// GTEST_SKIP without Java or the checker (npm ci in tests/), unless CI=true,
// where that fails.
#define SITE_REQUIRE_NU_CHECKER()                                                              \
    do {                                                                                       \
        SITE_REQUIRE_TOOL("java");                                                             \
        if (!std::filesystem::exists(::tavrotest::NuCheckerJar())) {                           \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")           \
                FAIL() << "missing " << ::tavrotest::NuCheckerJar();                           \
            GTEST_SKIP() << "missing " << ::tavrotest::NuCheckerJar() << " (npm ci in tests/)"; \
        }                                                                                      \
    } while (0)
