#pragma once
#include "lumenor/IWICBitmapSource.h"
#include "lumenor/LumenorUnknown.h"

class IWICBitmapDecoder : public LumenorUnknown {
public:
    virtual unsigned GetFrameCount() const = 0;
    // Still images have one frame; animations give their first.
    virtual bool GetFrame(unsigned index, IWICBitmapSource** frame) = 0;
};
