#pragma once
#include <memory>

#include "model/CBaseActions.h"
#include "model/CElemeGeometrySnapshot.h"

// Undoes fitting an element into its container: a move and a resize by the
// bottom-right handle, replayed through the selection's drag engine, then
// the recorded geometry written back.
class CActionTypesetToFatherWH : public CBaseActions {
public:
    void SetChange(int dx, int dy, int dw, int dh, int restoreRight, int restoreBottom);
    // Takes the geometry from the element's snapshot (the live one when it
    // has none) and deletes the snapshot.
    void Capture() override;
    void Swap() override;

private:
    void WriteBack();

    int dx_ = 0;
    int dy_ = 0;
    int dw_ = 0;
    int dh_ = 0;
    int restoreRight_ = 0;
    int restoreBottom_ = 0;
    CElemeGeometrySnapshot recorded_;
};
