#pragma once
// A page built box by box in a page view of its own, each box in a layout
// row of its own until a float row joins boxes, and saved through the page
// loader with its row map, as the canvas's save does.
#include "canvas/CPageView.h"

#include <map>
#include <string>
#include <vector>

class CElemeBaseAttrModel;

namespace tavrotest {

class RowedPage {
public:
    RowedPage() = default;
    ~RowedPage();
    RowedPage(const RowedPage&) = delete;
    RowedPage& operator=(const RowedPage&) = delete;

    CPageData& Page() { return view.GetPageData(); }

    // A box at page coordinates in a row of its own, inside parent or at
    // the top level.
    CElemeBaseAttrModel* Add(int kind, int left, int top, int width, int height, CElemeBaseAttrModel* parent = nullptr);
    // In the flow after its previous sibling, by its margins.
    static void Flow(CElemeBaseAttrModel& e, int marginTop, int marginLeft);
    // Boxes side by side in one layout row, floating left.
    void FloatRow(const std::vector<CElemeBaseAttrModel*>& members);
    bool Save();

    CPageView view;

private:
    int rowCount_ = 0;
    std::map<std::wstring, std::vector<CElemeBaseAttrModel*>> rows_;
};

}
