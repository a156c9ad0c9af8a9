/*
 * Measures an element's text again and turns the difference from its present content box into one
 * resize. The text must be laid out before either size is compared, and nothing is posted when
 * both differences are zero.
 */
#include "model/CTTextChangeEvent.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"

namespace {

int InsetsX(const CElemeBaseAttrModel& element)
{
    return static_cast<int>(element.GetPaddingLeftRight()) + element.GetBorderLeftRight();
}

int InsetsY(const CElemeBaseAttrModel& element)
{
    return static_cast<int>(element.GetPaddingTopBottom()) + element.GetBorderTopBottom();
}

}

void CTTextChangeEvent::Run()
{
    CElementDraw* draw = element->GetDrawObject();
    if (!draw)
        return;
    const int freeExtent = element->GetFreeExtentInContainer();
    draw->InvalidateTextLayout();
    draw->LayoutText(freeExtent, false);
    const int textExtent = static_cast<int>(draw->GetTextHeight());

    int dw = 0;
    if (widthMayChange && element->IsWidthMaxOrMin()) {
        const int wanted = element->IsWidthMax() ? freeExtent : textExtent;
        // Compared without padding and border: a free extent of 300 against a box of 220 with
        // insets of 20 gives 100.
        dw = wanted - (element->GetWidth() - InsetsX(*element));
    }
    int dh = 0;
    if (element->IsHeightAuto()) {
        // Read before SetSize, which stores the measured height.
        const int current = element->GetHeight() - InsetsY(*element);
        CElementResizer resizer(element, view);
        dh = resizer.SetSize(element, CElementResizer::EditKey::Height, element->height) - current;
    }
    if (dw == 0 && dh == 0)
        return;
    auto change = std::make_unique<CTChangeInfo>();
    change->mayGrowParent = mayGrowParent;
    change->widthChanged = dw != 0;
    change->heightChanged = dh != 0;
    // PostSizeChange posts no further text change for this code, so a measure does not set off the
    // next one.
    change->code = ChangeCode::TextMeasured;
    // Measuring stored the new size in an automatic height length already;
    // the resize would add dh to it once more.
    const CUnitValue measuredHeight = element->height;
    element->Resize(dw, dh, std::move(change), element->arrangement == Arrangement::FloatRight);
    element->height = measuredHeight;
}
