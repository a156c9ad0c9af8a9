#pragma once
// A positioned box put straight onto a page view, with its draw object and
// a layout row of its own, as the canvas leaves a box it has drawn.
#include <string>

#include "support/Lengths.h"

class CElemeBaseAttrModel;
class CPageView;

namespace tavrotest {

struct PlacedBox {
    std::wstring elementId;
    int kind = 1;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::wstring rowId;
    std::wstring htmlId;
    std::wstring text;
    // The size also written into the box's style, as a drawn box keeps it.
    bool sizeInStyle = false;
};

CElemeBaseAttrModel* PlaceBox(CPageView& view, const PlacedBox& box);

}
