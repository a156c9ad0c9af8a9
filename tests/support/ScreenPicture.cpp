/*
 * Takes a picture of the composed screen, saves it and judges it against a golden PNG as a gtest
 * assertion result. ScreenMatchesGolden captures the area and passes it to PictureMatchesGolden,
 * which also accepts bitmaps from elsewhere. The picture is saved before any comparison, so a
 * failing test leaves it on disk to look at. The comparison itself uses the bitmap in memory, not
 * the saved file.
 */
#include "support/ScreenPicture.h"

#include "platform/gfx/ImageFile.h"
#include "platform/os/WindowApi.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tavrotest {

namespace {

std::filesystem::path EnvFolder(const char* name, const char* built)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path(built);
}

}

// The area is not clipped here, so it must lie within the copied screen.
gfx::Bitmap CaptureScreen(const os::RECT& area)
{
    os::SurfacePtr screen = os::CopyScreen();
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing could be
    // absent from it.
    cairo_surface_flush(screen.get());
    const unsigned char* data = cairo_image_surface_get_data(screen.get());
    const int stride = cairo_image_surface_get_stride(screen.get());
    gfx::Bitmap picture(area.Width(), area.Height());
    for (int y = 0; y < area.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(area.top + y) * stride);
        for (int x = 0; x < area.Width(); ++x) {
            std::uint32_t p = row[area.left + x];
            std::uint32_t a = p >> 24;
            // Cairo stores colours multiplied by alpha, and this turns them back. Alpha 0 is left
            // out because it would divide by zero, and 255 because nothing would change. Adding a
            // / 2 rounds to nearest: with a = 128, a stored 64 gives (16320 + 64) / 128 = 128. The
            // clamp keeps a channel larger than its alpha from spilling into the next byte.
            if (a != 0 && a != 255) {
                auto unpremultiply = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
                p = (a << 24) | (unpremultiply((p >> 16) & 0xFF) << 16) | (unpremultiply((p >> 8) & 0xFF) << 8)
                    | unpremultiply(p & 0xFF);
            }
            picture.SetPixel(x, y, p);
        }
    }
    return picture;
}

namespace {

// Returns the largest distance over the four channels, not their sum, so it can be held directly
// against the per-channel tolerance.
int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

}

testing::AssertionResult ScreenMatchesGolden(const std::string& group, const std::string& name,
                                             PictureTolerance tolerance, std::optional<os::RECT> area)
{
    const os::RECT whole{0, 0, os::GetSystemMetrics(os::SM_CXSCREEN), os::GetSystemMetrics(os::SM_CYSCREEN)};
    return PictureMatchesGolden(group, name, tolerance, CaptureScreen(area.value_or(whole)));
}

std::filesystem::path SavePicture(const std::string& group, const std::string& name, const gfx::Bitmap& picture)
{
    const std::filesystem::path saved = EnvFolder("TAVRO_TEST_BUILD_DIR", TAVRO_TEST_BINARY_DIR) / "test-pictures" / group / (name + ".png");
    // With an error code, a folder that cannot be made does not throw here; the save that follows
    // then fails and the caller gets an empty path.
    std::error_code error;
    std::filesystem::create_directories(saved.parent_path(), error);
    return gfx::ImageFile::Save(picture, saved, "image/png") ? saved : std::filesystem::path();
}

testing::AssertionResult PictureMatchesGolden(const std::string& group, const std::string& name,
                                              PictureTolerance tolerance, const gfx::Bitmap& actual)
{
    const std::filesystem::path saved = SavePicture(group, name, actual);
    const std::filesystem::path golden = EnvFolder("TAVRO_SOURCE_DIR", TAVRO_TEST_SOURCE_DIR) / "tests" / "golden" / group / (name + ".png");
    if (saved.empty())
        return testing::AssertionFailure() << "cannot save " << group << "/" << name;

    const char* rebaseline = std::getenv("TAVRO_REBASELINE");
    // Only the exact value 1 rewrites the golden; with any other value the comparison runs as
    // usual.
    if (rebaseline && std::string(rebaseline) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(saved, golden, std::filesystem::copy_options::overwrite_existing);
        return testing::AssertionSuccess() << "rewrote " << golden;
    }
    gfx::Bitmap expected = gfx::ImageFile::Load(golden);
    if (!expected.IsValid())
        return testing::AssertionFailure() << "no golden picture " << golden << " (TAVRO_REBASELINE=1 writes it)";
    // The sizes must agree before the loop, which reads both bitmaps at the same coordinates.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
        return testing::AssertionFailure() << saved << " is " << actual.Width() << "x" << actual.Height()
                                           << ", the golden " << expected.Width() << "x" << expected.Height();
    int different = 0;
    int worst = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            int difference = ChannelDifference(actual.GetPixel(x, y), expected.GetPixel(x, y));
            worst = std::max(worst, difference);
            // The comparison adds 1 or 0. With channel tolerance 8, a pixel 8 off is not counted
            // and one 9 off is.
            different += difference > tolerance.channel;
        }
    }
    if (different > tolerance.maxDifferentPixels)
        return testing::AssertionFailure() << different << " pixels of " << saved << " differ from " << golden
                                           << " by more than " << tolerance.channel << " (largest " << worst << ")";
    return testing::AssertionSuccess();
}

}
