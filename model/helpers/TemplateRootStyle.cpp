/*
 * Completes one element's font and style from another's, in place. MergeRootStyle decides for each
 * record: an existing one is filled where it is unset, a missing one is set as a full copy through
 * the model's setter. What the target sets wins, except for the opacity and for a background whose
 * image path differs.
 */
#include "model/helpers/TemplateRootStyle.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TextHelpers.h"

namespace {

// A part is taken whole or not at all: a target that has a shadow keeps it, and its single fields
// are not filled.
template <class Part>
void CopyPartIfMissing(std::unique_ptr<Part>& target, const std::unique_ptr<Part>& source,
                       void (*copy)(Part*, const Part*))
{
    if (target || !source)
        return;
    target = std::make_unique<Part>();
    copy(target.get(), source.get());
}

}

void MergeRootStyle(CElemeBaseAttrModel& target, const CElemeBaseAttrModel& source)
{
    if (source.font) {
        if (target.font)
            FillUnsetFontFields(*target.font, *source.font);
        else
            target.SetFont(std::make_unique<CFontStyle>(*source.font));
    }
    if (source.style) {
        if (target.style) {
            FillUnsetStyleParts(*target.style, *source.style);
        } else {
            auto copy = std::make_unique<CStyleTable>();
            CopyStyleTable(copy.get(), source.style.get());
            target.SetStyleTable(std::move(copy));
        }
    }
}

void FillUnsetFontFields(CFontStyle& target, const CFontStyle& source)
{
    // These four share -1 as their unset mark, whereas a size is unset at any negative value and
    // an alignment at 0.
    for (auto field : {&CFontStyle::weight, &CFontStyle::italic, &CFontStyle::underline, &CFontStyle::lineThrough}) {
        if (target.*field == -1)
            target.*field = source.*field;
    }
    if (!target.color.IsSet())
        target.color = source.color;
    if (target.family.empty())
        target.family = source.family;
    if (target.size < 0)
        target.size = source.size;
    if (target.lineHeight.IsUnset())
        target.lineHeight = source.lineHeight;
    if (target.alignment == 0)
        target.alignment = source.alignment;
    // Compared as unsigned, so a negative opacity counts as very large and loses: -1 against 80
    // gives 80.
    target.opacity = static_cast<std::int32_t>(
        std::min(static_cast<std::uint32_t>(target.opacity), static_cast<std::uint32_t>(source.opacity)));
}

void FillUnsetStyleParts(CStyleTable& target, const CStyleTable& source)
{
    if (IsBorderUnset(&target.border))
        CopyBorderStyle(&target.border, &source.border);
    if (!target.backgroundColor.IsSet())
        target.backgroundColor = source.backgroundColor;
    // When the paths differ, this also overwrites the colour settled just above. Paths that differ
    // only in A-Z case or outer white space count as equal and keep the target's background.
    if (!IsSameTextNoCase(target.backgroundImage, source.backgroundImage))
        CopyBackground(&target, &source);
    CopyPartIfMissing(target.radius, source.radius, &CopyRadiusStyle);
    CopyPartIfMissing(target.transform, source.transform, &CopyTransformStyle);
    CopyPartIfMissing(target.shadow, source.shadow, &CopyShadowStyle);
}
