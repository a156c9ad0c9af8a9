/*
 * Walks a box or one border side clockwise and hands its lines and corner arcs to the subclass,
 * which collects them in current_. Each build first asks the style record for an outline of the
 * same kind and scale and replays it if there is one. Otherwise the steps are recorded, moved into
 * the record and replayed from there. SetOffsets must come before a build, because outlines are
 * stored relative to the offsets. closed_ must also be set before the cache is asked, since a hit
 * replays at once.
 */
#include "canvas/draw/CBorderRadiusDraw.h"

#include "canvas/draw/CBorderOutlineCache.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/StyleCopy.h"

#include <algorithm>

namespace {

enum CornerIndex { kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3 };

// Gives null both for an empty slot and for a cache of another type, so callers need only one
// test.
CBorderOutlineCache* AsOutlineCache(CStyleDrawCache* cache)
{
    return dynamic_cast<CBorderOutlineCache*>(cache);
}

bool IsDrawnSide(const CBorderSide& side)
{
    return !side.IsNone();
}

// Looks at intPart alone: a side whose intPart is 0 leaves the whole corner arc to its neighbour.
bool HasWidth(const CBorderSide& side)
{
    return side.width.intPart > 0;
}

struct Box {
    float x, y, width, height;
};

}

void CBorderRadiusDraw::SetOffsets(float x, float y)
{
    offsetX_ = x;
    offsetY_ = y;
}

CBorderRadiusDraw::Corners CBorderRadiusDraw::ComputeCorners(float width, float height) const
{
    Corners corners{};
    // Without radii all four corners stay sharp, and BuildSide then yields plain straight lines.
    const std::array<float, 8>* radii = ResolveCornerRadii(style_, width, height, scale_);
    if (!radii)
        return corners;
    const CRadiusStyle& radius = *style_->radius;
    // This order must match CornerIndex and the pairs in radii: bottom-right is index 2 and reads
    // entries 4 and 5.
    const CUnitValue* lengths[] = {&radius.topLeft, &radius.topRight, &radius.bottomRight, &radius.bottomLeft};
    for (size_t i = 0; i < 4; ++i) {
        // Whether a corner is round depends on the style's own length, not on the resolved radius.
        corners[i].rounded = lengths[i]->intPart >= 1;
        corners[i].rx = (*radii)[i * 2];
        corners[i].ry = (*radii)[i * 2 + 1];
    }
    return corners;
}

void CBorderRadiusDraw::DropForeignCaches()
{
    for (CStyleDrawCache* cache : {style_->boxCache.get(), style_->sideCache.get()}) {
        const CBorderOutlineCache* outlines = AsOutlineCache(cache);
        if (cache && (!outlines || !outlines->Matches(Kind(), scale_))) {
            FreeBorderCache(style_);
            // Leave at once: the loop's list holds raw pointers taken before the caches were
            // freed.
            return;
        }
    }
}

bool CBorderRadiusDraw::UseCachedSide(int side)
{
    const CBorderOutlineCache* cache = AsOutlineCache(style_->sideCache.get());
    if (cache && cache->Matches(Kind(), scale_)) {
        auto found = cache->sides.find(side);
        if (found != cache->sides.end()) {
            Replay(found->second);
            return true;
        }
    }
    // A cache that matches but lacks this side survives, so the sides can be added to it one after
    // another.
    DropForeignCaches();
    current_ = {};
    return false;
}

bool CBorderRadiusDraw::UseCachedBox()
{
    const CBorderOutlineCache* cache = AsOutlineCache(style_->boxCache.get());
    if (cache && cache->Matches(Kind(), scale_)) {
        Replay(cache->box);
        return true;
    }
    DropForeignCaches();
    current_ = {};
    return false;
}

void CBorderRadiusDraw::StoreSide(int side)
{
    CBorderOutlineCache* cache = AsOutlineCache(style_->sideCache.get());
    // An existing cache is taken to match, which holds only because UseCachedSide has just dropped
    // a foreign one. Call it before recording a side.
    if (!cache) {
        auto made = std::make_unique<CBorderOutlineCache>(Kind(), scale_);
        cache = made.get();
        style_->sideCache = std::move(made);
    }
    CBorderOutline& stored = cache->sides[side];
    stored = std::move(current_);
    current_ = {};
    Replay(stored);
}

void CBorderRadiusDraw::StoreBox()
{
    // Clears the old caches before the new one is put in the record; the outline itself is still
    // in current_ and is not touched.
    FreeBorderCache(style_);
    auto cache = std::make_unique<CBorderOutlineCache>(Kind(), scale_);
    cache->box = std::move(current_);
    current_ = {};
    style_->boxCache = std::move(cache);
    Replay(AsOutlineCache(style_->boxCache.get())->box);
}

void CBorderRadiusDraw::BuildBox(float x, float y, float width, float height)
{
    closed_ = true;
    // A box of no size is treated as one pixel, so the outline never collapses or turns inside
    // out.
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    // The cache check comes first: it may free the record's radii, which
    // are then computed afresh at this scale.
    if (UseCachedBox() || !style_->radius)
        return;
    const Corners k = ComputeCorners(width, height);
    const float right = x + width;
    const float bottom = y + height;
    // (cx, cy) is where the outline has got to; each corner compares it with its arc's start to
    // see whether a joining line is needed.
    float cx = x;
    float cy = y;

    const Corner& tl = k[kTopLeft];
    if (tl.rounded) {
        MoveToArcStart(x, y, 2 * tl.rx, 2 * tl.ry, 180, 90);
        AddArc(x, y, 2 * tl.rx, 2 * tl.ry, 180, 180, 90, false);
        cx = x + tl.rx;
    }

    const Corner& tr = k[kTopRight];
    if (tr.rounded) {
        Box b{right - 2 * tr.rx, y, 2 * tr.rx, 2 * tr.ry};
        // With width 100 and both top radii 50, the first arc ends at 50 where this one starts, so
        // no join is made. With radii of 20 the join runs from 20 to 80.
        if (b.x + tr.rx != cx || b.y != cy)
            MoveToArcStart(b.x, b.y, b.width, b.height, 270, 90);
        AddArc(b.x, b.y, b.width, b.height, 270, 270, 90, false);
        cx = right;
        cy = y + tr.ry;
    } else {
        LineTo(cx, cy, right, y);
        cx = right;
        cy = y;
    }

    const Corner& br = k[kBottomRight];
    if (br.rounded) {
        Box b{right - 2 * br.rx, bottom - 2 * br.ry, 2 * br.rx, 2 * br.ry};
        if (right != cx || b.y + br.ry != cy)
            MoveToArcStart(b.x, b.y, b.width, b.height, 0, 90);
        AddArc(b.x, b.y, b.width, b.height, 0, 0, 90, false);
        cx = right - br.rx;
        cy = bottom;
    } else {
        LineTo(cx, cy, right, bottom);
        cx = right;
        cy = bottom;
    }

    const Corner& bl = k[kBottomLeft];
    if (bl.rounded) {
        Box b{x, bottom - 2 * bl.ry, 2 * bl.rx, 2 * bl.ry};
        if (x + bl.rx != cx || bottom != cy)
            MoveToArcStart(b.x, b.y, b.width, b.height, 90, 90);
        AddArc(b.x, b.y, b.width, b.height, 90, 90, 90, false);
        cx = x;
        cy = bottom - bl.ry;
    } else {
        LineTo(cx, cy, x, bottom);
        cx = x;
        cy = bottom;
    }

    // A sharp top-left corner recorded nothing at the start, so the outline has to return to it
    // here. A rounded one began with its own arc.
    if (!tl.rounded)
        LineTo(cx, cy, x, y);
    StoreBox();
}

void CBorderRadiusDraw::BuildSide(int side, float x, float y, float width, float height)
{
    closed_ = false;
    if (UseCachedSide(side))
        return;
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    const Corners k = ComputeCorners(width, height);
    const CBorderStyle& border = style_->border;
    const float right = x + width;
    const float bottom = y + height;
    // Each box encloses the full ellipse of its corner, hence twice the radii, and is indexed by
    // CornerIndex.
    const Box boxes[4] = {
        {x, y, 2 * k[kTopLeft].rx, 2 * k[kTopLeft].ry},
        {right - 2 * k[kTopRight].rx, y, 2 * k[kTopRight].rx, 2 * k[kTopRight].ry},
        {right - 2 * k[kBottomRight].rx, bottom - 2 * k[kBottomRight].ry, 2 * k[kBottomRight].rx, 2 * k[kBottomRight].ry},
        {x, bottom - 2 * k[kBottomLeft].ry, 2 * k[kBottomLeft].rx, 2 * k[kBottomLeft].ry},
    };

    // The side runs clockwise from its first corner to its second; a corner
    // gives the side half its arc when the neighbouring side is drawn too.
    struct Plan {
        int first, second;
        float angle1, angle2;
        bool neighbour1, neighbour2;
        float startX, startY, meet1X, meet1Y, meet2X, meet2Y, endX, endY;
    };
    // meet1 is where the first arc hands over to the straight part, meet2 where the second arc
    // begins. For the top side of a 100-wide box at 0 with radii of 10, x runs 0, 10, 90, 100.
    Plan p{};
    switch (side) {
    case kLeft:
        p = {kBottomLeft, kTopLeft, 90, 180, IsDrawnSide(border.bottom), IsDrawnSide(border.top),
             x, bottom, x, bottom - k[kBottomLeft].ry, x, y + k[kTopLeft].ry, x, y};
        break;
    case kTop:
        p = {kTopLeft, kTopRight, 180, 270, IsDrawnSide(border.left), HasWidth(border.right),
             x, y, x + k[kTopLeft].rx, y, right - k[kTopRight].rx, y, right, y};
        break;
    case kRight:
        p = {kTopRight, kBottomRight, 270, 0, HasWidth(border.top), HasWidth(border.bottom),
             right, y, right, y + k[kTopRight].ry, right, bottom - k[kBottomRight].ry, right, bottom};
        break;
    case kBottom:
        p = {kBottomRight, kBottomLeft, 0, 90, HasWidth(border.right), HasWidth(border.left),
             right, bottom, right - k[kBottomRight].rx, bottom, x + k[kBottomLeft].rx, bottom, x, bottom};
        break;
    default:
        // Leaves before StoreSide, so an unknown code, or a sum such as kLeft + kTop, caches
        // nothing.
        return;
    }

    float cx = p.startX;
    float cy = p.startY;
    if (k[p.first].rounded) {
        const Box& b = boxes[p.first];
        const float split = p.neighbour1 ? 45.0f : 0.0f;
        MoveToArcStart(b.x, b.y, b.width, b.height, p.angle1, 90 - split);
        // With a neighbour the side takes the later half of the arc: for the top side, 45 degrees
        // from 225 instead of 90 from 180. The undivided angle1 goes along so that the subclass
        // can still tell the quarter.
        AddArc(b.x, b.y, b.width, b.height, p.angle1, p.angle1 + split, 90 - split, false);
        cx = p.meet1X;
        cy = p.meet1Y;
    } else {
        StartAt(cx, cy);
    }
    if (k[p.second].rounded) {
        const Box& b = boxes[p.second];
        const float split = p.neighbour2 ? 45.0f : 0.0f;
        LineBetween(cx, cy, p.meet2X, p.meet2Y);
        // Here the side takes the earlier half, so the end of the arc moves instead of its start;
        // the last argument says so.
        AddArc(b.x, b.y, b.width, b.height, p.angle2, p.angle2, 90 - split, true);
    } else {
        LineTo(cx, cy, p.endX, p.endY);
    }
    StoreSide(side);
}
