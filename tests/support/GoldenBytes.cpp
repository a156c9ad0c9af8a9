/*
 * Resolves the golden path, then either rewrites the file or compares it with the given bytes,
 * size first and content second, so a failure names the most useful difference.
 */
#include "support/GoldenBytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavrotest {

testing::AssertionResult BytesMatchGolden(const std::string& group, const std::string& name,
                                          const std::string& bytes)
{
    const char* source = std::getenv("TAVRO_SOURCE_DIR");
    // The environment variable wins over the source directory compiled in.
    const std::filesystem::path golden =
        std::filesystem::path(source ? source : TAVRO_TEST_SOURCE_DIR) / "tests" / "golden" / group / name;
    const char* rebaseline = std::getenv("TAVRO_REBASELINE");
    // Only the exact value "1" rewrites; this path succeeds without comparing anything.
    if (rebaseline && std::string(rebaseline) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary | std::ios::trunc) << bytes;
        return testing::AssertionSuccess() << "rewrote " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    if (!in)
        return testing::AssertionFailure() << "no golden file " << golden << " (TAVRO_REBASELINE=1 writes it)";
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // std::mismatch below walks expected without an end of its own, so the sizes must already be
    // equal. "abXd" against "abcd" then reports byte 2.
    if (expected.size() != bytes.size())
        return testing::AssertionFailure() << bytes.size() << " bytes written, the golden " << golden << " holds "
                                           << expected.size();
    const auto [at, unused] = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
    if (at != bytes.end())
        return testing::AssertionFailure() << "first difference from " << golden << " at byte " << (at - bytes.begin());
    return testing::AssertionSuccess();
}

}
