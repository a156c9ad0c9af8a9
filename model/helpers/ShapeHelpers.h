#pragma once
// Shapes built from a style record for GDI+-shaped paths.
#include "model/CStyleTable.h"
#include "platform/gfx/GraphicsPath.h"

// True when the record has a border-radius part: its boxes are drawn rounded.
bool HasBorderRadius(const CStyleTable* style);

// Adds the rounded rectangle of the box with the record's corner radii
// (percent radii against the reference size, all radii times scale) as one
// closed figure of 90-degree arcs starting at 180, 270, 0 and 90 degrees. A
// corner whose radius is not positive is a sharp corner. A record without a
// radius adds the plain rectangle.
void AddRoundRectPath(const CStyleTable* style, gfx::GraphicsPath& path, float x, float y, float width, float height,
                      float referenceWidth, float referenceHeight, float scale);
