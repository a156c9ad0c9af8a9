#pragma once
// What the split dialog read from its fields: the strips and columns to cut
// an element into and the kind of the pieces. A direction not chosen is one
// piece over the whole extent; a size of 0 or less divides equally.
#include "model/ElemeKind.h"

struct SplitRequest {
    bool horizontal = false;
    int rowCount = 1;
    int rowHeight = 0;
    bool vertical = false;
    int columnCount = 1;
    int columnWidth = 0;
    int kind = ElemeKind::Div;
};
