#pragma once
#include <memory>

#include "model/CFontStyle.h"
#include "model/CStyleTable.h"

// The child's font over the parent's: every field the child leaves unset
// comes from the parent; the opacity is the smaller of the two. A null child
// gives a copy of the parent.
CFontStyle MergeFontStyle(const CFontStyle& parent, const CFontStyle* child);

// As MergeFontStyle into `out`; nothing without a parent. With
// `decorationsNotInherited` underline and line-through are the child's as
// they are (unset without a child).
void MergeFontStyleInto(const CFontStyle* parent, const CFontStyle* child, CFontStyle& out,
    bool decorationsNotInherited);

// A new style record with the child's background fields where it sets them
// and the parent's otherwise; border, radius, transform and shadow stay at
// their defaults. With only one record present, a copy of it; null for two
// nulls.
std::unique_ptr<CStyleTable> MergeStyleTable(const CStyleTable* parent, const CStyleTable* child);
