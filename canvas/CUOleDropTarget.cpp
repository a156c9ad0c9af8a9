/*
 * Decides what happens when a drag reaches the canvas. SetPayload stores the record, the page view
 * and the serial before the drag starts; DragEnter compares the drag's block with that serial and
 * sets dragKind_, on which DragOver and Drop branch. A component drag carries component_ and
 * picture_ from DragEnter to Drop, while a guide drag goes straight to the page view's guides on
 * each move. Drop and DragLeave both end the drag by setting dragKind_ to -1 and dropping the
 * painter's snapshot that DragEnter began.
 */
#include "canvas/CUOleDropTarget.h"

#include <algorithm>
#include <cstring>

#include "canvas/CCanvasServices.h"
#include "canvas/CImageCache.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DImageHolder.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/Clipboard.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"
#include "store/CTemplateRecord.h"

namespace {

const wchar_t kPrivateFormatName[] = L"TAVROSoft";

bool IsGuideKind(int kind)
{
    return kind == CDragRecord::kHorizontalGuide || kind == CDragRecord::kVerticalGuide;
}

// Copies with memcpy because the string's bytes need not be aligned for a 32-bit read. There is no
// bounds check here: DragEnter tests the block's size first, so offsets 0 and 4 both lie inside
// its 8 bytes.
std::uint32_t ReadWord(const std::string& block, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, block.data() + at, sizeof value);
    return value;
}

os::DWORD EffectForKeys(os::DWORD keyState)
{
    return (keyState & os::MK_CONTROL) != 0 ? os::DROPEFFECT_COPY : os::DROPEFFECT_MOVE;
}

}

os::UINT CUOleDropTarget::PrivateFormat()
{
    // An id held by the services wins; the name is registered while that id is 0. The sender and
    // the target both come through here, so they agree on the format.
    const os::UINT registered = CanvasServices().GetClipboardFormat();
    return registered != 0 ? registered : os::Clipboard::RegisterFormat(kPrivateFormatName);
}

std::string CUOleDropTarget::MakeBlock(int kind, std::uint32_t serial)
{
    // Bytes 0 to 3 hold the kind and bytes 4 to 7 the serial, in the machine's own byte order,
    // which is how ReadWord reads them back.
    std::string block(kBlockSize, '\0');
    const auto word = static_cast<std::int32_t>(kind);
    std::memcpy(block.data(), &word, sizeof word);
    std::memcpy(block.data() + sizeof word, &serial, sizeof serial);
    return block;
}

void CUOleDropTarget::SetPayload(std::unique_ptr<CDragRecord> record, CPageView* view, std::uint32_t serial)
{
    record_ = std::move(record);
    view_ = view;
    serial_ = serial;
    // These belong to the previous record, so they stay empty until DragEnter looks the new one
    // up.
    component_ = nullptr;
    picture_.reset();
}

os::POINT CUOleDropTarget::ToClient(os::POINT screen) const
{
    os::ScreenToClient(canvas_.m_hWnd, &screen);
    return screen;
}

CTemplateRecord* CUOleDropTarget::LookUpComponent(const CDragRecord& record, CPageView* view)
{
    CProjectModel* project = CanvasServices().GetCurrentProject();
    if (!project)
        return nullptr;
    CTemplateRecord* found = record.sourceType == CDragRecord::kTemplateSource ? project->FindTemplate(record.name)
                                                                               : project->FindPlugin(record.name);
    // Pages are compared by name. Without a view, or for a component without page data, the test
    // is skipped and the component is returned.
    if (found && found->pageData && view && found->pageData->name == view->GetPageData().name)
        return nullptr;
    return found;
}

CTemplateRecord* CUOleDropTarget::FindComponent() const
{
    return record_ ? LookUpComponent(*record_, view_) : nullptr;
}

std::shared_ptr<CD2DImageHolder> CUOleDropTarget::MakePicture() const
{
    if (!component_ || !component_->thumbnail)
        return nullptr;
    auto copy = [this] { return std::make_unique<gfx::Bitmap>(component_->thumbnail->Clone()); };
    CImageCache* cache = view_ ? view_->GetPictures() : nullptr;
    // The cache is asked under the component's key; without one, the renderer makes a picture for
    // this drag, and an invalid picture becomes null.
    if (cache)
        return cache->GetTemplateImage(copy, CProjectModel::TemplateImageKey(component_->key));
    BaseDraw* draw = canvas_.GetDraw();
    std::shared_ptr<CD2DImageHolder> holder = draw ? draw->ImageFromGdiplus(copy(), true) : nullptr;
    return holder && holder->IsValid() ? holder : nullptr;
}

void CUOleDropTarget::EnterSnapshot()
{
    canvas_.GetPainter().BeginSnapshot(nullptr);
}

os::DWORD CUOleDropTarget::DragEnter(const os::DataObject& data, os::DWORD keyState, os::POINT screen, os::DWORD)
{
    // Reset first, so a refused entry leaves DragOver and Drop without a kind to act on.
    dragKind_ = -1;
    const std::string* block = data.Data(PrivateFormat());
    // The size test has to stand before ReadWord. A block from another drag, say serial 4 while
    // serial_ is 5, is refused here.
    if (!block || block->size() != kBlockSize || !record_ || ReadWord(*block, 4) != serial_)
        return os::DROPEFFECT_NONE;
    const int kind = static_cast<int>(ReadWord(*block, 0));
    if (kind == CDragRecord::kComponent) {
        dragKind_ = kind;
        // When the lookup fails, component_ is null and dragKind_ is already set; DragOver and
        // Drop test component_ as well, so the drag stays refused.
        component_ = FindComponent();
        if (!component_)
            return os::DROPEFFECT_NONE;
        picture_ = MakePicture();
        // The first DragOver uses this as the picture's earlier position.
        lastPoint_ = ToClient(screen);
        EnterSnapshot();
        return EffectForKeys(keyState);
    }
    if (IsGuideKind(kind)) {
        dragKind_ = kind;
        EnterSnapshot();
        return EffectForKeys(keyState);
    }
    return os::DROPEFFECT_NONE;
}

os::DWORD CUOleDropTarget::DragOver(os::DWORD, os::POINT screen, os::DWORD)
{
    const os::POINT point = ToClient(screen);
    if (IsGuideKind(dragKind_) && view_) {
        CIntRect band;
        view_->GetGuides().TrackRulerDrag(band, true, dragKind_, point.x, point.y);
        canvas_.InvalidateWindowRect(band);
        return os::DROPEFFECT_MOVE;
    }
    if (dragKind_ != CDragRecord::kComponent || !component_ || !picture_)
        return os::DROPEFFECT_NONE;
    canvas_.SetDragMarker(picture_, point);
    RepaintDragImage(point);
    return os::DROPEFFECT_MOVE;
}

// Invalidates one rectangle around the old and the new position. A picture of 40 by 30 moving from
// (100, 50) to (110, 45) repaints from (100, 45) to (150, 80). It reads picture_ without a test,
// so the caller must have checked it.
void CUOleDropTarget::RepaintDragImage(os::POINT point)
{
    const os::POINT now{std::max(point.x, 0), std::max(point.y, 0)};
    const CIntRect before{lastPoint_.x, lastPoint_.y, lastPoint_.x + picture_->width, lastPoint_.y + picture_->height};
    const CIntRect after{now.x, now.y, now.x + picture_->width, now.y + picture_->height};
    canvas_.InvalidateWindowRect({std::min(before.left, after.left), std::min(before.top, after.top),
                                  std::max(before.right, after.right), std::max(before.bottom, after.bottom)});
    lastPoint_ = point;
}

void CUOleDropTarget::RemoveDragImage()
{
    if (!picture_)
        return;
    // The marker is cleared before the area is invalidated, so the next paint no longer finds it.
    // picture_ is kept, as its size gives the rectangle.
    canvas_.SetDragMarker(nullptr, {});
    canvas_.InvalidateWindowRect(
        {lastPoint_.x, lastPoint_.y, lastPoint_.x + picture_->width, lastPoint_.y + picture_->height});
}

os::DWORD CUOleDropTarget::Drop(const os::DataObject&, os::DWORD, os::POINT screen, os::DWORD)
{
    const os::POINT point = ToClient(screen);
    os::DWORD effect = os::DROPEFFECT_MOVE;
    if (dragKind_ == CDragRecord::kComponent && component_ && picture_) {
        RemoveDragImage();
        CTemplateRecord* component = component_;
        component_ = nullptr;
        // record_ can be read here: component_ is set from a held record, and SetPayload clears it
        // whenever the record is replaced.
        canvas_.CreateTemplateInstanceAt(*component, record_->sourceType != CDragRecord::kTemplateSource, point.x,
                                         point.y);
    } else if (IsGuideKind(dragKind_) && view_) {
        CIntRect band;
        view_->GetGuides().TrackRulerDrag(band, true, dragKind_, point.x, point.y);
        view_->GetGuides().TrackRulerDrag(band, false, dragKind_, point.x, point.y);
        canvas_.InvalidatePage();
    } else {
        // A component the canvas refused while it moved is not dropped.
        effect = os::DROPEFFECT_NONE;
    }
    canvas_.GetPainter().DropSnapshot();
    dragKind_ = -1;
    return effect;
}

void CUOleDropTarget::DragLeave()
{
    dragKind_ = -1;
    component_ = nullptr;
    // Needs the picture's size, so it runs before picture_ is released.
    RemoveDragImage();
    picture_.reset();
    canvas_.GetPainter().DropSnapshot();
    if (!view_)
        return;
    CIntRect band;
    view_->GetGuides().EndRulerDrag(band);
    canvas_.InvalidateWindowRect(band);
}
