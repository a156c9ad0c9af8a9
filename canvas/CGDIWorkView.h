#pragma once
// The canvas that paints through GDIDraw into a memory bitmap of the
// window's size, copied to the window in one step.
#include "canvas/CWorkView.h"

class CGDIWorkView : public CWorkView {
public:
    CGDIWorkView() = default;
    ~CGDIWorkView() override;

    void PaintView() override;
};
