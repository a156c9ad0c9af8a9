/*
 * Paints one page by walking its element tree, parents before children, and making each element's
 * draw object the first time it is met. Page data, selection and view steer a frame: Paint turns
 * their flags into culling, font and extent settings, which the recursive DrawElements and
 * DrawElement then read. While one element is being changed, the rest can be frozen in a back-end
 * snapshot and only that live element drawn over it. RefreshPageStyle and RebuildFontTable prepare
 * state that painting only reads, so they must run again after page or project styles change.
 */
#include "canvas/CPageCanvas.h"

#include <algorithm>
#include <climits>

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageDivDraw.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageDrawImage.h"
#include "canvas/CPageInputDraw.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageTemplateDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformCache.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TemplateFields.h"
#include "store/CProjectModel.h"

CPageCanvas::CPageCanvas() = default;
CPageCanvas::~CPageCanvas() = default;

// Only the addresses are kept, and pageRect is also handed to the draw objects as their origin, so
// these objects must outlive their use here.
void CPageCanvas::SetContext(CPageData* pageData, const CIntRect* pageRect, CElementList* elements,
                             CPageSelection* selection)
{
    pageData_ = pageData;
    pageRect_ = pageRect;
    elements_ = elements;
    selection_ = selection;
}

void CPageCanvas::SetDraw(BaseDraw* draw)
{
    draw_ = draw;
    // The brush is built anew because it has to be prepared again for each back-end. Alpha 100 of
    // 255 leaves the content under the white veil visible.
    veilBrush_ = CDrawBrush(100, 255, 255, 255);
    if (draw_)
        draw_->PrepareBrush(&veilBrush_);
}

void CPageCanvas::SetScroll(int x, int y)
{
    scrollX_ = x;
    scrollY_ = y;
}

// ---- Draw objects ----

std::unique_ptr<CPageDraw> CPageCanvas::MakeDrawObject(std::int32_t kind, const CConfigColors* overlayOptions)
{
    // The kind picks the class: form controls share one, and a kind not listed is drawn as a plain
    // box. The kind is stored as well, so the shared classes can tell their elements apart.
    std::unique_ptr<CPageDraw> draw;
    switch (kind) {
    case ElemeKind::Image:
        draw = std::make_unique<CPageDrawImage>(overlayOptions);
        break;
    case ElemeKind::TextInput:
    case ElemeKind::Checkbox:
    case ElemeKind::Radio:
    case ElemeKind::TextArea:
    case ElemeKind::Button:
    case ElemeKind::Select:
        draw = std::make_unique<CPageInputDraw>(overlayOptions);
        break;
    case ElemeKind::Template:
        draw = std::make_unique<CPageTemplateDraw>(nullptr, overlayOptions);
        break;
    default:
        draw = std::make_unique<CPageDivDraw>(overlayOptions);
        break;
    }
    draw->kind = kind;
    return draw;
}

void CPageCanvas::CreateDrawObject(CElemeBaseAttrModel& element)
{
    // An existing draw object is never replaced, so repeated calls do no harm.
    if (element.GetDrawObject())
        return;
    std::unique_ptr<CPageDraw> draw = MakeDrawObject(element.kind, options_);
    CImageCache* cache = view_ ? view_->GetPictures() : nullptr;
    if (element.kind == ElemeKind::Image && element.imageAttr && view_) {
        // The element's own holder comes first, then the cache under the image id, and only then a
        // load. The result may still be null, and it is stored on both the element and the draw
        // object.
        std::shared_ptr<CD2DImageHolder> picture = element.imageHolder;
        if (!picture && cache)
            picture = cache->GetImage(element.imageAttr->imageId);
        if (!picture && cache)
            picture = cache->LoadElementImage(&element);
        element.imageHolder = picture;
        draw->SetImage(picture);
    }
    if (element.kind == ElemeKind::Template && view_)
        view_->RegisterTemplateInstance(&element);
    draw->SetDraw(draw_);
    // Shown from the start: an element made on the canvas (a tool, a
    // dropped component) is painted in the frame it is made in.
    draw->Show();
    const CIntRect& rect = element.outerRect;
    draw->SetBounds(rect.left, rect.top, rect.right, rect.bottom);
    draw->SetOrigin(pageRect_);
    draw->viewSize = viewSize_;
    draw->imageCache = cache;
    draw->pageView = view_;
    if (project_)
        draw->projectFolder = project_->folder;
    // Ownership passes to the element here, so the local pointer is null afterwards and later
    // steps go through GetDrawObject.
    element.SetDrawObject(std::move(draw));
    // The template is loaded once the draw object is attached to its element and has its bounds
    // and back-end.
    if (auto* instance = dynamic_cast<CPageTemplateDraw*>(element.GetDrawObject()))
        instance->LoadTemplate(TemplateNameOf(element), &element);
    const CStyleTable* style = element.GetStyleTable(false);
    if (style && style->shadow) {
        // A holder already on the element is reused; otherwise the cache is asked to render the
        // shadow when it has none.
        if (!element.shadowImageHolder && cache)
            element.shadowImageHolder = cache->GetShadowImage(&element, true);
        element.GetDrawObject()->SetShadowImage(element.shadowImageHolder);
    }
}

// Returns a draw object that is ready to paint. A new one takes text, input type and offset from
// the element; an existing one is only completed where its origin or back-end is missing.
CPageDraw* CPageCanvas::EnsureDrawObject(CElemeBaseAttrModel& element)
{
    CPageDraw* draw = CPageDraw::Of(element.GetDrawObject());
    if (!draw) {
        CreateDrawObject(element);
        draw = CPageDraw::Of(element.GetDrawObject());
        draw->selected = 0;
        draw->SetText(element.text);
        draw->inputType = element.inputType;
        draw->offsetX = element.offsetInParent.x;
        draw->offsetY = element.offsetInParent.y;
        if (pageData_)
            element.page = pageData_;
    } else if (!draw->origin) {
        draw->SetOrigin(pageRect_);
        draw->viewSize = viewSize_;
    }
    if (!draw->draw)
        draw->SetDraw(draw_);
    // Passed on at every call, because the element may have been given a different padding object
    // since the last frame.
    draw->SetPadding(element.padding.get());
    return draw;
}

// ---- Snapshot ----

void CPageCanvas::BeginSnapshot(const CElementList* list)
{
    // Has to run first, since dropping an old snapshot also clears the mode and the live element
    // set below.
    DropSnapshot();
    snapshotMode_ = 1;
    live_ = nullptr;
    // Only a single element without children can stay live. For any other list live_ is null, and
    // the snapshot then holds the whole page.
    if (list && list->size() == 1 && list->front()->children.empty())
        live_ = list->front();
}

void CPageCanvas::BeginSnapshotFor(CElemeBaseAttrModel* element)
{
    const CElementList one{element};
    BeginSnapshot(&one);
}

bool CPageCanvas::MayTakeSnapshot() const
{
    // True between BeginSnapshot and the frame that either takes the snapshot or gives up on it.
    return snapshotMode_ != 0 && !(draw_ && draw_->HasSnapshot());
}

void CPageCanvas::DropSnapshot()
{
    // A mode that is armed but has no picture yet is left alone; EndSnapshotMode clears that too.
    if (draw_ && draw_->HasSnapshot())
        EndSnapshotMode();
}

void CPageCanvas::EndSnapshotMode()
{
    if (draw_ && draw_->HasSnapshot())
        draw_->ReleaseSnapshot();
    snapshotMode_ = 0;
    live_ = nullptr;
    liveParentX_ = 0.0f;
    liveParentY_ = 0.0f;
}

// ---- The frame ----

bool CPageCanvas::IsFontPass() const
{
    // A content change makes the next frame work out the fonts again. Paint clears the flag at its
    // end, so the answer holds for the whole frame.
    return view_ && view_->contentChanged != 0;
}

bool CPageCanvas::HasMasterData() const
{
    return view_ && view_->GetDocument().GetMasterPageData() != nullptr;
}

void CPageCanvas::Paint(const CFontStyle* defaultFont)
{
    if (!draw_)
        return;
    // With a snapshot in place the tree is not walked at all: the stored picture is copied and
    // just the live element is drawn on top.
    if (draw_->HasSnapshot()) {
        draw_->DrawSnapshot(ViewWidth(), ViewHeight(), 0, 0);
        DrawLiveElement();
    } else {
        if (drawFrame_ != 0) {
            PaintPageFrame();
            PaintPageBackground();
        }
        elementCount_ = 0;
        // Off-screen elements are skipped only while nothing can move them.
        visibleOnly_ = !(IsFontPass() || exportMode_ != 0 || CanvasServices().IsBuildRunning()) &&
                       (!view_ || view_->IsLayoutIdle());
        // The veil follows the page's boxes: their extent is taken again
        // after an insert and after a layout pass moved or grew them.
        const bool extentMoved = view_ && (view_->dataChanged != 0 || view_->layoutRan != 0);
        // The extent is only needed for the veil, so without master page data the walk does not
        // collect it.
        trackExtent_ = extentMoved && HasMasterData();
        // Left and top start at INT_MAX and right and bottom at 0. PaintMasterVeil reads this
        // inverted state as no extent.
        if (extentMoved)
            extent_ = {INT_MAX, INT_MAX, 0, 0};
        // Cleared so that a live element not met in this walk cannot keep a pointer from an
        // earlier frame.
        liveParentTransform_ = nullptr;
        // The clip is ignored when the frame must be complete: for a snapshot, for an export and
        // for a font pass.
        clipActive_ = clipped_ && snapshotMode_ == 0 && exportMode_ == 0 && !IsFontPass();
        // A font pass visits every element for its font, but draws only
        // what the view shows unless some text may be measured again.
        fontPassCulls_ = IsFontPass() && viewSize_ && snapshotMode_ == 0 && exportMode_ == 0 &&
                         !CanvasServices().IsBuildRunning() && view_->IsLayoutIdle() &&
                         !view_->GetQueue().IsRemeasurePending();
        if (elements_) {
            DrawElements(*elements_, defaultFont, 0.0f, 0.0f, nullptr);
            // Painted after the elements so that it lies over them; the first element's draw
            // object supplies the zoom and the screen conversion.
            if (!elements_->empty())
                PaintMasterVeil(*elements_->front());
        }
        if (snapshotMode_ != 0) {
            // The walk has left out the live element, so the snapshot does not contain it. A page
            // at or below the threshold is cheap enough to repaint and gets no snapshot.
            if (elementCount_ > kSnapshotThreshold)
                draw_->TakeSnapshot(ViewWidth(), ViewHeight());
            DrawLiveElement();
            // Without a snapshot the mode ends, but only after DrawLiveElement, which draws
            // nothing once the mode is off.
            if (!draw_->HasSnapshot()) {
                snapshotMode_ = 0;
                live_ = nullptr;
            }
        }
    }
    if (view_) {
        // Cleared only now, because the walk above reads these flags through IsFontPass and the
        // extent test.
        view_->contentChanged = 0;
        view_->dataChanged = 0;
        view_->layoutRan = 0;
        // A message box inside the paint would run a modal loop there.
        if (CImageCache* cache = view_->GetPictures())
            cache->ReportFailures();
    }
}

void CPageCanvas::DrawElements(CElementList& list, const CFontStyle* parentFont, float parentX, float parentY,
                               CTransformCache* parentTransform)
{
    // Each element passes the same steps: position, font, zoom and scroll, extent, then the tests
    // that may skip it. The screen tests depend on the position, zoom and scroll set before them.
    for (CElemeBaseAttrModel* element : list) {
        CPageDraw* draw = EnsureDrawObject(*element);
        draw->UpdateOutlineFlag(element->defaultBorder);
        // Skipped elements count too, but the children of a hidden one are never reached. The sum
        // decides whether a snapshot is worth taking.
        ++elementCount_;
        // Offsets are relative to the parent. A parent at 100 with a child offset of 20 puts the
        // child at 120, and a grandchild with offset 5 at 125.
        draw->x = parentX + draw->offsetX;
        draw->y = parentY + draw->offsetY;
        CFontStyle font;
        // Outside a font pass the font stays empty, and the draw objects paint with the one stored
        // earlier.
        if (IsFontPass())
            MergeElementFont(*element, font, parentFont);
        draw->SetZoomPercent(pageData_ ? pageData_->zoom : 100);
        draw->SetScroll(scrollX_, scrollY_);
        // Comes before the skips, so hidden and off-screen elements still count towards the
        // extent.
        TrackExtent(*element);
        // The subtree is skipped along with the element.
        if (!element->IsDisplayed() || (visibleOnly_ && !IsOnScreen(*draw)))
            continue;
        if (snapshotMode_ != 0 && element == live_) {
            // DrawLiveElement runs outside this walk, so the parent's position and transform are
            // saved for it here.
            liveParentX_ = parentX;
            liveParentY_ = parentY;
            liveParentTransform_ = parentTransform;
            continue;
        }
        if ((clipActive_ && Misses(*element, *draw, parentTransform, paintClip_)) ||
            (fontPassCulls_ && Misses(*element, *draw, parentTransform, {0, 0, ViewWidth(), ViewHeight()}))) {
            // Only the element's own painting is skipped, as its children may still reach into the
            // area. Passing no transform loses nothing, because Misses is true only where neither
            // the parent nor the element has one.
            NarrowChildFont(*element, font);
            DrawElements(element->children, &font, draw->x, draw->y, nullptr);
            continue;
        }
        DrawElement(*element, *draw, font, parentTransform);
    }
}

// Only stores the rectangle, in window pixels; each frame decides in Paint whether it applies.
void CPageCanvas::SetPaintClip(const CIntRect& clip)
{
    paintClip_ = clip;
    clipped_ = true;
}

bool CPageCanvas::Misses(const CElemeBaseAttrModel& element, const CPageDraw& draw,
                         const CTransformCache* parentTransform, const CIntRect& area) const
{
    // Outlines and dashed frames reach a little beyond the box.
    constexpr float kSlack = 4.0f;
    float left = draw.GetScreenLeft() - kSlack;
    float top = draw.GetScreenTop() - kSlack;
    float right = draw.GetScreenRight() + kSlack;
    float bottom = draw.GetScreenBottom() + kSlack;
    const auto misses = [&] {
        return right < float(area.left) || bottom < float(area.top) || left > float(area.right) ||
               top > float(area.bottom);
    };
    // The plain box is tested first, so the style and selection are looked up only for boxes
    // outside the area.
    if (!misses())
        return false;
    const CStyleTable* style = element.GetStyleTable();
    // A transformed box may paint anywhere; the selected one has overlays.
    if (parentTransform || (style && style->transform) || (selection_ && selection_->Find(&element)))
        return false;
    if (!style || !style->shadow)
        return true;
    const CShadowStyle& shadow = *style->shadow;
    const float zoom = draw.GetZoom();
    // A shadow reaches out by blur plus spread and is then moved by its offset. With the right
    // edge at -20, blur 10, spread 5 and offset 10 at zoom 1, it ends at -20 + 15 + 10 = 5, so an
    // area starting at 0 is hit.
    const float reach = (std::max(shadow.blur.value, 0.0f) + std::max(shadow.spread.value, 0.0f)) * zoom;
    const float dx = shadow.offsetX.value * zoom;
    const float dy = shadow.offsetY.value * zoom;
    // The minimum and maximum keep the box itself inside the range when the offset moves the
    // shadow away from it.
    left = std::min(left, left - reach + dx);
    top = std::min(top, top - reach + dy);
    right = std::max(right, right + reach + dx);
    bottom = std::max(bottom, bottom + reach + dy);
    return misses();
}

void CPageCanvas::NarrowChildFont(const CElemeBaseAttrModel& element, CFontStyle& font)
{
    // A shrink-to-fit box does not hand its underline on.
    if (element.width.unit == UnitCode::Min) {
        // Both callers do this after the element is painted or skipped, so the change reaches the
        // children and not the element itself.
        font.underline = -1;
        font.lineThrough = -1;
    }
}

void CPageCanvas::DrawElement(CElemeBaseAttrModel& element, CPageDraw& draw, CFontStyle& font,
                              CTransformCache* parentTransform)
{
    // The transform must be in force before the element paints, and the result is handed on to the
    // children.
    CTransformCache* childTransform = ApplyElementTransform(element, parentTransform);
    const bool transformed = childTransform != nullptr;
    draw.Paint();
    if (IsFontPass() && view_) {
        // Runs after Paint so that the font keys are those just used, and before paintedFont is
        // overwritten, while the element still holds the previous values.
        view_->GetQueue().PostTextChangeIfFontChanged(&element, draw.fontKeySize, draw.fontKeyFace, draw.lineHeight);
        element.paintedFont = {draw.fontKeySize, draw.fontKeyFace, draw.lineHeight};
    }
    // Drawn before the children, which therefore cover the overlays where they overlap.
    PaintOverlays(element, draw);
    NarrowChildFont(element, font);
    DrawElements(element.children, &font, draw.x, draw.y, childTransform);
    // ApplyElementTransform sets no transform for an element that neither has nor inherits one, so
    // the scene is begun again before the next sibling is drawn.
    if (transformed)
        draw_->BeginScene();
}

void CPageCanvas::DrawLiveElement()
{
    if (snapshotMode_ == 0 || !live_)
        return;
    CPageDraw* draw = EnsureDrawObject(*live_);
    // The offset is read afresh while the parent's position is the saved one, so the element can
    // move although the tree is not walked.
    draw->x = liveParentX_ + draw->offsetX;
    draw->y = liveParentY_ + draw->offsetY;
    CFontStyle font;
    // No parent font is at hand here, so the font last given to the draw object serves instead.
    draw->CopyFontTo(font);
    DrawElement(*live_, *draw, font, liveParentTransform_);
}

void CPageCanvas::PaintOverlays(CElemeBaseAttrModel& element, CPageDraw& draw)
{
    // Overlays belong to selected elements only and disappear altogether during a resize.
    if (!selection_ || selection_->IsResizing() || !selection_->Find(&element))
        return;
    if (!element.children.empty()) {
        const CIntRect local = element.GetLocalRect(false);
        draw.PaintChildOverflow(local.left, local.top, local.right, local.bottom);
    }
    // While the selection is moved the margin and position overlays are left out, but the padding
    // stays.
    if (!selection_->IsMoving())
        draw.PaintBoxOverlays(element.margins, element.position.get(), element.IsPositioned());
    if (element.padding)
        draw.PaintPaddingOverlay(element.padding.get());
}

CTransformCache* CPageCanvas::ApplyElementTransform(CElemeBaseAttrModel& element, CTransformCache* parentTransform)
{
    CPageDraw* draw = CPageDraw::Of(element.GetDrawObject());
    CStyleTable* style = element.GetStyleTable(false);
    if (style && style->transform) {
        draw_->ApplyStyleTransform(draw->GetScreenLeft(), draw->GetScreenTop(), draw->GetScreenWidth(),
                                   draw->GetScreenHeight(), style->transform.get());
        // The element may still hold its parent's cache from a time without a transform of its
        // own, so the owner is compared and the cache rebuilt when it differs.
        if (!element.transformCache || element.transformCache->element != &element)
            element.UpdateTransformCache();
        return element.transformCache;
    }
    // Without a transform of its own the element is drawn, and its
    // children placed, under its parent's.
    element.SetTransformCache(parentTransform);
    if (!parentTransform)
        return nullptr;
    // The cached origin is in page units. An origin of 50 becomes 100 at 200 % zoom.
    const float zoom = draw->GetZoom();
    draw_->SetElementTransform(draw->ToScreenX(parentTransform->left), draw->ToScreenY(parentTransform->top),
                               parentTransform->originX * zoom, parentTransform->originY * zoom,
                               &parentTransform->transform);
    return parentTransform;
}

bool CPageCanvas::IsOnScreen(const CPageDraw& draw) const
{
    // Without a known view size nothing can be ruled out, so everything counts as visible. A box
    // that just touches an edge counts as well.
    if (!viewSize_)
        return true;
    return draw.GetScreenRight() >= 0.0f && draw.GetScreenBottom() >= 0.0f &&
           draw.GetScreenLeft() <= float(viewSize_->width) && draw.GetScreenTop() <= float(viewSize_->height);
}

void CPageCanvas::TrackExtent(const CElemeBaseAttrModel& element)
{
    if (!trackExtent_)
        return;
    // Taken in page units, so the result does not depend on zoom or scroll. If several elements
    // are marked as container, the last one visited wins.
    const CIntRect rect{element.GetLeft(), element.GetTop(), element.GetRight(), element.GetBottom()};
    ExtendRect(extent_, rect);
    if (element.masterContainer != 0)
        containerRect_ = rect;
}

// ---- Fonts ----

void CPageCanvas::MergeElementFont(CElemeBaseAttrModel& element, CFontStyle& out, const CFontStyle* parentFont)
{
    CPageDraw* draw = CPageDraw::Of(element.GetDrawObject());
    // A font style set on the draw object takes precedence over the one in the element.
    const CFontStyle* own = draw && draw->GetFontStyle() ? draw->GetFontStyle() : element.font.get();
    const bool shrinks = element.width.unit == UnitCode::Min;
    const auto kindFont = fontTable_.find(element.kind);
    if (kindFont == fontTable_.end()) {
        MergeFontStyleInto(parentFont, own, out, shrinks);
    } else {
        // Two merges give the order of precedence: the element's own font over its kind's font,
        // and that result over the parent's. The shrink flag matters only to inheritance, so the
        // first merge passes false.
        CFontStyle overKind;
        MergeFontStyleInto(&kindFont->second, own, overKind, false);
        MergeFontStyleInto(parentFont, &overKind, out, shrinks);
    }
    if (draw)
        draw->StoreFont(out);
}

void CPageCanvas::RebuildFontTable()
{
    // Starts from the project's fonts and lays the page's over them. Entries that GetKindFont
    // added are lost here.
    fontTable_.clear();
    if (project_)
        fontTable_ = project_->GetPublicFonts();
    if (!pageData_)
        return;
    for (const auto& [kind, font] : pageData_->pageFonts) {
        const auto found = fontTable_.find(kind);
        if (found == fontTable_.end()) {
            fontTable_.emplace(kind, font);
            continue;
        }
        // Merged into a separate object, because the table entry is itself one of the inputs.
        CFontStyle merged;
        MergeFontStyleInto(&found->second, &font, merged, false);
        found->second = merged;
    }
}

const CFontStyle& CPageCanvas::GetKindFont(std::int32_t kind)
{
    // A kind without an entry gets a default font that stays in the table, so MergeElementFont
    // finds it from then on. The reference is good until the table is rebuilt.
    return fontTable_[kind];
}

// ---- Page frame, background and veil ----

void CPageCanvas::PaintPageFrame()
{
    if (!pageRect_)
        return;
    // The rectangle is one pixel larger than the page on each side. A page left of 50 scrolled by
    // 10 gives 39.
    draw_->DrawFilledRect(pageRect_->left - scrollX_ - 1, pageRect_->top - scrollY_ - 1,
                          pageRect_->right - scrollX_ + 1, pageRect_->bottom - scrollY_ + 1);
}

void CPageCanvas::RefreshPageStyle()
{
    // Reset first, so that without page data no earlier style goes on being painted.
    pageStyle_.reset();
    if (!pageData_)
        return;
    const CPageData* source = pageData_;
    // With a master page loaded, its style takes the place of the page's own; either is merged
    // with the project's body style.
    if (!pageData_->masterPagePath.empty() && view_ && view_->GetDocument().GetMasterPageData())
        source = view_->GetDocument().GetMasterPageData().get();
    pageStyle_ = MergeStyleTable(project_ ? project_->bodyStyle.get() : nullptr, source->style.get());
    CImageCache* cache = view_ ? view_->GetPictures() : nullptr;
    // The background is composed here, at page size, so that painting a frame only has to draw the
    // finished holder.
    if (pageStyle_ && !pageStyle_->backgroundImage.empty() && cache && pageRect_)
        cache->GetBackgroundImage(pageStyle_.get(), pageRect_->right - pageRect_->left,
                                  pageRect_->bottom - pageRect_->top);
}

void CPageCanvas::PaintPageBackground()
{
    if (!pageStyle_ || !pageRect_)
        return;
    const float x = float(pageRect_->left - scrollX_);
    const float y = float(pageRect_->top - scrollY_);
    const float w = float(pageRect_->right - pageRect_->left);
    const float h = float(pageRect_->bottom - pageRect_->top);
    const CColorRGBA& colour = pageStyle_->backgroundColor;
    // The colour goes down first so that the picture lies on top of it; an unset colour is
    // skipped.
    if (colour.IsSet()) {
        CDrawBrush brush(colour.alpha, colour.red, colour.green, colour.blue);
        draw_->PrepareBrush(&brush);
        draw_->FillRect(&brush, x, y, w, h);
    }
    CD2DImageHolder* picture = pageStyle_->backgroundHolder.get();
    if (!picture)
        return;
    // The picture is stretched with the zoom: one 300 pixels wide covers 450 at 150 %.
    const float zoom = pageData_ ? float(pageData_->zoom) / 100.0f : 1.0f;
    draw_->DrawImageAlpha(picture, x, y, x + float(picture->width) * zoom, y + float(picture->height) * zoom, 0, 0,
                          float(picture->width), float(picture->height), 1.0f);
}

void CPageCanvas::PaintMasterVeil(CElemeBaseAttrModel& first)
{
    // HasMasterData is true only with a view, so view_ can be used in the second test.
    if (!HasMasterData() || view_->veil == 0)
        return;
    const CPageDraw* draw = CPageDraw::Of(first.GetDrawObject());
    // An extent that is still inverted means that no box was tracked, so there is nothing to veil.
    if (!draw || extent_.left > extent_.right || extent_.top > extent_.bottom)
        return;
    const float z = draw->GetZoom();
    const CIntRect& e = extent_;
    const CIntRect& c = containerRect_;
    const float eLeft = draw->ToScreenX(float(e.left));
    const float eTop = draw->ToScreenY(float(e.top));
    const float eWidth = float(e.right - e.left);
    const float eHeight = float(e.bottom - e.top);
    const float cTop = draw->ToScreenY(float(c.top));
    const float cBottom = draw->ToScreenY(float(c.bottom));
    // Four strips surround the container and leave it clear: above, left, below and right. With an
    // extent from (0, 0) to (1000, 800) and a container from (200, 100) to (800, 700) at zoom 1,
    // they measure 1000 x 100, 200 x 600, 1000 x 100 and 200 x 600.
    draw_->FillRect(&veilBrush_, eLeft, eTop, eWidth * z, float(c.top) * z);
    draw_->FillRect(&veilBrush_, eLeft, cTop, float(c.left) * z, float(c.bottom - c.top) * z);
    draw_->FillRect(&veilBrush_, eLeft, cBottom, eWidth * z, (eHeight - float(c.bottom)) * z);
    draw_->FillRect(&veilBrush_, draw->ToScreenX(float(c.right)), cTop, (eWidth - float(c.right)) * z,
                    float(c.bottom - c.top) * z);
}
