#pragma once
// The edges the floats of one line of a list start from, as the canvas
// counts them and as a browser does, and the margins a float is written
// with so that a browser puts it where the canvas shows it.
//
// The canvas shows a box floating left where its rectangle is; a browser
// places it from the edge of the earlier left floats of its line, passing
// over a float whose margin box has no height (a top margin pulling it up
// by its height or more), and over a box floating right. A browser also puts a box floating right beside the earlier ones,
// and a float after them must fit the room they leave, which the canvas
// does not ask.
#include "model/CBoxSides.h"

class CElemeBaseAttrModel;

class CFloatLineEdges {
public:
    // A new line starts at the content's left edge.
    void Restart(int contentLeft);
    // The element's margins as written: its stored ones, with the left
    // margin of a left float taken from its rectangle and the right margin
    // of a float after a right float changed where a browser would place it
    // elsewhere.
    CBoxSides WrittenMargins(const CElemeBaseAttrModel& e) const;
    // The element placed on the line with the margins it was written with:
    // the edges move past it.
    void Add(const CElemeBaseAttrModel& e, const CBoxSides& written);

private:
    float browserEdge_ = 0.0f;
    // The outer left edge of the right floats on the line; set only while
    // one stands there.
    float rightFloatsEdge_ = 0.0f;
    bool rightFloatOnLine_ = false;
};
