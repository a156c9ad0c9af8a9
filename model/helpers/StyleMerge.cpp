/*
 * Lays a child's font or background over its parent's. Each field has its own mark for unset, and
 * ChildOr or an unset test takes the parent's value when the child carries that mark. Both font
 * functions go through MergeFields, so for two given records they differ only in how they can
 * treat the decorations.
 */
#include "model/helpers/StyleMerge.h"

#include <algorithm>

#include "model/helpers/StyleCopy.h"

namespace {

// Tests for equality only, so a single value means unset. With -1 as the mark, a child size of 14
// over 12 gives 14, a child size of -1 gives 12, and 0 counts as set.
int ChildOr(int child, int parent, int unsetValue)
{
    return child == unsetValue ? parent : child;
}

void MergeFields(const CFontStyle& parent, const CFontStyle& child, CFontStyle& out)
{
    out.family = child.family.empty() ? parent.family : child.family;
    out.size = ChildOr(child.size, parent.size, -1);
    out.weight = ChildOr(child.weight, parent.weight, FontWeight::Unset);
    out.italic = ChildOr(child.italic, parent.italic, -1);
    out.underline = ChildOr(child.underline, parent.underline, -1);
    out.lineThrough = ChildOr(child.lineThrough, parent.lineThrough, -1);
    out.color = child.color.IsSet() ? child.color : parent.color;
    // Opacity has no unset mark: a child's 50 under a parent's 80 gives 50, and a child's 90 gives
    // 80.
    out.opacity = std::min(child.opacity, parent.opacity);
    out.alignment = ChildOr(child.alignment, parent.alignment, TextAlign::None);
    out.lineHeight = child.lineHeight.IsUnset() ? parent.lineHeight : child.lineHeight;
}

// A keyword or a length alone makes the position set. The merge then takes both from the child,
// never one from each record.
bool IsPositionUnset(const CBackgroundPosition& position)
{
    return position.keyword == PositionKey::None && position.length.IsUnset();
}

}

CFontStyle MergeFontStyle(const CFontStyle& parent, const CFontStyle* child)
{
    if (!child)
        return parent;
    CFontStyle merged;
    MergeFields(parent, *child, merged);
    return merged;
}

void MergeFontStyleInto(const CFontStyle* parent, const CFontStyle* child, CFontStyle& out,
    bool decorationsNotInherited)
{
    // Without a parent even a given child is ignored, and `out` keeps its contents.
    if (!parent)
        return;
    if (!child) {
        out = *parent;
        if (decorationsNotInherited) {
            out.underline = -1;
            out.lineThrough = -1;
        }
        return;
    }
    MergeFields(*parent, *child, out);
    if (decorationsNotInherited) {
        // Takes back the inheritance MergeFields has just applied. `out` must not be the child's
        // own record here, since its decorations would already be overwritten.
        out.underline = child->underline;
        out.lineThrough = child->lineThrough;
    }
}

std::unique_ptr<CStyleTable> MergeStyleTable(const CStyleTable* parent, const CStyleTable* child)
{
    if (!parent && !child)
        return nullptr;
    auto merged = std::make_unique<CStyleTable>();
    // A single record is copied with its border, radius, transform and shadow, which the merge of
    // two records below leaves out.
    if (!parent || !child) {
        CopyStyleTable(merged.get(), parent ? parent : child);
        return merged;
    }
    merged->backgroundColor = child->backgroundColor.IsSet() ? child->backgroundColor : parent->backgroundColor;
    merged->backgroundImage = child->backgroundImage.empty() ? parent->backgroundImage : child->backgroundImage;
    merged->backgroundAttachment =
        child->backgroundAttachment.empty() ? parent->backgroundAttachment : child->backgroundAttachment;
    merged->backgroundImageId =
        child->backgroundImageId.empty() ? parent->backgroundImageId : child->backgroundImageId;
    merged->backgroundRepeat = ChildOr(child->backgroundRepeat, parent->backgroundRepeat, 0);
    merged->positionXWord = ChildOr(child->positionXWord, parent->positionXWord, 0);
    merged->positionYWord = ChildOr(child->positionYWord, parent->positionYWord, 0);
    // X and Y are judged apart, so the child's X can stand beside the parent's Y; the sizes follow
    // the same rule.
    merged->backgroundPositionX =
        IsPositionUnset(child->backgroundPositionX) ? parent->backgroundPositionX : child->backgroundPositionX;
    merged->backgroundPositionY =
        IsPositionUnset(child->backgroundPositionY) ? parent->backgroundPositionY : child->backgroundPositionY;
    merged->backgroundSizeX = child->backgroundSizeX.IsUnset() ? parent->backgroundSizeX : child->backgroundSizeX;
    merged->backgroundSizeY = child->backgroundSizeY.IsUnset() ? parent->backgroundSizeY : child->backgroundSizeY;
    return merged;
}
