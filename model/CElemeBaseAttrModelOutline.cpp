// The transformed outline of an element: its transform resolved into a
// cache, the outline of its corners and the hit test against it.
#include "model/CElemeBaseAttrModel.h"

#include "model/CElementDraw.h"
#include "model/CElementRotation.h"
#include "model/CTransformCache.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/OutlineGeometry.h"
#include "model/helpers/StyleCopy.h"

void CElemeBaseAttrModel::UpdateTransformCache()
{
    CStyleTable* table = GetStyleTable(false);
    CTransformStyle* transform = table ? table->transform.get() : nullptr;
    // Dropped before the check for a transform, so an element that lost its transform keeps no old
    // outline.
    outline.reset();
    if (!transform)
        return;
    // Frees a cache this element owns before the pointer is overwritten at the end of the method;
    // otherwise it would leak.
    SetTransformCache(nullptr);
    ++transform->version;

    const float boxWidth = static_cast<float>(GetWidth());
    const float boxHeight = static_cast<float>(GetHeight());
    const float originX = ResolvePositionOffset(transform->origin.x, boxWidth);
    const float originY = ResolvePositionOffset(transform->origin.y, boxHeight);

    CElementRotation rotation(this);
    rotation.SetTransform(transform);
    // The box sits at 0, 0 because the outline holds displacements; MapOutlineToView adds the
    // position on screen later.
    rotation.SetBox(0.0f, 0.0f, boxWidth, boxHeight, originX, originY);
    outline = rotation.BuildOutline();
    // SetTransformCache compares this number with a cache's transform to decide whether the
    // outline may stay.
    outline->version = transform->version;

    auto* cache = new CTransformCache;
    // This marks the owner. SetTransformCache deletes a cache just when its element is this one; a
    // cache of another element is borrowed.
    cache->element = this;
    cache->left = static_cast<float>(GetLeft());
    cache->top = static_cast<float>(GetTop());
    cache->originX = originX;
    cache->originY = originY;
    CopyTransformStyle(&cache->transform, transform);
    transformCache = cache;
}

void CElemeBaseAttrModel::RefreshTransformCache()
{
    CStyleTable* table = GetStyleTable(false);
    CTransformStyle* transform = table ? table->transform.get() : nullptr;
    if (!transform) {
        outline.reset();
        return;
    }
    if (!transformCache)
        return;
    // Just position and version are renewed; the origin and the copied transform stay as
    // UpdateTransformCache left them.
    ++transform->version;
    transformCache->left = static_cast<float>(GetLeft());
    transformCache->top = static_cast<float>(GetTop());
}

void CElemeBaseAttrModel::SetTransformCache(CTransformCache* cache)
{
    // The method takes null or another element's cache. One already marked with this element is
    // ignored, which is why UpdateTransformCache assigns its new cache directly.
    if (cache && cache->element == this)
        return;
    if (transformCache && transformCache != cache && transformCache->element == this)
        delete transformCache;
    transformCache = cache;
    // The outline survives just when the new cache carries the same transform version; null drops
    // it.
    if (outline && !(cache && outline->version == cache->transform.version))
        outline.reset();
}

void CElemeBaseAttrModel::BuildOutlineFromCache()
{
    if (!transformCache || outline)
        return;
    CElementRotation rotation(this);
    rotation.SetTransform(&transformCache->transform);
    // The box is placed relative to the cache's element so that both turn about the same origin.
    // With the cache at left 100 and this element at 130, the box starts at 30.
    rotation.SetBox(static_cast<float>(GetLeft()) - transformCache->left,
        static_cast<float>(GetTop()) - transformCache->top, static_cast<float>(GetWidth()),
        static_cast<float>(GetHeight()), transformCache->originX, transformCache->originY);
    outline = rotation.BuildOutline();
}

void CElemeBaseAttrModel::MapOutlineToView(bool withBounds)
{
    if (!outline || !drawObject)
        return;
    const float zoom = drawObject->GetZoom();
    const float left = drawObject->GetScreenLeft();
    const float top = drawObject->GetScreenTop();
    const float right = drawObject->GetScreenRight();
    const float bottom = drawObject->GetScreenBottom();
    const CFloatPair edges[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        // Displacements are unzoomed while the edges are already on screen, so just the first are
        // scaled: displacement 10 at zoom 2 from left 50 gives 70.
        outline->corner[i] = {outline->displacement[i].x * zoom + edges[i].x,
            outline->displacement[i].y * zoom + edges[i].y};
    }
    if (withBounds)
        SetOutlineBounds(*outline);
}

bool CElemeBaseAttrModel::HitTest(const CIntRect& rect, int pageX, int pageY, int windowX, int windowY)
{
    if (!drawObject)
        return false;
    // A transformed element is tested in window coordinates, as its outline is mapped to the
    // screen. Others use page coordinates with right and bottom excluded, so neighbours sharing an
    // edge are not both hit.
    if (transformCache) {
        if (drawObject->outlineMapped == 0) {
            BuildOutlineFromCache();
            MapOutlineToView(true);
        }
        return PointInOutline(outline.get(), static_cast<float>(windowX), static_cast<float>(windowY));
    }
    return pageX >= rect.left && pageX < rect.right && pageY >= rect.top && pageY < rect.bottom;
}
