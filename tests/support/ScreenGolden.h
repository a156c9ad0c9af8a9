#pragma once
// Compares a picture saved by a UI test (under the build tree) with its
// golden copy in tests/golden/. TAVRO_REBASELINE=1 copies the picture over
// the golden one instead.
#include <filesystem>
#include <string>

namespace tavrotest {

struct PictureTolerance {
    // A pixel differs when one of its channels is further apart than this.
    int channel = 16;
    // How many differing pixels are still a match.
    long pixels = 0;
};

// Where a test saves a picture: <build>/screenshots/<name>.png.
std::filesystem::path ScreenshotPath(const std::string& name);
// tests/golden/<relative>.
std::filesystem::path GoldenPath(const std::string& relative);

// Empty when the pictures match (or the golden one was rewritten);
// otherwise what differs.
std::string ComparePicture(const std::filesystem::path& actual, const std::filesystem::path& golden,
                           PictureTolerance tolerance);

}
