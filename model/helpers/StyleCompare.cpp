/*
 * Compares style parts with each other and tells whether a part holds anything. For fonts,
 * backgrounds, borders and box sides, a missing record equals one that passes the matching default
 * or unset test; transforms and shadows must instead be both present or both missing. The test for
 * an empty event style is put together from the unset tests of its parts. Nothing here changes a
 * record.
 */
#include "model/helpers/StyleCompare.h"

#include "model/animation/CEventStyle.h"
#include "model/helpers/TextHelpers.h"

namespace {

bool IsSamePosition(const CBackgroundPosition& a, const CBackgroundPosition& b)
{
    return a.keyword == b.keyword && a.length.Equals(b.length);
}

// Either a keyword or a length is enough to make the position set.
bool IsPositionUnset(const CBackgroundPosition& position)
{
    return position.keyword == PositionKey::None && position.length.IsUnset();
}

bool AreSidesNone(const CBorderStyle& border)
{
    return border.top.IsNone() && border.right.IsNone() && border.bottom.IsNone() && border.left.IsNone();
}

}

bool IsSameFontStyle(const CFontStyle* a, const CFontStyle* b)
{
    // When both are missing, the null that is passed on counts as default, so they are the same.
    // With one missing, the other must be default: size 12 matches a missing font, although sizes
    // 12 and -1 differ between two present ones.
    if (!a || !b)
        return IsFontStyleDefault(a ? a : b);
    return a->family == b->family && a->size == b->size && a->weight == b->weight && a->italic == b->italic
        && a->underline == b->underline && a->lineThrough == b->lineThrough && a->opacity == b->opacity
        && a->alignment == b->alignment && a->color.Equals(b->color) && a->lineHeight.Equals(b->lineHeight);
}

// Adds the colour to the comparison that IsSameBackgroundFields makes for two present records.
bool IsSameBackground(const CStyleTable* a, const CStyleTable* b)
{
    if (!a || !b)
        return IsBackgroundUnset(a ? a : b);
    return a->backgroundColor.Equals(b->backgroundColor) && IsSameBackgroundFields(a, b);
}

bool IsSameBackgroundFields(const CStyleTable* a, const CStyleTable* b)
{
    if (!a || !b)
        return IsBackgroundUnset(a ? a : b);
    // Image ids and texts are compared without regard to letter case; the position words and the
    // repeat mode must match exactly.
    return LowerCaseAZ(a->backgroundImageId) == LowerCaseAZ(b->backgroundImageId)
        && IsSameTextNoCase(a->backgroundImage, b->backgroundImage)
        && IsSameTextNoCase(a->backgroundAttachment, b->backgroundAttachment)
        && IsSamePosition(a->backgroundPositionX, b->backgroundPositionX)
        && IsSamePosition(a->backgroundPositionY, b->backgroundPositionY)
        && a->positionXWord == b->positionXWord && a->positionYWord == b->positionYWord
        && a->backgroundRepeat == b->backgroundRepeat && a->backgroundSizeX.Equals(b->backgroundSizeX)
        && a->backgroundSizeY.Equals(b->backgroundSizeY);
}

bool IsSameBorder(const CBorderStyle* a, const CBorderStyle* b)
{
    // A missing border equals one whose four sides are all none, whatever its flags say.
    if (!a || !b)
        return IsBorderUnset(a ? a : b);
    if (a->defaultBorder != b->defaultBorder)
        return false;
    // When both borders use one setting for all sides, the top side speaks for the four, and
    // differences left in the other sides do not count. Different flags fall through to the last
    // test, which refuses them.
    if (a->allSides != 0 && a->allSides == b->allSides)
        return a->top.Equals(b->top);
    return a->allSides == b->allSides && a->top.Equals(b->top) && a->right.Equals(b->right)
        && a->bottom.Equals(b->bottom) && a->left.Equals(b->left);
}

bool IsSameBoxSides(const CBoxSides* a, const CBoxSides* b)
{
    if (!a || !b)
        return IsBoxSidesUnset(a ? a : b);
    return a->left.Equals(b->left) && a->top.Equals(b->top) && a->right.Equals(b->right)
        && a->bottom.Equals(b->bottom);
}

// Both size -1 and size 12 count as default, so a font that merely spells out size 12 still
// matches a missing one in IsSameFontStyle.
bool IsFontStyleDefault(const CFontStyle* font)
{
    if (!font)
        return true;
    return font->weight == FontWeight::Unset && !font->color.IsSet() && (font->size == -1 || font->size == 12)
        && font->family.empty() && font->alignment == TextAlign::None && font->lineHeight.IsUnset()
        && font->italic == -1 && font->underline == -1 && font->lineThrough == -1;
}

// Differs from the default test in what counts as set: size 12 does, and so does an opacity other
// than 100. A font holding nothing but opacity 50 is therefore not unset.
bool IsFontStyleUnset(const CFontStyle* font)
{
    if (!font)
        return true;
    return font->family.empty() && font->size == -1 && !font->color.IsSet() && font->weight == FontWeight::Unset
        && font->italic == -1 && font->underline == -1 && font->lineThrough == -1 && font->opacity == 100
        && font->alignment == TextAlign::None;
}

bool IsBackgroundUnset(const CStyleTable* style)
{
    if (!style)
        return true;
    // Image and attachment texts made of blanks count as empty. The image id and the position
    // words are not looked at here; IsBackgroundBorderUnset adds them.
    return !style->backgroundColor.IsSet() && TrimText(style->backgroundImage).empty()
        && TrimText(style->backgroundAttachment).empty() && style->backgroundRepeat == BackgroundRepeat::Unset
        && IsPositionUnset(style->backgroundPositionX) && IsPositionUnset(style->backgroundPositionY);
}

bool IsBoxSidesUnset(const CBoxSides* sides)
{
    if (!sides)
        return true;
    return sides->left.IsUnset() && sides->top.IsUnset() && sides->right.IsUnset() && sides->bottom.IsUnset();
}

bool IsBorderUnset(const CBorderStyle* border)
{
    // Judged by the four sides alone; the allSides and defaultBorder values play no part.
    return !border || AreSidesNone(*border);
}

bool IsShadowUnset(const CShadowStyle* shadow)
{
    if (!shadow)
        return true;
    // Offsets, blur and spread decide; a shadow that has just a colour or a kind still counts as
    // unset.
    return shadow->offsetX.IsUnset() && shadow->offsetY.IsUnset() && shadow->blur.IsUnset()
        && shadow->spread.IsUnset();
}

bool IsRadiusUnset(const CRadiusStyle* radius)
{
    if (!radius)
        return true;
    // With one radius for all corners, the bottom-left corner speaks for the four, so values in
    // the others are ignored.
    if (radius->allCorners != 0)
        return radius->bottomLeft.IsUnset();
    return radius->topLeft.IsUnset() && radius->topRight.IsUnset() && radius->bottomRight.IsUnset()
        && radius->bottomLeft.IsUnset();
}

// Judges by effect, not presence: a stored skew of 0, scale of 1 or rotation of 0 leaves the
// element as it is and counts as unset. Origin and transition time are not considered, since they
// move nothing by themselves.
bool IsTransformUnset(const CTransformStyle* transform)
{
    if (!transform)
        return true;
    const bool noSkew = !transform->skew || (transform->skew->x == 0.0f && transform->skew->y == 0.0f);
    const bool noScale = !transform->scale || (transform->scale->x == 1.0f && transform->scale->y == 1.0f);
    const bool noTranslate =
        !transform->translate || (transform->translate->x.IsUnset() && transform->translate->y.IsUnset());
    return noSkew && noScale && noTranslate && transform->rotate == 0.0f;
}

// Stricter than IsBackgroundUnset: an image id or a position word alone is enough to fail it, as
// is one visible border side.
bool IsBackgroundBorderUnset(const CStyleTable* style)
{
    if (!style)
        return true;
    return IsBackgroundUnset(style) && style->backgroundImageId.empty() && style->positionXWord == 0
        && style->positionYWord == 0 && IsBorderUnset(&style->border);
}

bool IsEventStyleEmpty(const CEventStyle* state)
{
    if (!state)
        return true;
    // One part with content makes the state non-empty. An animation counts by being present,
    // whatever it holds; width and height count by their unit, not their number; custom CSS counts
    // even when it is just blanks.
    return IsFontStyleUnset(state->font.get()) && IsBackgroundBorderUnset(state->styleTable.get()) &&
           !state->animation && IsBoxSidesUnset(state->padding.get()) && IsBoxSidesUnset(state->margin.get()) &&
           IsBoxSidesUnset(state->position.get()) && state->width.unit == UnitCode::Unset &&
           state->height.unit == UnitCode::Unset && state->customCss.empty();
}

namespace {

// Both absent, or both present and equal.
template <class Part, class Same>
bool IsSamePart(const std::unique_ptr<Part>& a, const std::unique_ptr<Part>& b, Same same)
{
    // Settles the null cases first, so `same` is called only with two present parts.
    if (!a || !b)
        return !a && !b;
    return same(*a, *b);
}

bool IsSameAxis(const CBackgroundPosition& a, const CBackgroundPosition& b)
{
    return a.keyword == b.keyword && a.length.Equals(b.length);
}

bool IsSamePair(const CFloatPair& a, const CFloatPair& b)
{
    return a.x == b.x && a.y == b.y;
}

}

// Compares what is stored, not the effect: a missing scale and a scale of 1 by 1 differ here,
// although IsTransformUnset accepts both.
bool IsSameTransform(const CTransformStyle* a, const CTransformStyle* b)
{
    if (!a || !b)
        return !a && !b;
    const auto sameTranslate = [](const CTranslateValue& p, const CTranslateValue& q) {
        return p.x.Equals(q.x) && p.y.Equals(q.y);
    };
    // Floats are compared exactly, so values that differ by rounding count as different.
    return a->version == b->version && IsSameAxis(a->origin.x, b->origin.x) && IsSameAxis(a->origin.y, b->origin.y)
        && a->transitionTime == b->transitionTime && a->rotate == b->rotate
        && IsSamePart(a->translate, b->translate, sameTranslate) && IsSamePart(a->scale, b->scale, IsSamePair)
        && IsSamePart(a->skew, b->skew, IsSamePair);
}

bool IsSameShadow(const CShadowStyle* a, const CShadowStyle* b)
{
    // A missing shadow does not equal a present one, even one that IsShadowUnset accepts.
    if (!a || !b)
        return !a && !b;
    return a->kind == b->kind && a->offsetX.Equals(b->offsetX) && a->offsetY.Equals(b->offsetY)
        && a->blur.Equals(b->blur) && a->spread.Equals(b->spread) && a->color.Equals(b->color);
}
