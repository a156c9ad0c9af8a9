// The entry points the loader finds by name.
#include "lumenor/Factory.h"
#include "lumenor/Host.h"
#include "lumenor/ImagingFactory.h"
#include "lumenor/LumenorExports.h"
#include "lumenor/TextFactory.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(float degrees)
{
    return degrees * kPi / 180;
}

}

#define LUMENOR_EXPORT extern "C" __attribute__((visibility("default")))

// Both pointers are checked before anything is created, so a failed call writes neither.
LUMENOR_EXPORT int CreateD2DFactory(ID2D1Factory** factory, IDWriteFactory** textFactory)
{
    if (!factory || !textFactory)
        return 0;
    *factory = new lumenor::Factory;
    *textFactory = new lumenor::TextFactory;
    return 1;
}

// The last two entries move centre back onto itself: 90 degrees about (10, 0) gives the offset
// (10, -10), and (10, 0) maps to (10, 0).
LUMENOR_EXPORT void CreateRotateMatrix(float angle, d2d::PointF centre, d2d::Matrix3x2F* matrix)
{
    if (!matrix)
        return;
    const float c = float(std::cos(Radians(angle)));
    const float s = float(std::sin(Radians(angle)));
    *matrix = {c, s, -s, c, centre.x - centre.x * c + centre.y * s, centre.y - centre.x * s - centre.y * c};
}

// The offsets cancel the skew at centre: angleX 45 with centre.y 10 shifts x by -10, so points on
// that row keep their x.
LUMENOR_EXPORT void CreateSkewMatrix(float angleX, float angleY, d2d::PointF centre, d2d::Matrix3x2F* matrix)
{
    if (!matrix)
        return;
    const float tx = float(std::tan(Radians(angleX)));
    const float ty = float(std::tan(Radians(angleY)));
    *matrix = {1, ty, tx, 1, -centre.y * tx, -centre.x * ty};
}

LUMENOR_EXPORT int CreateImagingFactory(IWICImagingFactory** factory)
{
    if (!factory)
        return 0;
    *factory = new lumenor::ImagingFactory;
    return 1;
}

// Just the pointer is stored, so the table must stay valid while it is attached.
LUMENOR_EXPORT void LumenorAttachHost(const LumenorHost* host)
{
    lumenor::SetHost(host);
}

LUMENOR_EXPORT void LumenorFailWindowTargets(int fail)
{
    lumenor::Factory::FailWindowTargets(fail != 0);
}
