#pragma once
#include "lumenor/IWICBitmapSource.h"

// Converts a source to 32-bit premultiplied BGRA.
class IWICFormatConverter : public IWICBitmapSource {
public:
    virtual bool Initialize(IWICBitmapSource* source) = 0;
};
