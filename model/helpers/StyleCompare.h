#pragma once
// Comparisons (true means equal) and empty tests of style records. A null
// record counts as an empty one; the records are never changed.
#include "model/CBorderStyle.h"
#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"

struct CEventStyle;

bool IsSameFontStyle(const CFontStyle* a, const CFontStyle* b);
bool IsSameBackground(const CStyleTable* a, const CStyleTable* b);
// The background without its colour; texts compared trimmed and lower-cased.
bool IsSameBackgroundFields(const CStyleTable* a, const CStyleTable* b);
bool IsSameBorder(const CBorderStyle* a, const CBorderStyle* b);
bool IsSameBoxSides(const CBoxSides* a, const CBoxSides* b);

// Size 12 counts as default; opacity is not looked at.
bool IsFontStyleDefault(const CFontStyle* font);
// Size 12 is set; the line height is not looked at.
bool IsFontStyleUnset(const CFontStyle* font);
bool IsBackgroundUnset(const CStyleTable* style);
// Every part of the record: kind word, origin, time, angle and the
// translate, scale and skew parts (absent on both sides, or equal).
bool IsSameTransform(const CTransformStyle* a, const CTransformStyle* b);
// Kind, the four lengths and the colour.
bool IsSameShadow(const CShadowStyle* a, const CShadowStyle* b);

bool IsBoxSidesUnset(const CBoxSides* sides);
bool IsBorderUnset(const CBorderStyle* border);
bool IsShadowUnset(const CShadowStyle* shadow);
bool IsRadiusUnset(const CRadiusStyle* radius);
bool IsTransformUnset(const CTransformStyle* transform);
bool IsBackgroundBorderUnset(const CStyleTable* style);
// True for a null state or one that sets nothing; the id is not looked at.
bool IsEventStyleEmpty(const CEventStyle* state);
