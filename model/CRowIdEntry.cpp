/*
 * Recomputes a dirty row's rectangle from its members; a row without members keeps its old one.
 */
#include "model/CRowIdEntry.h"

#include "model/helpers/RectHelpers.h"

void CRowIdEntry::RefreshRect()
{
    if (dirty == 0)
        return;
    dirty = 0;
    if (members.empty())
        return;
    rect = members.begin()->second;
    for (const auto& [id, bounds] : members)
        ExtendRect(rect, bounds);
}
