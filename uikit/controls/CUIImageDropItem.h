#pragma once
// One item of a CUIImageDropList: a picture with a title. The list owns
// the item and the item owns its picture.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

struct CUIImageDropItem {
    std::wstring title;
    std::wstring text2;
    std::wstring path;
    std::unique_ptr<gfx::Bitmap> image;
    void* data = nullptr;
    int hostValue = 0;
    int hostKind = 0;
    os::POINT offset;
    os::RECT rect;
    int hover = 0;
    int groupId = 0;
};
