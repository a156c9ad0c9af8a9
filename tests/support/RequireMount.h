#pragma once
// Skips a test whose mount (SmallDisk, ReadOnlyBind) was refused, saying
// why; under CI=true, where the tests run as root, it fails instead.
#include <cstdlib>
#include <string>

#define REQUIRE_MOUNTED(mount)                                                                     \
    do {                                                                                           \
        if (!(mount).IsMounted()) {                                                                \
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")               \
                FAIL() << "not mounted: " << (mount).Refusal();                                    \
            GTEST_SKIP() << "not mounted (mounting needs root): " << (mount).Refusal();            \
        }                                                                                          \
    } while (0)
