/*
 * Drives a headless browser to a picture file, then compares that file with a stored one pixel by
 * pixel. TakeSitePicture has to run first, since MatchesGoldenPicture only reads the shot from
 * disk. The comparison ends at the first reason to fail: no shot, no golden file, another size,
 * too many differing pixels.
 */
#include "support/SitePicture.h"

#include "support/SiteFixture.h"
#include "platform/gfx/ImageFile.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace sitetest {

namespace {

// Compares the three low bytes of the pixels; the top byte is ignored. A channel of 100 against
// 124 still passes, 100 against 125 does not.
bool ChannelsNear(uint32_t a, uint32_t b)
{
    constexpr int kTolerance = 24;
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > kTolerance)
            return false;
    return true;
}

}

void TakeSitePicture(const fs::path& scratch, const std::string& url, const fs::path& shot, int width, int height)
{
    // Time for the page's own requests (the admin grid loads its rows).
    RunChromium(scratch,
                "--virtual-time-budget=5000 --window-size=" + std::to_string(width) + "," + std::to_string(height) +
                    " --screenshot='" + shot.string() + "'",
                url);
}

::testing::AssertionResult MatchesGoldenPicture(const fs::path& shot, const std::string& golden)
{
    const fs::path expectedPath = SourceDir() / "tests/golden/generate" / golden;
    // The copy comes before the comparison, so a rebaselining run compares the shot with itself.
    if (std::getenv("TAVRO_REBASELINE"))
        fs::copy_file(shot, expectedPath, fs::copy_options::overwrite_existing);
    if (!fs::exists(shot))
        return ::testing::AssertionFailure() << "no picture taken: " << shot;
    if (!fs::exists(expectedPath))
        return ::testing::AssertionFailure() << "missing " << expectedPath << "; run with TAVRO_REBASELINE=1";
    gfx::Bitmap picture = gfx::ImageFile::Load(shot);
    gfx::Bitmap expected = gfx::ImageFile::Load(expectedPath);
    // The loop below takes its bounds from the shot alone, so both pictures must have one size.
    if (picture.Width() != expected.Width() || picture.Height() != expected.Height())
        return ::testing::AssertionFailure() << golden << ": size differs";
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            differing += ChannelsNear(picture.GetPixel(x, y), expected.GetPixel(x, y)) ? 0 : 1;
    // Whole-number division: 800 × 600 allows 4800 differing pixels, and 4801 fail.
    if (differing > picture.Width() * picture.Height() / 100)
        return ::testing::AssertionFailure() << golden << ": " << differing << " pixels off the golden picture";
    return ::testing::AssertionSuccess();
}

}
