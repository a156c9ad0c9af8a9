#pragma once
// A decoded image file or stream: one frame, straight BGRA.
#include "lumenor/DecodedImage.h"
#include "lumenor/IWICBitmapDecoder.h"
#include "lumenor/RefCounted.h"

namespace lumenor {

class ImageDecoder : public RefCounted<IWICBitmapDecoder> {
public:
    explicit ImageDecoder(DecodedImage* frame) : frame_(frame) {}
    ~ImageDecoder() override { frame_->Release(); }
    unsigned GetFrameCount() const override { return 1; }
    bool GetFrame(unsigned index, IWICBitmapSource** frame) override;

private:
    DecodedImage* frame_;
};

}
