#include "model/CActionSplit.h"

#include <algorithm>

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/ElementList.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kNotifyTreeChanged = 10;
constexpr int kNotifyLayerBefore = 6;
constexpr int kNotifyLayerAfter = 4;
constexpr int kNotifyLayerRebuilt = 3;

}

CActionSplit::~CActionSplit()
{
    for (CElemeBaseAttrModel* element : onlyHeld_)
        DeleteElement(element);
}

void CActionSplit::Capture()
{
    children_ = element_->children;
}

void CActionSplit::Swap()
{
    const CIntRect rect = GetSelectionRect(true);
    TheApp().Notify(kNotifyTreeChanged, nullptr);
    TheApp().Notify(kNotifyLayerBefore, &element_->children);
    std::swap(element_->children, children_);
    onlyHeld_.clear();
    for (CElemeBaseAttrModel* held : children_) {
        const CElementList& live = element_->children;
        if (std::find(live.begin(), live.end(), held) == live.end())
            onlyHeld_.push_back(held);
    }
    TheApp().Notify(kNotifyLayerAfter, &element_->children);
    TheApp().Notify(kNotifyLayerRebuilt, &element_->children);
    RefreshView(rect);
}
