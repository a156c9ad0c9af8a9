#include "model/CActionHideLock.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/HideDelta.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kNotifyLayerItem = 32;

}

void CActionHideLock::SetElements(const CElementList& elements, int code)
{
    elements_ = elements;
    code_ = code;
}

void CActionHideLock::Swap()
{
    CPageSelection& selection = owner_->GetSelection();
    selection.Clear(false);
    for (CElemeBaseAttrModel* element : elements_)
        selection.Add(element, false);
    const CIntRect rect = selection.GetBounds();
    CElemeBaseAttrModel* last = selection.GetLast();
    if (!last)
        return;
    // Like the page's own toggle: the last selected element decides, every
    // selected one follows.
    std::int32_t CElemeBaseAttrModel::*flag =
        code_ == kVisibleFlag ? &CElemeBaseAttrModel::visible : &CElemeBaseAttrModel::locked;
    const std::int32_t value = last->*flag == 0 ? 1 : 0;
    for (CElemeBaseAttrModel* element : selection.GetList()) {
        element->*flag = value;
        TheApp().Notify(kNotifyLayerItem, element);
    }
    // The row around a shown or hidden element closes or opens again.
    if (code_ == kVisibleFlag)
        owner_->GetQueue().PostNoneChange(last, ComputeHideDelta(*last, owner_), true);
    owner_->SetModifiedRect(rect, true);
}
