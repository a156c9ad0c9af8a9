/*
 * Builds one element from a box description, appends it to the view's element list, then has the
 * view and the tree helper set up its draw object and row id; the raw pointer returned is the one
 * the list holds.
 */
#include "PlacedBox.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"

namespace tavrotest {

CElemeBaseAttrModel* PlaceBox(CPageView& view, const PlacedBox& box)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = box.elementId;
    element->kind = box.kind;
    element->htmlId = box.htmlId;
    element->page = &view.GetPageData();
    // SetRect takes edges, not a size: left 10 with width 50 gives a right edge of 60.
    element->SetRect(box.left, box.top, box.left + box.width, box.top + box.height);
    if (box.sizeInStyle) {
        element->width = Px(float(box.width));
        element->height = Px(float(box.height));
    }
    view.GetElements().push_back(element);
    view.GetDrawObject(*element);
    if (!box.text.empty())
        element->SetText(box.text);
    element->UpdateOffsetInParent();
    element->ResetLocalRect();
    element->positioned = 1;
    element->SyncPositionBlock(false, true);
    element->rowId = box.rowId;
    CElementTreeOps(&view).RegisterRowId(*element);
    return element;
}

}
