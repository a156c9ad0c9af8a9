#pragma once
// The canvas that paints through GDIDraw into a memory bitmap of the
// window's size, copied to the window in one step.
#include <memory>

#include "canvas/CWorkView.h"

namespace gfx {
class Bitmap;
}

class CGDIWorkView : public CWorkView {
public:
    CGDIWorkView() = default;
    ~CGDIWorkView() override;

    void PaintView() override;

private:
    // The memory frame, kept between paints while the window keeps its
    // size: a small repaint should not cost a window-sized allocation.
    gfx::Bitmap& FrameOfClientSize();

    std::unique_ptr<gfx::Bitmap> frame_;
};
