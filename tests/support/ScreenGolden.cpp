/*
 * Compares two PNG files pixel by pixel, for UI tests that have already saved their picture to
 * disk. A test gets its two paths from ScreenshotPath and GoldenPath, whose roots come from the
 * environment or from built-in defaults, and hands them to ComparePicture. The result is text:
 * empty for a match or a rewritten golden, otherwise the reason for the mismatch.
 */
#include "ScreenGolden.h"

#include <cairo.h>
#include <cstdlib>
#include <memory>

namespace tavrotest {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface LoadPng(const std::filesystem::path& path)
{
    Surface surface(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports a missing or broken PNG through the surface's status and does not return a
    // null pointer, so the status is what has to be tested.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

std::filesystem::path FromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

bool PixelDiffers(uint32_t a, uint32_t b, int tolerance)
{
    // Takes the four bytes of the pixel in turn. With tolerance 16, 0x30 against 0x40 is 16 apart
    // and passes, while 0x30 against 0x41 is 17 apart and differs.
    for (int shift = 0; shift < 32; shift += 8) {
        int da = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(da) > tolerance)
            return true;
    }
    return false;
}

}

std::filesystem::path ScreenshotPath(const std::string& name)
{
    std::filesystem::path folder = FromEnvironment("TAVRO_TEST_BUILD_DIR", TAVRO_DEFAULT_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return folder / (name + ".png");
}

std::filesystem::path GoldenPath(const std::string& relative)
{
    return FromEnvironment("TAVRO_SOURCE_DIR", TAVRO_DEFAULT_SOURCE_DIR) / "tests" / "golden" / relative;
}

std::string ComparePicture(const std::filesystem::path& actual, const std::filesystem::path& golden,
                           PictureTolerance tolerance)
{
    // Returns before anything is loaded, so a golden that does not exist yet can be created. The
    // variable only has to be set; its value is not looked at.
    if (std::getenv("TAVRO_REBASELINE")) {
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
        return {};
    }
    Surface a = LoadPng(actual);
    Surface b = LoadPng(golden);
    if (!a)
        return "cannot read " + actual.string();
    if (!b)
        return "missing " + golden.string() + "; run with TAVRO_REBASELINE=1 to create it";
    int width = cairo_image_surface_get_width(a.get());
    int height = cairo_image_surface_get_height(a.get());
    if (width != cairo_image_surface_get_width(b.get()) || height != cairo_image_surface_get_height(b.get()))
        return "sizes differ: " + actual.string() + " and " + golden.string();
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
        auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a.get()) + y * cairo_image_surface_get_stride(a.get()));
        auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b.get()) + y * cairo_image_surface_get_stride(b.get()));
        for (int x = 0; x < width; ++x)
            differing += PixelDiffers(rowA[x], rowB[x], tolerance.channel) ? 1 : 0;
    }
    if (differing <= tolerance.pixels)
        return {};
    return std::to_string(differing) + " pixels differ between " + actual.string() + " and " + golden.string();
}

}
