/*
 * Creates the drawing objects and reports failure by returning false with the output pointer left
 * untouched. Window targets also depend on two process-wide settings, the attached host and the
 * failure switch, both read at each creation.
 */
#include "lumenor/Factory.h"

#include "lumenor/Host.h"
#include "lumenor/PathGeometry.h"
#include "lumenor/StrokeStyle.h"
#include "lumenor/WindowRenderTarget.h"

#include <algorithm>
#include <atomic>

namespace lumenor {
namespace {

constexpr float kDesktopDpi = 96;
std::atomic<bool> g_failWindowTargets{false};

}

void Factory::FailWindowTargets(bool fail)
{
    g_failWindowTargets.store(fail);
}

void Factory::GetDesktopDpi(float* dpiX, float* dpiY)
{
    if (dpiX)
        *dpiX = kDesktopDpi;
    if (dpiY)
        *dpiY = kDesktopDpi;
}

bool Factory::CreatePathGeometry(ID2D1PathGeometry** geometry)
{
    if (!geometry)
        return false;
    *geometry = new PathGeometry;
    return true;
}

bool Factory::CreateStrokeStyle(const d2d::StrokeStyleProperties& properties, const float* dashes, unsigned count,
                                ID2D1StrokeStyle** style)
{
    // Null dashes are fine with a count of 0 and give an empty pattern.
    if (!style || (count > 0 && !dashes))
        return false;
    *style = new StrokeStyle(properties, std::vector<float>(dashes, dashes + count));
    return true;
}

bool Factory::CreateHwndRenderTarget(void* hwnd, d2d::SizeU size, ID2D1HwndRenderTarget** target)
{
    const LumenorHost* host = GetHost();
    if (!target || !hwnd || g_failWindowTargets.load() || !host || !host->clientSize)
        return false;
    int width = 0;
    int height = 0;
    // The host is asked even when the caller gave a size, so a window it cannot measure fails
    // here.
    if (!host->clientSize(hwnd, &width, &height))
        return false;
    // Both sides must be zero to take the client size; 0 by 50 stays as given. Negative client
    // sizes become 0.
    if (size.width == 0 && size.height == 0)
        size = {std::uint32_t(std::max(width, 0)), std::uint32_t(std::max(height, 0))};
    *target = new WindowRenderTarget(this, hwnd, size);
    return true;
}

}
