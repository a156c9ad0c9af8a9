#pragma once
// A template instance takes the font and style of its template's root
// element wherever it sets none of its own.
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"

class CElemeBaseAttrModel;

// The source's font and style complete the target's; a target without one
// gets a copy, bound to its draw object as well.
void MergeRootStyle(CElemeBaseAttrModel& target, const CElemeBaseAttrModel& source);

// Fields the target leaves unset come from the source; the opacity is the
// smaller of the two.
void FillUnsetFontFields(CFontStyle& target, const CFontStyle& source);

// The border when the target's is unset, the background colour when unset,
// the whole background when the image paths differ, and the radius,
// transform and shadow parts the target lacks.
void FillUnsetStyleParts(CStyleTable& target, const CStyleTable& source);
