#pragma once
// One row of a drop-down list, kept by the list's owner. Data the row owns
// is destroyed as its own type with the row; borrowed data is left alone.
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>

struct CUIDropOption {
    std::wstring text;
    int textWidth = 0;
    int value = 0;
    int icon = -1;
    int hoverIcon = -1;
    int disabledIcon = -1;
    os::RECT rect;
    int enabled = 1;

    template <class T>
    void SetOwnedData(std::unique_ptr<T> data)
    {
        data_ = std::shared_ptr<T>(std::move(data));
        ownsData_ = 1;
    }
    void SetBorrowedData(void* data)
    {
        data_ = std::shared_ptr<void>(data, [](void*) {});
        ownsData_ = 0;
    }
    void* Data() const { return data_.get(); }
    bool OwnsData() const { return ownsData_ != 0; }

private:
    std::shared_ptr<void> data_;
    int ownsData_ = 0;
};
