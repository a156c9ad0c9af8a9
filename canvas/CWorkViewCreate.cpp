// Creation on the canvas: elements drawn with a creation tool, template
// instances of dropped components, and the overlays of the mouse work.
#include "canvas/CWorkView.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDivDraw.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageDrawImage.h"
#include "canvas/CPageInputDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CUOleDropTarget.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CPageData.h"
#include "model/CTEventQueue.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/StyleCopy.h"
#include "model/helpers/TemplateFields.h"
#include "platform/os/WinConstants.h"
#include "store/CTemplateRecord.h"

namespace {

const wchar_t kOutsideContainer[] = L"不能在母版页的容器外创建元素！";

// Tool numbers with a meaning of their own.
constexpr int kSelectTool = 0;
constexpr int kPositionedDivTool = 5;
// The kind a positioned-div tool stands for; such a div is stored as kind 1.
constexpr int kPositionedDivKind = 26;

// The element kind a creation tool makes; -1 for tools without a preview.
int KindOfTool(int tool)
{
    switch (tool) {
    case 2: return ElemeKind::Div;
    case 3: return ElemeKind::Image;
    case 4: return ElemeKind::Link;
    case 5: return kPositionedDivKind;
    case 6: return ElemeKind::TextInput;
    case 7: return ElemeKind::Radio;
    case 8: return ElemeKind::Checkbox;
    case 9: return ElemeKind::TextArea;
    case 10: return ElemeKind::Button;
    case 13: return ElemeKind::Select;
    default: return -1;
    }
}

}

std::unique_ptr<CPageDraw> CWorkView::MakePreview(int tool) const
{
    const int kind = KindOfTool(tool);
    std::unique_ptr<CPageDraw> preview;
    switch (kind) {
    case -1: return nullptr;
    case ElemeKind::Image: preview = std::make_unique<CPageDrawImage>(look_); break;
    case ElemeKind::Div:
    case ElemeKind::Link:
    case kPositionedDivKind: preview = std::make_unique<CPageDivDraw>(look_); break;
    default: preview = std::make_unique<CPageInputDraw>(look_); break;
    }
    if (tool != 2)
        preview->kind = kind;
    return preview;
}

void CWorkView::CreateElementFromTool()
{
    CPageView* view = GetPageView();
    CPageData& page = view->GetPageData();
    const int tool = toolChoice_ ? toolChoice_->tool : kSelectTool;
    auto* element = new CElemeBaseAttrModel();
    element->kind = pending_->kind;
    if (page.positionElements != 0 || element->kind == kPositionedDivKind)
        element->positioned = 1;
    if (element->kind == kPositionedDivKind)
        element->kind = ElemeKind::Div;
    element->page = &page;
    element->canvasLink = this;
    if (element->IsFormInput()) {
        CBorderStyle& border = element->GetStyleTable(true)->border;
        for (CBorderSide* side : {&border.top, &border.right, &border.bottom, &border.left}) {
            if (!side->IsNone())
                continue;
            side->width.pixel = side->width.value = 1.0f;
            side->width.intPart = 1;
            side->width.unit = UnitCode::Px;
            side->style = BorderLine::Solid;
            side->color = CColorRGBA::FromRGBA(0, 0, 0, 255);
        }
    }
    const int left = pending_->GetLeft();
    const int top = pending_->GetTop();
    element->SetRect(left, top, left + int(pending_->width), top + int(pending_->height));
    painter_.CreateDrawObject(*element);
    PlaceNewElement(element);
    if (tool == kPositionedDivTool)
        element->positioned = 1;
    // The generated page shows the box where and as large as it was drawn.
    element->TakeDrawnGeometry(view->GetHoldingList(element));
    // The boxes after it in its list keep their places on the canvas, so
    // their margins and rows are taken again from where they are drawn. A
    // positioned box is out of the flow, yet the page writer finds every
    // element by its row.
    if (element->IsPositioned())
        CElementTreeOps(view).StartNewRow(*element);
    else
        CElementTreeOps(view).RelayoutElement(*element);
    CPageSelection& selection = view->GetSelection();
    selection.Add(element, false);
    // Nothing else asks for the new box and its frame to be painted when the
    // drag's last frame is already on the screen.
    InvalidatePageRect(selection.GetBounds());
    view->MarkTitle();
    CanvasServices().Notify<kNotifyElementMoved>(nullptr);
    view->GetHistory().AddCreate(element);
    NotifySelectionChanged(2);
    const CElemeBaseAttrModel* parent = element->parent;
    if (parent && (parent->GetWidthSizing() == WidthSizing::Shrink || parent->IsHeightAuto()))
        InvalidatePageRect(UnionLayoutDirtyRect());
    CanvasServices().Notify<kNotifyInsertToolChanged>(0);
    toolChoice_.reset();
    view->contentChanged = 1;
}

// Into the container under its corner, else into the top-level list; the
// new element then takes its parent's default border and font.
void CWorkView::PlaceNewElement(CElemeBaseAttrModel* element)
{
    CPageView* view = GetPageView();
    if (!view->InsertIntoContainer(*element, true)) {
        element->UpdateOffsetInParent();
        element->InsertIntoList(GetElements());
    }
    element->InheritDefaultBorder();
    const CPageDraw* parentDraw = element->parent ? CPageDraw::Of(element->parent->GetDrawObject()) : nullptr;
    element->GetDrawObject()->StoreFont(parentDraw ? parentDraw->font : pageFont_);
}

CIntRect CWorkView::UnionLayoutDirtyRect()
{
    CPageView* view = GetPageView();
    CPageSelection& selection = view->GetSelection();
    CIntRect rect = selection.GetBounds();
    CTEventQueue& queue = view->GetQueue();
    if (queue.PendingCount() > 0 && queue.Run())
        rect = UnionRects(rect, selection.ToViewRect(queue.GetDirtyRect()));
    return rect;
}

void CWorkView::TakePanelRecord(std::unique_ptr<CHubRecord> record)
{
    const auto* drag = dynamic_cast<const CDragRecord*>(record.get());
    if (!drag || drag->kind != CDragRecord::kComponent) {
        StartDrag(std::move(record));
        return;
    }
    // A press on a component may go on as a drag onto the page; released
    // anywhere else, the component waits for the next press on the page.
    auto kept = std::make_unique<CDragRecord>(*drag);
    if (StartDrag(std::move(record)) != os::DROPEFFECT_NONE)
        return;
    SetCreateTool(nullptr);
    heldComponent_ = std::move(kept);
    SetCursorKind(kCursorCross, false);
}

void CWorkView::PlaceHeldComponent(os::POINT p)
{
    const std::unique_ptr<CDragRecord> held = std::move(heldComponent_);
    SetCursorKind(kCursorArrow, false);
    if (CTemplateRecord* component = CUOleDropTarget::LookUpComponent(*held, GetPageView()))
        CreateTemplateInstanceAt(*component, held->sourceType != CDragRecord::kTemplateSource, p.x, p.y);
}

void CWorkView::CreateTemplateInstanceAt(const CTemplateRecord& component, bool plugin, int x, int y)
{
    CPageView* view = GetPageView();
    if (!view || component.elements.empty())
        return;
    toolChoice_.reset();
    DeletePending();
    const float zoom = GetZoomFactor();
    const os::POINT q{int(float(x - pageRect_.left + scrollX_) / zoom), int(float(y - pageRect_.top + scrollY_) / zoom)};
    if (!IsInsideMasterContainer(q)) {
        CanvasServices().ShowAlert(kOutsideContainer, os::kPromptOk);
        return;
    }
    view->contentChanged = 1;
    view->dataChanged = 1;
    painter_.DropSnapshot();
    CPageSelection& selection = view->GetSelection();
    selection.Clear(false);
    const CElemeBaseAttrModel* root = component.elements.front();
    auto* instance = new CElemeBaseAttrModel();
    CopyElementAttrs(instance, root, false);
    // The instance keeps the id it was made with: the instance registry,
    // the shadow key, layout rows and undo records all key on it.
    instance->elementId = NewGuidId();
    for (CUnitValue* margin : {&instance->margins.left, &instance->margins.top, &instance->margins.right,
                               &instance->margins.bottom})
        ResetUnitValue(margin, margin->unit);
    instance->className.clear();
    instance->page = &view->GetPageData();
    instance->canvasLink = this;
    instance->kind = ElemeKind::Template;
    // The project, the page writer and the saved-page updates find a
    // template by its key and a component by its id, never by base name.
    TemplateNameOf(*instance) = component.key;
    instance->componentInstance = plugin;
    const CIntRect rootRect = root->GetRect();
    instance->SetRect(q.x, q.y, q.x + rootRect.right - rootRect.left, q.y + rootRect.bottom - rootRect.top);
    painter_.CreateDrawObject(*instance);
    if (!view->InsertIntoContainer(*instance, true))
        instance->InsertIntoList(GetElements());
    instance->UpdateOffsetInParent();
    // The root's margins were cleared: the flow of the list the instance
    // joined gives them from where it was dropped.
    if (!instance->IsPositioned())
        CElementTreeOps(view).RelayoutElement(*instance);
    selection.Add(instance, false);
    CanvasServices().Notify<kNotifyElementMoved>(nullptr);
    view->GetHistory().AddCreate(instance);
    view->MarkTitle();
    NotifySelectionChanged(2);
    InvalidatePage();
}

void CWorkView::SetDragMarker(std::shared_ptr<CD2DImageHolder> picture, os::POINT point)
{
    dragMarker_ = std::move(picture);
    // Kept in canvas coordinates: a scroll moves it with the page.
    dragMarkerPoint_ = {point.x + scrollX_, point.y + scrollY_};
}

void CWorkView::PaintPendingObject()
{
    CPageView* view = GetPageView();
    if (!view || !pending_ || pendingShown_ == 0)
        return;
    pending_->SetScroll(scrollX_, scrollY_);
    pending_->SetZoomPercent(view->GetPageData().zoom);
    pending_->Paint();
}

void CWorkView::PaintInputOverlays()
{
    CPageView* view = GetPageView();
    BaseDraw* draw = GetDraw();
    if (!view || !draw)
        return;
    if (dragMarker_) {
        const float left = float(dragMarkerPoint_.x - scrollX_);
        const float top = float(dragMarkerPoint_.y - scrollY_);
        draw->DrawImage(dragMarker_.get(), left, top, left + float(dragMarker_->width),
                        top + float(dragMarker_->height), 1.0f);
    }
    CPageAuxiliaryLines& guides = view->GetGuides();
    guides.SetDraw(draw);
    guides.Paint(scrollX_, scrollY_);
    view->GetSelection().Paint(scrollX_, scrollY_);
}
