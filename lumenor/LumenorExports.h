#pragma once
// The entry points of libLumenor.so, found by name after loading it.
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorHost.h"

class ID2D1Factory;
class IDWriteFactory;
class IWICImagingFactory;

namespace lumenor {

// Fills both factories; non-zero on success.
using CreateD2DFactoryFn = int (*)(ID2D1Factory** factory, IDWriteFactory** textFactory);
// The rotation by angle degrees (clockwise on screen) about centre.
using CreateRotateMatrixFn = void (*)(float angle, d2d::PointF centre, d2d::Matrix3x2F* matrix);
// x' = x + (y - centre.y) tan(angleX), y' = y + (x - centre.x) tan(angleY).
using CreateSkewMatrixFn = void (*)(float angleX, float angleY, d2d::PointF centre, d2d::Matrix3x2F* matrix);
// Non-zero on success.
using CreateImagingFactoryFn = int (*)(IWICImagingFactory** factory);
using AttachHostFn = void (*)(const LumenorHost* host);
// Non-zero makes every later window-target creation fail.
using FailWindowTargetsFn = void (*)(int fail);

inline constexpr const char* kCreateD2DFactory = "CreateD2DFactory";
inline constexpr const char* kCreateRotateMatrix = "CreateRotateMatrix";
inline constexpr const char* kCreateSkewMatrix = "CreateSkewMatrix";
inline constexpr const char* kCreateImagingFactory = "CreateImagingFactory";
inline constexpr const char* kAttachHost = "LumenorAttachHost";
inline constexpr const char* kFailWindowTargets = "LumenorFailWindowTargets";
inline constexpr const char* kLibraryFile = "libLumenor.so";

}
