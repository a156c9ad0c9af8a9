#pragma once
#include "model/CBaseActions.h"
#include "model/CElemeGeometrySnapshot.h"

// Undoes switching an element between flow and positioned placement: the
// element leaves its list and its layout row, changes placement, is put
// back by its new placement and gets the recorded geometry.
class CActionPosition : public CBaseActions {
public:
    // A copy of the element's geometry snapshot (of its live geometry when
    // it has none).
    void Capture() override;
    void Swap() override;

private:
    void WriteBack();

    CElemeGeometrySnapshot recorded_;
};
