#pragma once
// A place in the in-place editor's text: the column of the character just
// before it (-1: the line start), its line (-1: no place) and its x in the
// text box.
struct CTextPos {
    int column = 0;
    int line = -1;
    int x = 0;
    bool operator==(const CTextPos&) const = default;
};
