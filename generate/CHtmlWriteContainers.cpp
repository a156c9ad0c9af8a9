#include "generate/CHtmlWrite.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"

std::optional<CUnitValue> CHtmlWrite::GetContainerTopMargin(const CElemeBaseAttrModel& c,
                                                              const ContainerMap& containers) const
{
    auto found = containers.find(c.GetId().substr(0, 32));
    if (found == containers.end())
        return std::nullopt;
    const CElemeBaseAttrModel& k = *found->second;
    const bool topPadding = k.padding && !k.padding->top.IsUnset() && k.padding->top.pixel != 0.0f;
    if (topPadding || c.children.empty() || k.GetBorderTopWidth() > 0 || k.IsPositioned() || k.IsWidthMin())
        return std::nullopt;
    const CElemeBaseAttrModel& first = *c.children.front();
    if (first.IsWidthMin() || first.IsPositioned())
        return std::nullopt;
    const CUnitValue& top = first.margins.top;
    if (!top.IsUnset() && top.value != 0.0f && first.arrangement != Arrangement::FloatRight && !first.IsFloatLeft())
        return top;
    return std::nullopt;
}

void CHtmlWrite::WriteContainerPadding(const ContainerMap& containers, const std::wstring& selector,
                                       const std::wstring& cid, const CUnitValue& margin)
{
    entry_->cs += selector + L"{padding-top:" + margin.ToCssText() + L";";
    auto found = containers.find(cid);
    if (found != containers.end()) {
        const CUnitValue& height = found->second->height;
        if (!height.IsUnset() && !IsNoneMinMaxValue(&height))
            entry_->cs += L"height:" + height.ToCssText(-static_cast<int>(margin.pixel)) + L"!important;";
    }
    entry_->cs += L"}\r\n";
}
