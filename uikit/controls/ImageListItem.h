#pragma once
// One thumbnail of a CUIImageList: the host fills path and caption; the
// thumbnail loader fills image, offset and source size. Items are shared
// by the list and the loaders that work on them and go with the last one.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

struct ImageListItem {
    template <class T>
    void SetOwnedData(std::unique_ptr<T> owned)
    {
        ownedData_ = std::shared_ptr<T>(std::move(owned));
        data = ownedData_.get();
        ownsData = 1;
    }

    std::unique_ptr<gfx::Bitmap> image;
    std::wstring path;
    std::wstring caption;
    int hostValue = 0;
    void* data = nullptr;
    int ownsData = 1;
    int ownsImage = 1;
    int selected = 0;
    os::POINT offset;
    os::RECT rect;
    os::SIZE sourceSize;
    int hostFlag = 0;
    int loadPending = 1;

private:
    std::shared_ptr<void> ownedData_;
};
