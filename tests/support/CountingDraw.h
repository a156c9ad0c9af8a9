#pragma once
// A back-end that counts what a frame draws: a snapshot is "taken" and
// "drawn" by flags, and fills are counted (those of one colour apart, so a
// test can tell its elements from overlays).
#include "canvas/draw/CDrawBrush.h"
#include "support/FixedMetricsDraw.h"

namespace tavrotest {

class CountingDraw : public FixedMetricsDraw {
public:
    bool HasSnapshot() override { return hasSnapshot; }
    void TakeSnapshot(int, int) override
    {
        hasSnapshot = true;
        ++snapshotsTaken;
    }
    void ReleaseSnapshot() override { hasSnapshot = false; }
    void DrawSnapshot(int, int, int, int) override { ++snapshotsDrawn; }
    void FillRect(CDrawBrush* brush, float, float, float, float) override
    {
        ++fills;
        if (brush && brush->color.red == counted.red && brush->color.green == counted.green &&
            brush->color.blue == counted.blue && brush->color.alpha == counted.alpha)
            ++countedFills;
    }
    void ResetCounts() { snapshotsTaken = snapshotsDrawn = fills = countedFills = 0; }

    bool hasSnapshot = false;
    int snapshotsTaken = 0;
    int snapshotsDrawn = 0;
    int fills = 0;
    // Fills in this colour.
    CDrawColor counted{255, 0, 0, 255};
    int countedFills = 0;
};

}
