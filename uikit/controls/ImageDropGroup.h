#pragma once
// A collapsible group of a CUIImageDropList. The list owns the group and,
// separately, the items listed in it.
#include "platform/os/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct CUIImageDropItem;

struct ImageDropGroup {
    std::wstring title;
    int collapsed = 0;
    std::vector<CUIImageDropItem*> items;
    int groupId = 0;
    // Kept for the host; the list never reads it.
    std::shared_ptr<void> data;
    os::RECT rect;
};
