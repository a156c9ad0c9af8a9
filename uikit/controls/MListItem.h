#pragma once
// One item of a multi-row list: a block of text lines with an optional
// icon. The host fills it and hands it to the list, which owns it; owned
// data is destroyed as its own type with the item.
#include "uikit/controls/MListItemLine.h"

#include <memory>
#include <string>
#include <vector>

struct MListItem {
    MListItem();
    ~MListItem();
    MListItem(const MListItem&) = delete;
    MListItem& operator=(const MListItem&) = delete;

    template <class T>
    void SetOwnedData(std::unique_ptr<T> owned)
    {
        ownedData_ = std::shared_ptr<T>(std::move(owned));
        data = ownedData_.get();
        ownsData = 1;
    }
    MListItemLine* AddLine(const std::wstring& text);

    std::wstring id;
    int hostValue = 0;
    std::vector<std::unique_ptr<MListItemLine>> lines;
    void* data = nullptr;
    unsigned char ownsData = 0;
    int icon = -1;
    int selectedIcon = -1;
    int hostFlag = 1;
    int height = 0;
    int y = 0;

private:
    std::shared_ptr<void> ownedData_;
};
