#pragma once

// How one drag of the canvas selection ends. The step that starts a drag
// hands them over and they hold until that drag ends, so what one caller
// asks for a drag never reaches the next drag.
struct CDragOptions {
    // The end writes a resize into the element's width and height values and
    // fixes a max width; a recorded end saves geometry snapshots first.
    bool applyToStyle = true;
    // The end puts moved flow elements back in their list by where they are
    // now and lets neighbours, parents and children follow.
    bool layoutAfterDrag = true;
    // The end also rewrites a positioned element's offsets from the move.
    bool updatePositionStyle = true;
    // 1: a width change keeps the left edge; any other value keeps the right
    // edge. A recorded resize keeps it, so undo and redo replay the same.
    int resizeActionOption = 1;
};
