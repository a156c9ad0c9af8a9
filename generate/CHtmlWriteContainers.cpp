#include "generate/CHtmlWrite.h"

#include "generate/ElementOutputFields.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/LayoutHelpers.h"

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
    // Only a margin the child's own rule leaves out is taken over: a child
    // that keeps it (shrunk to its content, as an inline block) stands where
    // the canvas shows it, and padding as well would place it twice as low.
    if (FirstChildMarginMode(first) != TopMarginHintMode::Carried)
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
            // The padding is inside the border-box height: the box keeps
            // the container's height.
            entry_->cs += L"height:" + height.ToCssText() + L"!important;";
    }
    entry_->cs += L"}\r\n";
}

void CHtmlWrite::WriteContainerPosition(const ContainerMap& containers, const std::wstring& selector,
                                        const std::wstring& cid, const CElemeBaseAttrModel& content)
{
    // Positioned content is placed inside the container it fills, which the
    // master (or template) wrote without knowing of it.
    if (!IsRelativeHolder(content))
        return;
    auto found = containers.find(cid);
    if (found != containers.end() && found->second->IsPositioned())
        return;
    entry_->cs += selector + L"{position:relative;}\r\n";
}
