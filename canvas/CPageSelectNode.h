#pragma once
#include "canvas/CPageDraw.h"
#include "model/CIntRect.h"

// The rubber band: a translucent blue rectangle dragged over empty page
// area. It belongs to no element; its creation mark of 0 tells it apart
// from a creation preview. Its size is signed while it is dragged.
class CPageSelectNode : public CPageDraw {
public:
    explicit CPageSelectNode(const CConfigColors* overlayOptions);

    // Signed size from the press point to a window point, in window pixels
    // (not divided by the zoom, not normalised).
    void SizeToPoint(int windowX, int windowY) override;
    // The band with non-negative width and height, in whole page units.
    CIntRect GetNormalizedRect() const;
    void Paint() override;
};
