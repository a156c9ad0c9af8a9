/*
 * Interface of a single-colour brush whose colour and opacity are set and read separately.
 */
#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

class ID2D1SolidColorBrush : public LumenorUnknown {
public:
    virtual void SetColor(const d2d::ColorF& color) = 0;
    virtual d2d::ColorF GetColor() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
};
