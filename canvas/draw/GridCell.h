#pragma once
// One column record or one cell record of a CGridViewWnd.
#include <string>

struct GridCell {
    std::wstring text;
    // -1: a column without a resize handle (the check column).
    int resizeFlag = 0;
    // The widest measured text of the column, title and cells.
    int autoFitWidth = 0;
    int width = 0;
    // Text width plus paddings, measured on first paint; 0 not yet.
    int naturalWidth = 0;
    GridCell* column = nullptr;
};
