#pragma once
// A picture made by a drawing back-end (BaseDraw::LoadImageFile,
// BaseDraw::ImageFromGdiplus), owned by the caller: the GDI+ back-end's
// bitmap or the Direct2D back-end's bitmap.
#include "platform/gfx/Bitmap.h"

#include <memory>

class CD2DImageHolder {
public:
    bool IsValid() const { return isD2D ? d2dBitmap != nullptr : gdiImage != nullptr; }

    std::shared_ptr<void> d2dBitmap;
    std::unique_ptr<gfx::Bitmap> gdiImage;
    int width = 0;
    int height = 0;
    int isD2D = 0;
};
