#pragma once
// One node of a CUITreeCtrl. The host allocates it and hands it to the
// tree, which owns it from then on; deleting an item deletes its owned
// data (as its own type), its children and its extra icon lists.
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct TreeItem {
    TreeItem() = default;
    ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    template <class T>
    void SetOwnedData(std::unique_ptr<T> owned)
    {
        ownedData_ = std::shared_ptr<T>(std::move(owned));
        data = ownedData_.get();
        ownsData = 1;
    }

    // Set by the tree to the item's own address when it lays the item out.
    const TreeItem* self = nullptr;
    std::wstring text;
    // The text's width is measured when the row is first shown; until then
    // textSize holds the line height only.
    os::SIZE textSize;
    int textMeasured = 0;
    int rightEdge = -1;
    void* data = nullptr;
    int selected = 0;
    int icon = -1;
    int selectedIcon = -1;
    int ownsData = 0;
    os::RECT expanderRect;
    os::RECT rowRect;
    int expanded = 1;
    int sortKey = 0;
    int guideX = 0;
    int indent = -1;
    std::unique_ptr<std::vector<int>> extraIcons;
    std::unique_ptr<std::vector<int>> extraList;
    std::vector<TreeItem*> children;
    TreeItem* parent = nullptr;

private:
    std::shared_ptr<void> ownedData_;
};
