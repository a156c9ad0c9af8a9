#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

// One shaped text in a box of a maximum width and height.
class IDWriteTextLayout : public LumenorUnknown {
public:
    virtual void SetUnderline(bool on, d2d::TextRange range) = 0;
    virtual void SetStrikethrough(bool on, d2d::TextRange range) = 0;
    virtual bool GetMetrics(d2d::TextMetrics* metrics) const = 0;
};
