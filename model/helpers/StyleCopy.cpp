/*
 * Copies style records, page data and element attributes from a source to a target. Records held
 * by value are assigned, while owned parts go through CopyPart, which builds a new part, fills it
 * and swaps it in. The larger copies call the smaller ones: an element or page copy reaches
 * CopyStyleTable, which in turn reaches the radius, transform and shadow copies. A part the source
 * lacks stays in the target, so copying into a used target gives a blend of both; start with a
 * fresh target to match the source's copied members.
 */
#include "model/helpers/StyleCopy.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CFlowScanMemo.h"
#include "model/CPageData.h"
#include "model/animation/CEventStyle.h"

namespace {

// A new part for the target filled from the source's part, or the target's
// own part kept when the source has none.
template <typename Part, typename CopyFn>
void CopyPart(std::unique_ptr<Part>& target, const std::unique_ptr<Part>& source, CopyFn copy)
{
    if (!source)
        return;
    // The new part is complete before it replaces the old one, so this works even when both
    // arguments are the same pointer. The move destroys the old part, and raw pointers taken from
    // it earlier must not be used afterwards.
    auto part = std::make_unique<Part>();
    copy(part.get(), source.get());
    target = std::move(part);
}

// Fits plain value records to the copy signature that CopyPart calls. Callers spell out both
// template arguments because a bare template name gives CopyPart no single function to deduce.
void AssignPart(auto* target, const auto* source)
{
    *target = *source;
}

}

void CopyUnitValue(CUnitValue& target, const CUnitValue& source)
{
    target = source;
}

// Assigns the whole record, so a member added to the struct is copied without a change here; the
// border, radius, shadow, font and int pair copies work the same way. The copies that list their
// fields need a new line for each new member.
void CopyBoxSides(CBoxSides* target, const CBoxSides* source)
{
    if (target && source)
        *target = *source;
}

void CopyBorderStyle(CBorderStyle* target, const CBorderStyle* source)
{
    if (target && source)
        *target = *source;
}

void CopyRadiusStyle(CRadiusStyle* target, const CRadiusStyle* source)
{
    if (target && source)
        *target = *source;
}

void CopyShadowStyle(CShadowStyle* target, const CShadowStyle* source)
{
    if (target && source)
        *target = *source;
}

void CopyTransformStyle(CTransformStyle* target, const CTransformStyle* source)
{
    if (!target || !source)
        return;
    // The record is copied member by member because translate, scale and skew are uniquely owned
    // and cannot be assigned from a const source.
    target->version = source->version;
    target->transitionTime = source->transitionTime;
    target->origin = source->origin;
    target->rotate = source->rotate;
    // Each part is decided by itself: a source with only a scale replaces the target's scale and
    // leaves its translate and skew alone.
    CopyPart(target->translate, source->translate, AssignPart<CTranslateValue, CTranslateValue>);
    CopyPart(target->scale, source->scale, AssignPart<CFloatPair, CFloatPair>);
    CopyPart(target->skew, source->skew, AssignPart<CFloatPair, CFloatPair>);
}

void CopyImageAttr(CImageAttr* target, const CImageAttr* source)
{
    if (!target || !source)
        return;
    // Members not listed here keep the target's values on a direct call. Through CopyPart the
    // target is a new record, so there they stay at their defaults.
    target->imageId = source->imageId;
    target->name = source->name;
    target->path = source->path;
    target->flag = source->flag;
    target->type = source->type;
    target->extension = source->extension;
}

void CopyFontStyle(CFontStyle* target, const CFontStyle* source)
{
    if (target && source)
        *target = *source;
}

// Overwrites all nine fields, even those the source leaves unset, so an empty source image also
// empties the target's. FillUnsetStyleParts uses this to take over a background as a whole.
void CopyBackground(CStyleTable* target, const CStyleTable* source)
{
    if (!target || !source)
        return;
    target->backgroundColor = source->backgroundColor;
    target->backgroundImage = source->backgroundImage;
    target->backgroundAttachment = source->backgroundAttachment;
    target->backgroundRepeat = source->backgroundRepeat;
    target->backgroundImageId = source->backgroundImageId;
    target->backgroundPositionX = source->backgroundPositionX;
    target->backgroundPositionY = source->backgroundPositionY;
    target->backgroundSizeX = source->backgroundSizeX;
    target->backgroundSizeY = source->backgroundSizeY;
}

// The target's draw caches are left as they are; for a record that already has some,
// FreeBorderCache is the way to drop them.
void CopyStyleTable(CStyleTable* target, const CStyleTable* source)
{
    if (!target || !source)
        return;
    // Background, position words and border are overwritten whatever they hold; the radius,
    // transform and shadow are replaced where the source has them.
    CopyBackground(target, source);
    target->positionXWord = source->positionXWord;
    target->positionYWord = source->positionYWord;
    target->border = source->border;
    CopyPart(target->radius, source->radius, CopyRadiusStyle);
    CopyPart(target->transform, source->transform, CopyTransformStyle);
    CopyPart(target->shadow, source->shadow, CopyShadowStyle);
}

void CopyStateStyle(CEventStyle* target, const CEventStyle* source)
{
    if (!target || !source)
        return;
    // Name, CSS text, width and height are overwritten even when the source's are empty; the six
    // parts below are not.
    target->eventName = source->eventName;
    target->customCss = source->customCss;
    target->width = source->width;
    target->height = source->height;
    CopyPart(target->font, source->font, CopyFontStyle);
    CopyPart(target->padding, source->padding, CopyBoxSides);
    CopyPart(target->margin, source->margin, CopyBoxSides);
    CopyPart(target->position, source->position, CopyBoxSides);
    // The table is built anew, so nothing of the target's old table survives, not even a radius or
    // shadow that the source's table lacks.
    CopyPart(target->styleTable, source->styleTable, CopyStyleTable);
    CopyPart(target->animation, source->animation, AssignPart<CAnimationData, CAnimationData>);
}

void CopyIntPair(CIntPair* target, const CIntPair* source)
{
    if (target && source)
        *target = *source;
}

std::unique_ptr<CIntPair> CloneIntPair(const CIntPair* source)
{
    return source ? std::make_unique<CIntPair>(*source) : nullptr;
}

void CopyPageData(CPageData* target, const CPageData* source)
{
    if (!target || !source)
        return;
    target->stylesheetText = source->stylesheetText;
    target->scriptText = source->scriptText;
    target->guid = source->guid;
    target->newPageMark = source->newPageMark;
    target->name = source->name;
    target->title = source->title;
    target->width = source->width;
    target->height = source->height;
    target->zoom = source->zoom;
    target->filePath = source->filePath;
    target->pageType = source->pageType;
    target->masterPagePath = source->masterPagePath;
    target->storedText = source->storedText;
    target->referencedFiles = source->referencedFiles;
    // A page keeps its own font or style when the source has none, although the plain members
    // above have been replaced by then.
    CopyPart(target->font, source->font, CopyFontStyle);
    CopyPart(target->style, source->style, CopyStyleTable);
}

namespace {

// The members from the float-left flag to text 4, in their order.
void CopyDescriptiveMembers(CElemeBaseAttrModel& target, const CElemeBaseAttrModel& source)
{
    // Nothing is tested here, as CopyElementAttrs has ruled out null and self-copy before it
    // calls. The list is kept by hand: a new plain member of the model is not copied until a line
    // is added for it.
    target.floatLeft = source.floatLeft;
    target.outerRect = source.outerRect;
    target.localRect = source.localRect;
    target.width = source.width;
    target.height = source.height;
    target.elementId = source.elementId;
    target.word1 = source.word1;
    target.parentId = source.parentId;
    target.layerName = source.layerName;
    target.kind = source.kind;
    target.className = source.className;
    target.otherClassName = source.otherClassName;
    target.htmlId = source.htmlId;
    target.word2 = source.word2;
    target.serialName = source.serialName;
    target.byte1 = source.byte1;
    target.centred = source.centred;
    target.arrangement = source.arrangement;
    target.word3 = source.word3;
    target.word4 = source.word4;
    target.layoutByte = source.layoutByte;
    target.text = source.text;
    target.visible = source.visible;
    target.locked = source.locked;
    target.drawn = source.drawn;
    target.prioritySelect = source.prioritySelect;
    target.masterContainer = source.masterContainer;
    target.word7 = source.word7;
    target.positionedChild = source.positionedChild;
    target.inputType = source.inputType;
    target.styleText = source.styleText;
    target.attributes = source.attributes;
    target.rowId = source.rowId;
    target.text2 = source.text2;
    target.offsetInParent = source.offsetInParent;
    target.resizable = source.resizable;
    target.rightOverflow = source.rightOverflow;
    target.leftOverflow = source.leftOverflow;
    target.length1 = source.length1;
    target.length2 = source.length2;
    target.length3 = source.length3;
    target.widthResizable = source.widthResizable;
    target.heightResizable = source.heightResizable;
    target.word9 = source.word9;
    target.tagComponents = source.tagComponents;
    target.dataTextTemplate = source.dataTextTemplate;
    target.imageDataTemplate = source.imageDataTemplate;
    target.nameIndexSkip = source.nameIndexSkip;
    target.componentInstance = source.componentInstance;
    target.divCount = source.divCount;
    target.word10 = source.word10;
    target.textPlaceholder = source.textPlaceholder;
    target.customTag = source.customTag;
    target.positioned = source.positioned;
    target.instanceKind = source.instanceKind;
    target.text4 = source.text4;
}

}

void CopyElementAttrs(CElemeBaseAttrModel* target, const CElemeBaseAttrModel* source, bool withStates)
{
    // The test for the same object keeps a self-copy from touching the scan memo and from
    // replacing the parts with copies of themselves.
    if (!target || !source || target == source)
        return;
    // The row id, the positioned flag and the layout byte change without a
    // row table access.
    CFlowScanMemo::Touch();
    CopyDescriptiveMembers(*target, *source);
    target->page = source->page;
    target->margins = source->margins;
    target->dataValues = source->dataValues;
    target->defaultBorder = source->defaultBorder;

    target->triggers = source->triggers;
    target->envMap = source->envMap;

    // The position and the image attributes are swapped in directly, while padding, style table
    // and font are handed to the model's setters. Where the source has no such part its setter is
    // not called, and the target keeps what it had.
    CopyPart(target->position, source->position, CopyBoxSides);
    if (source->padding) {
        auto padding = std::make_unique<CBoxSides>(*source->padding);
        target->SetPadding(std::move(padding));
    }
    if (const CStyleTable* style = source->GetStyleTable()) {
        // The copy is filled before it is handed over, so the setter receives a complete record.
        // Ownership passes with the move, and `copy` is empty afterwards.
        auto copy = std::make_unique<CStyleTable>();
        CopyStyleTable(copy.get(), style);
        target->SetStyleTable(std::move(copy));
    }
    if (const CFontStyle* font = source->GetFont())
        target->SetFont(std::make_unique<CFontStyle>(*font));
    CopyPart(target->imageAttr, source->imageAttr, CopyImageAttr);
}

// Drops cached data only; the border, radius and other style fields remain. Resetting an empty
// cache does nothing, so a second call has no further effect.
void FreeBorderCache(CStyleTable* style)
{
    if (!style)
        return;
    style->radiiCache.reset();
    style->boxCache.reset();
    style->sideCache.reset();
}
