#pragma once
#include "canvas/draw/CBorderOutline.h"
#include "model/CStyleDrawCache.h"

#include <map>

// An outline cache entry kept in a style record: the box outline, or the
// outlines of the border sides by side code, with the back-end kind and the
// scale they were recorded at.
class CBorderOutlineCache : public CStyleDrawCache {
public:
    static constexpr int kGdiplus = 0;
    static constexpr int kDirect2D = 1;

    CBorderOutlineCache(int kind, float scale) : kind(kind), scale(scale) {}
    bool Matches(int otherKind, float otherScale) const { return kind == otherKind && scale == otherScale; }

    int kind;
    float scale;
    CBorderOutline box;
    std::map<int, CBorderOutline> sides;
};
