#pragma once
// The one undo step of an edit box: the cells of a typing run (inserted 1:
// they are in the text and undo removes them) or of a removal (inserted 0:
// undo puts them back), where they stand, the caret and scroll offset, and
// the selection a typing run replaced (nested).
#include "uikit/controls/CUIEditCell.h"

#include <memory>
#include <vector>

struct CUIEditUndoRecord {
    std::vector<CUIEditCell> cells;
    int scroll = 0;
    int caretX = 0;
    int caretIndex = -1;
    int indexBefore = -1;
    int inserted = 0;
    std::unique_ptr<CUIEditUndoRecord> nested;
};
