/*
 * Styles one element, with each change undoable. Most setters record the undo step first, then
 * change the element, refresh whatever was derived from the old value and mark the page. Margin
 * and position differ: the resizer makes the change and returns the finished action, which
 * PushEngineAction() records afterwards. Font and background are taken out of the element, edited
 * and put back through its own setters, whereas border, shadow, radius and transform are edited in
 * place in the table from StyleFor().
 */
#include "editors/style/CStyleModelHandle.h"

#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/CCanvasServices.h"
#include "editors/style/StyleRecordRule.h"
#include "model/CActionChangeDataValue.h"
#include "model/CBaseActions.h"
#include "model/CActionChangePositionRightBootom.h"
#include "model/CActionStyleFont.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElemeOutline.h"
#include "model/CElementResizer.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"

// ---- Getters ----

void CStyleModelHandle::GetTargetSize(int* width, int* height)
{
    *width = element_ ? element_->GetWidth() : 0;
    *height = element_ ? element_->GetHeight() : 0;
}

// Prefers the font held by the draw object, then the element's own record, then the page's font,
// so an element without a font of its own still reports the one it inherits.
const CFontStyle* CStyleModelHandle::GetFont()
{
    if (!element_)
        return CStyleHandle::GetFont();
    if (CElementDraw* draw = element_->GetDrawObject())
        return draw->GetFont();
    return element_->font ? element_->font.get() : CStyleHandle::GetFont();
}

const CStyleTable* CStyleModelHandle::GetStyleRecord()
{
    // Passing false keeps a read from creating a style record.
    return element_ ? element_->GetStyleTable(false) : nullptr;
}

const CBoxSides* CStyleModelHandle::GetPadding()
{
    return element_ ? element_->padding.get() : nullptr;
}

const CBoxSides* CStyleModelHandle::GetMargin()
{
    // Margins are stored in the element by value, so a bound element always yields a block here,
    // unlike padding and position, which may be null.
    return element_ ? &element_->margins : nullptr;
}

const CBoxSides* CStyleModelHandle::GetPosition()
{
    return element_ ? element_->position.get() : nullptr;
}

// A parent without a draw object is treated like no parent. The qualified base call matters: a
// plain GetFont() would return this element's own font instead of the page's.
const CFontStyle* CStyleModelHandle::GetParentFont()
{
    CElemeBaseAttrModel* parent = element_ ? element_->parent : nullptr;
    if (CElementDraw* draw = parent ? parent->GetDrawObject() : nullptr)
        return draw->GetFont();
    // A top-level element inherits the page's font.
    return CStyleHandle::GetFont();
}

std::wstring CStyleModelHandle::GetScript()
{
    return element_ ? element_->styleText : std::wstring();
}

// Without an element the answer is false, whereas the base class answers true.
bool CStyleModelHandle::IsPositioned()
{
    return element_ && element_->IsPositioned();
}

const CShadowStyle* CStyleModelHandle::GetShadow()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->shadow.get() : nullptr;
}

const CRadiusStyle* CStyleModelHandle::GetBorderRadius()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->radius.get() : nullptr;
}

const CTransformStyle* CStyleModelHandle::GetTransform()
{
    const CStyleTable* style = GetStyleRecord();
    return style ? style->transform.get() : nullptr;
}

// ---- Setters ----

CStyleTable* CStyleModelHandle::StyleFor(bool updateSets)
{
    // Relies on the caller having checked IsBound(), as element_ is used without a test.
    return element_->GetStyleTable(updateSets);
}

void CStyleModelHandle::SetFont(const CFontStyle* font)
{
    if (!IsBound())
        return;
    view_->GetHistory().AddStyleFont(element_, 1);
    int oldSize = 0;
    // Must be read while the element still has its font; after it is taken out below, the old
    // family and size could no longer be compared.
    const std::wstring oldName = GetFontNameSize(&oldSize);
    // Taken out and put back, so that the draw object points at the result.
    std::unique_ptr<CFontStyle> own = element_->SetFont(nullptr);
    CreateCopyDrop(own, font, IsFontStyleUnset(font),
                   [](CFontStyle& target, const CFontStyle& update) { CopyFontStyle(&target, &update); });
    // If the update was all unset, own may be empty here, and the element then goes back to
    // inheriting. ApplyFontChange() has to come after this, since it reads the element's new font.
    element_->SetFont(std::move(own));
    ApplyFontChange(oldName, oldSize);
}

void CStyleModelHandle::ApplyFontChange(const std::wstring& oldName, int oldSize)
{
    if (!IsBound())
        return;
    const CFontStyle* own = element_->font.get();
    // Compares the element's own new font with the old effective one. An element left without its
    // own font counts as changed; if the size goes from 12 to 14 the text is laid out again, and
    // if family and size both match it is not.
    const bool textChanged = !(own && own->size == oldSize && own->family == oldName);
    view_->RefreshElement(textChanged, element_, true);
    if (CWorkView* canvas = GetWorkView())
        canvas->UpdateWindow();
    // Sent last, after the element has been refreshed and the window updated.
    CanvasServices().Notify<kNotifyFontChanged>(view_);
}

void CStyleModelHandle::SetStyleRecord(const CStyleTable* style, std::unique_ptr<gfx::Bitmap>* loaded)
{
    // Both checks come before the undo step, so a refused picture leaves no empty entry in the
    // history.
    if (!IsBound() || IsBadPicture(loaded))
        return;
    view_->GetHistory().AddBackground(element_);
    // The record is out of the element while it is edited, so own must be handed back below on
    // every path; the rule may have made it, kept it or emptied it.
    std::unique_ptr<CStyleTable> own = element_->SetStyleTable(nullptr);
    ApplyBackgroundRule(own, style, [&](CStyleTable& target, const CStyleTable& update) {
        CopyBackgroundAndImage(target, update, loaded);
    });
    element_->SetStyleTable(std::move(own));
    view_->SetModified(true);
}

void CStyleModelHandle::SetBorder(const CBorderStyle* border)
{
    if (!IsBound() || !border)
        return;
    view_->GetHistory().AddBorder(element_);
    // A border that keeps its default flag is the default (unset) border.
    const bool unset = border->defaultBorder != 0;
    CStyleTable* style = StyleFor(!unset);
    // A copy of the old border, because the layout below needs it after the record has been
    // overwritten. Without a record the default border stands in; that happens when an unset
    // border meets an element with no style, and then old and new are the same.
    const CBorderStyle old = style ? style->border : CBorderStyle();
    if (style) {
        style->border = unset ? CBorderStyle() : *border;
        FreeBorderCache(style);
    }
    // Runs after the new border is stored, so the layout can work from the old border passed in
    // and the new one in the element.
    CElemeLayoutCalc(view_).ApplyBoxDelta(&old, *element_);
    view_->SetModified(true);
}

void CStyleModelHandle::SetPadding(const CBoxSides* padding)
{
    if (!IsBound() || !padding)
        return;
    view_->GetHistory().AddPadding(element_);
    // The layout has to see the new sides before the block may be dropped, so this order must
    // stay.
    CElemeLayoutCalc(view_).ApplyPadding(*element_, padding);
    // The layout takes the sides as a block; an all-unset one is no block.
    if (IsBoxSidesUnset(padding))
        element_->SetPadding(nullptr);
    view_->SetModified(true);
}

// The counterpart of recording up front: the change has already been made when the action arrives.
// A null action leaves both the history and the page's modified mark alone.
void CStyleModelHandle::PushEngineAction(std::unique_ptr<CBaseActions> action)
{
    // The engine refuses some changes before making any: nothing to record.
    if (!action)
        return;
    view_->GetHistory().PushRecorded(std::move(action));
    view_->SetModified(true);
}

void CStyleModelHandle::SetMargin(const CBoxSides* margin)
{
    if (!IsBound() || !margin)
        return;
    // The resizer both changes the element and builds the undo action, so no history call may
    // precede it or the change would be recorded twice.
    PushEngineAction(CElementResizer(element_, view_).SetMargins(*margin));
}

void CStyleModelHandle::SetPosition(const CBoxSides* position)
{
    if (!IsBound() || !position)
        return;
    PushEngineAction(CElementResizer(element_, view_).SetPosition(*position));
}

void CStyleModelHandle::SetScript(const std::wstring& text)
{
    if (!IsBound())
        return;
    // Recorded before the assignment, while the element still holds the old text.
    view_->GetHistory().AddChangeDataValue(element_, CActionChangeDataValue::Kind::StyleText);
    element_->styleText = text;
    // Marked like every other change, so closing the page asks to save it.
    view_->SetModified(true);
}

void CStyleModelHandle::SetShadow(const CShadowStyle* shadow)
{
    if (!IsBound())
        return;
    view_->GetHistory().AddShadow(element_);
    const bool unset = IsShadowUnset(shadow);
    if (CStyleTable* style = StyleFor(!unset)) {
        CreateCopyDrop(style->shadow, shadow, unset,
            [](CShadowStyle& target, const CShadowStyle& update) { CopyShadowStyle(&target, &update); }, true);
        CImageCache* cache = GetImageCache();
        // Rendered after the shadow has been copied, since the cache is given the element rather
        // than the shadow. Without a cache the holder becomes null, and the draw object below
        // receives the same holder so that the two agree.
        element_->shadowImageHolder = cache ? cache->RenderShadowImage(element_, !unset, true) : nullptr;
        if (CElementDraw* draw = element_->GetDrawObject())
            draw->SetShadowImage(element_->shadowImageHolder);
    }
    view_->SetModified(true);
}

void CStyleModelHandle::SetBorderRadius(const CRadiusStyle* radius)
{
    if (!IsBound())
        return;
    view_->GetHistory().AddBorderRadius(element_);
    const bool unset = IsRadiusUnset(radius);
    if (CStyleTable* style = StyleFor(!unset)) {
        CreateCopyDrop(style->radius, radius, unset,
            [](CRadiusStyle& target, const CRadiusStyle& update) { CopyRadiusStyle(&target, &update); }, true);
        // The cached border was made for the old corners, so it is dropped whenever the radius is
        // edited.
        FreeBorderCache(style);
    }
    // Outside the branch above, so the selection's focus images are refreshed even if the element
    // has no style record.
    view_->GetSelection().RefreshFocusImages();
    view_->SetModified(true);
}

void CStyleModelHandle::SetTransform(const CTransformStyle* transform)
{
    if (!IsBound())
        return;
    view_->GetHistory().AddDeform(element_);
    const bool unset = IsTransformUnset(transform);
    if (CStyleTable* style = StyleFor(!unset)) {
        CreateCopyDrop(style->transform, transform, unset,
            [](CTransformStyle& target, const CTransformStyle& update) { CopyTransformStyle(&target, &update); },
            true);
    }
    // Cache and outline both derive from the old transform. They are cleared first and the cache
    // rebuilt last, once the new transform is in the record; reversing the order would throw the
    // fresh cache away.
    element_->SetTransformCache(nullptr);
    element_->outline.reset();
    element_->UpdateTransformCache();
    view_->SetModified(true);
}
