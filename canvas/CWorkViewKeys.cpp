// The canvas keys and the tool state: tool keys, arrow moves and resizes
// (one undo step per press-and-release), Delete.
#include "canvas/CWorkView.h"

#include <cmath>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "model/helpers/RectHelpers.h"
#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr int kShiftStep = 10;
constexpr int kHandTool = 1;

// The Windows codes for left, up, right and down are consecutive, 37 to 40, so a range test covers
// the four.
bool IsArrow(int key)
{
    return key >= os::VK_LEFT && key <= os::VK_DOWN;
}

}

void CWorkView::OnCanvasKeyDown(int key)
{
    // Both modifiers are read afresh on every key press, so one released while the canvas got no
    // key events does not stay set. A negative GetKeyState result means the key is down.
    ctrlDown_ = os::GetKeyState(os::VK_CONTROL) < 0 ? 1 : 0;
    shiftDown_ = os::GetKeyState(os::VK_SHIFT) < 0 ? 1 : 0;
    switch (key) {
    case os::VK_SHIFT: shiftDown_ = 1; break;
    case os::VK_CONTROL: ctrlDown_ = 1; break;
    case os::VK_LEFT:
    case os::VK_UP:
    case os::VK_RIGHT:
    case os::VK_DOWN: KeyboardMove(key); break;
    case os::VK_DELETE: DeleteSelection(true); break;
    // The letters are virtual key codes, which are the same with and without Shift. The numbers
    // are those KindOfTool maps: 4 link, 2 div, 6 text input, 3 image, 5 positioned div.
    case 'A': ChooseTool(4); break;
    case 'D': ChooseTool(2); break;
    case 'F': ChooseTool(6); break;
    case 'I': ChooseTool(3); break;
    case 'P': ChooseTool(5); break;
    case 'H':
        ChooseHandTool();
        CanvasServices().Notify<kNotifyInsertToolChanged>(kHandTool);
        NotifySelectionChanged(1);
        break;
    case 'S': {
        SetCursorKind(kCursorArrow, false);
        CanvasServices().Notify<kNotifyInsertToolChanged>(0);
        toolChoice_.reset();
        DeletePending();
        CPageView* view = GetPageView();
        if (view && view->GetSelection().HasSelection()) {
            // The bounds are read before Clear, as the area to repaint is the one the selection
            // frame covered.
            const CIntRect bounds = view->GetSelection().GetBounds();
            view->GetSelection().Clear(false);
            InvalidatePageRect(bounds);
        }
        break;
    }
    default: break;
    }
}

void CWorkView::OnCanvasKeyUp(int key)
{
    if (key == os::VK_SHIFT)
        shiftDown_ = 0;
    else if (key == os::VK_CONTROL)
        ctrlDown_ = 0;
    else if (IsArrow(key)) {
        // Ends the run that KeyboardMove began. The flag is cleared even with nothing selected, so
        // the next arrow press saves its bounds anew.
        keyboardMove_ = 0;
        CPageView* view = GetPageView();
        if (view && view->GetSelection().HasSelection())
            EndSelectionDrag();
    }
}

// Plays an arrow key as a mouse drag: a point one step away from lastPoint_ goes to the same
// routines that move or resize the selection.
void CWorkView::KeyboardMove(int key)
{
    CPageView* view = GetPageView();
    if (!view || !view->GetSelection().HasSelection())
        return;
    CPageSelection& selection = view->GetSelection();
    // Rounding up keeps the step at one pixel or more: zoom 1.5 gives 2, and zoom 0.5 gives 1
    // where truncation would give 0.
    const int step = shiftDown_ != 0 ? kShiftStep : int(std::ceil(GetZoomFactor()));
    lastPoint_.x = std::max(lastPoint_.x, 1);
    lastPoint_.y = std::max(lastPoint_.y, 1);
    os::POINT moved = lastPoint_;
    switch (key) {
    // Left and right both take the right handle, up and down the bottom one, so a keyboard resize
    // works on those two edges and leaves the choice of left or top edge to the mouse.
    case os::VK_LEFT: moved.x -= step; handle_ = CPageSelection::kHandleRight; break;
    case os::VK_RIGHT: moved.x += step; handle_ = CPageSelection::kHandleRight; break;
    case os::VK_UP: moved.y -= step; handle_ = CPageSelection::kHandleBottom; break;
    default: moved.y += step; handle_ = CPageSelection::kHandleBottom; break;
    }
    // Auto-repeat sends many key presses before one release. The starting bounds are saved on the
    // first alone, which makes the whole run one step.
    if (keyboardMove_ == 0) {
        selection.SaveBounds();
        keyboardMove_ = 1;
        view->MarkTitle();
    }
    // Ctrl resizes a single element; with several selected, Ctrl and an arrow still move them.
    if (ctrlDown_ != 0 && selection.GetCount() == 1) {
        resizing_ = 1;
        ResizeSelection(moved);
    } else {
        resizing_ = 0;
        DragSelection(moved);
    }
}

void CWorkView::DeleteSelection(bool record)
{
    CPageView* view = GetPageView();
    if (!view || !view->GetSelection().HasSelection())
        return;
    painter_.DropSnapshot();
    CPageSelection& selection = view->GetSelection();
    for (const CElemeBaseAttrModel* element : selection.GetList()) {
        // One master copy in the selection stops the whole deletion, before anything is announced
        // or removed.
        if (element->masterCopy != 0)
            return;
    }
    CIntRect rect = selection.GetBounds();
    CanvasServices().Notify<kNotifyElementsRemoved>(nullptr);
    view->DeleteSelection(rect, record);
    if (record)
        view->MarkTitle();
    NotifySelectionChanged(1);
    SetCursorKind(kCursorArrow, false);
    InvalidatePageRect(rect);
}

// ---- Tools ----

void CWorkView::SetCreateTool(std::unique_ptr<ToolChoice> choice)
{
    // TakePanelRecord relies on the order here: this method also drops heldComponent_, so it must
    // be called before a new component is stored there.
    DeletePending();
    // A tool chosen after a component was taken replaces it.
    heldComponent_.reset();
    toolChoice_ = std::move(choice);
    const int tool = toolChoice_ ? toolChoice_->tool : 0;
    if (tool == 0) {
        SetCursorKind(kCursorArrow, false);
        return;
    }
    if (tool == kHandTool)
        SetCursorKind(kCursorGrab, false);
    // The hand tool has no preview, so pending_ becomes null and the grab cursor set above stays.
    pending_ = MakePreview(tool);
    if (pending_) {
        SetCursorKind(kCursorCross, false);
        pending_->SetDraw(GetDraw());
        pending_->creationMark = 1;
        pending_->SetOrigin(&pageRect_);
        if (const CPageData* page = GetPageData())
            pending_->SetZoomPercent(page->zoom);
    }
    cursorRefresh_ = 1;
}

void CWorkView::ChooseTool(int tool)
{
    ClearSelection();
    CanvasServices().Notify<kNotifyInsertToolChanged>(tool);
    SetCursorKind(kCursorCross, false);
    SetCreateTool(std::make_unique<ToolChoice>(tool, nullptr));
}

void CWorkView::ChooseHandTool()
{
    // The grab cursor itself marks the hand tool as chosen, so choosing it again leaves the
    // selection alone.
    if (GetCursorKind() == kCursorGrab)
        return;
    ClearSelection();
    DeletePending();
    SetCursorKind(kCursorGrab, false);
}

void CWorkView::ClearSelection()
{
    CPageView* view = GetPageView();
    if (!view || !view->GetSelection().HasSelection())
        return;
    const CIntRect bounds = view->GetSelection().GetBounds();
    view->GetSelection().Clear(false);
    InvalidatePageRect(bounds);
    CanvasServices().Notify<kNotifyTreeChanged>();
}

void CWorkView::NotifyToolState()
{
    int tool = 0;
    // A stored tool choice wins over the cursor. The H key stores none, so the hand tool is then
    // recognised by its grab cursor; with neither, 0 is reported.
    if (toolChoice_)
        tool = toolChoice_->tool;
    else if (GetCursorKind() == kCursorGrab)
        tool = kHandTool;
    CanvasServices().Notify<kNotifyInsertToolChanged>(tool);
}

void CWorkView::NotifySelectionChanged(int kind)
{
    if (CPageView* view = GetPageView())
        if (kind == 1 || kind == 2)
            view->NotifySelection(kind);
}
