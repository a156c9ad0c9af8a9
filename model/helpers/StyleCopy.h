#pragma once
// Deep copies of style records and element attributes. Each copy takes
// (target, source) and does nothing when either is null. Parts that the
// source has are copied into new parts owned by the target (replacing any
// the target had); parts the source lacks are left as the target has them.
#include <memory>

#include "model/CBorderStyle.h"
#include "model/CBoxSides.h"
#include "model/CFontStyle.h"
#include "model/CImageAttr.h"
#include "model/CIntPair.h"
#include "model/CRadiusStyle.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformStyle.h"
#include "model/CUnitValue.h"

class CElemeBaseAttrModel;
struct CEventStyle;
struct CPageData;

void CopyUnitValue(CUnitValue& target, const CUnitValue& source);
void CopyBoxSides(CBoxSides* target, const CBoxSides* source);
void CopyBorderStyle(CBorderStyle* target, const CBorderStyle* source);
void CopyRadiusStyle(CRadiusStyle* target, const CRadiusStyle* source);
void CopyShadowStyle(CShadowStyle* target, const CShadowStyle* source);
void CopyTransformStyle(CTransformStyle* target, const CTransformStyle* source);
// Image id, name, path, flag, type and extension; not the sizes and words.
void CopyImageAttr(CImageAttr* target, const CImageAttr* source);
void CopyFontStyle(CFontStyle* target, const CFontStyle* source);
// The background fields without the two position words.
void CopyBackground(CStyleTable* target, const CStyleTable* source);
// Background, position words, border, and new radius, transform and shadow;
// never the draw caches or the reserved word.
void CopyStyleTable(CStyleTable* target, const CStyleTable* source);
void CopyStateStyle(CEventStyle* target, const CEventStyle* source);
void CopyIntPair(CIntPair* target, const CIntPair* source);
// A new pair holding the source's words; null for a null source.
std::unique_ptr<CIntPair> CloneIntPair(const CIntPair* source);
void CopyPageData(CPageData* target, const CPageData* source);
// Everything that describes the element and nothing that ties it into a
// tree or a view; event states are copied whatever `withStates` says.
void CopyElementAttrs(CElemeBaseAttrModel* target, const CElemeBaseAttrModel* source, bool withStates);

// Frees the three draw caches of a style record; the canvas rebuilds them.
void FreeBorderCache(CStyleTable* style);
