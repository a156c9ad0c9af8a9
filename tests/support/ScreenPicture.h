#pragma once
// Pictures of what the user sees: the composed screen (or a part of it) is
// saved as <build>/test-pictures/<group>/<name>.png and compared with
// tests/golden/<group>/<name>.png. A pixel differs when one of its channels
// differs by more than the tolerance; the picture matches while at most
// maxDifferentPixels differ. TAVRO_REBASELINE=1 writes the golden instead.
#include "platform/gfx/Bitmap.h"
#include "platform/os/TestHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tavrotest {

struct PictureTolerance {
    int channel = 0;
    int maxDifferentPixels = 0;
};

testing::AssertionResult ScreenMatchesGolden(const std::string& group, const std::string& name,
                                             PictureTolerance tolerance,
                                             std::optional<os::RECT> area = std::nullopt);

// The screen area as it is composed now, straight alpha.
gfx::Bitmap CaptureScreen(const os::RECT& area);

// Saves the picture as <build>/test-pictures/<group>/<name>.png; that path,
// or an empty one when it cannot be written.
std::filesystem::path SavePicture(const std::string& group, const std::string& name, const gfx::Bitmap& picture);

// The same comparison for a picture taken elsewhere (a desktop screen shot).
testing::AssertionResult PictureMatchesGolden(const std::string& group, const std::string& name,
                                              PictureTolerance tolerance, const gfx::Bitmap& actual);

}
