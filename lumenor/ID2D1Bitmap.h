#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

class ID2D1RenderTarget;

// Premultiplied BGRA pixels that a render target draws.
class ID2D1Bitmap : public LumenorUnknown {
public:
    virtual d2d::SizeU GetPixelSize() const = 0;
    virtual d2d::SizeF GetSize() const = 0;
    // Copies the target's pixels (after the drawing so far) to destPoint;
    // a null sourceRect means the whole target.
    virtual bool CopyFromRenderTarget(const d2d::PointF* destPoint, ID2D1RenderTarget* target,
                                      const d2d::RectF* sourceRect) = 0;
};
