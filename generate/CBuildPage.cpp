/*
 * Wires a page's document, undo history and master content to the page itself, and takes them
 * apart again when the page goes. A draw object is made the first time it is asked for and handed
 * to its element, which gives it back on later calls.
 */
#include "generate/CBuildPage.h"

#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/helpers/ElementList.h"

namespace {

// A box that knows its page, so the element finds the page it stands on.
class CBuildDraw : public CElementDraw {
public:
    explicit CBuildDraw(CPageSide& page) : page_(page) {}
    CPageSide* GetPage() const override { return &page_; }

private:
    CPageSide& page_;
};

}

CBuildPage::CBuildPage()
{
    document_.SetPageData(&ownPageData_);
    document_.GetMasterPageContent().SetPage(this);
    history_.SetOwner(this);
}

CBuildPage::~CBuildPage()
{
    // The content holders must leave the list before it is deleted below.
    document_.GetMasterPageContent().Detach();
    DeleteElementList(&document_.GetViewElements(), false);
}

CElementDraw* CBuildPage::GetDrawObject(CElemeBaseAttrModel& element)
{
    if (CElementDraw* draw = element.GetDrawObject())
        return draw;
    auto draw = std::make_unique<CBuildDraw>(*this);
    const CIntRect& rect = element.outerRect;
    draw->kind = element.kind;
    draw->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
    draw->offsetX = element.offsetInParent.x;
    draw->offsetY = element.offsetInParent.y;
    draw->inputType = element.inputType;
    draw->SetText(element.text);
    // Taken before the move, which leaves draw empty.
    CElementDraw* made = draw.get();
    element.SetDrawObject(std::move(draw));
    return made;
}
