#include "model/CRowIdEntry.h"

#include <algorithm>

void CRowIdEntry::RefreshRect()
{
    if (dirty == 0)
        return;
    dirty = 0;
    if (members.empty())
        return;
    rect = members.begin()->second;
    for (const auto& [id, bounds] : members) {
        rect.left = std::min(rect.left, bounds.left);
        rect.top = std::min(rect.top, bounds.top);
        rect.right = std::max(rect.right, bounds.right);
        rect.bottom = std::max(rect.bottom, bounds.bottom);
    }
}
