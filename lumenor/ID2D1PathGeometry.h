#pragma once
#include "lumenor/ID2D1GeometrySink.h"
#include "lumenor/LumenorUnknown.h"

// Figures of lines and arcs, written once through the sink of Open.
class ID2D1PathGeometry : public LumenorUnknown {
public:
    // False when the geometry was opened before.
    virtual bool Open(ID2D1GeometrySink** sink) = 0;
    virtual unsigned GetFigureCount() const = 0;
};
