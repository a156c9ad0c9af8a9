/*
 * Appends a div element with the given id to a page view's element list and marks the view as
 * modified.
 */
#include "UnsavedBox.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"

namespace tavrotest {

void AddUnsavedBox(CPageView& view, const std::wstring& id)
{
    auto* element = new CElemeBaseAttrModel();
    element->elementId = id;
    element->kind = ElemeKind::Div;
    element->outerRect = {10, 10, 110, 50};
    view.GetElements().push_back(element);
    view.SetModified(true);
}

}
