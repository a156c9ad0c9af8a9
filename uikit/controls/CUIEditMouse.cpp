/*
 * Turns mouse input on the edit box into a caret, a selection, scrolling and a cursor shape. A
 * press places the caret, keeps it as the anchor and takes the capture; until the release, moves
 * extend the selection, and at other times they update the hover state. caretX_ is a window
 * position, while cell and selection positions are text offsets that scrolling leaves unchanged;
 * TextStart() and scroll_ convert between the two. A caret index names the cell just left of the
 * caret, so -1 stands for the place before the first cell.
 */
#include "uikit/controls/CUIEdit.h"

#include "platform/os/WindowApi.h"

// Stops at the first cell whose right edge reaches the click and chooses a side by half the cell
// width. For a cell at 20 that is 10 wide, a target of 24 is 6 short of the edge, more than 5, so
// the caret goes before the cell. A click past the last cell leaves the loop and lands at the end
// of the text.
void CUIEdit::PlaceCaretAt(int x)
{
    const int start = TextStart();
    const int target = x - start + scroll_;
    const int area = TextAreaWidth();
    for (int i = 0; i < int(cells_.size()); ++i) {
        const CUIEditCell& cell = cells_[std::size_t(i)];
        const int end = cell.x + cell.width;
        if (end < target)
            continue;
        if (end - target <= cell.width / 2 && end <= area) {
            caretIndex_ = i;
            caretX_ = start + end - scroll_;
        } else {
            caretIndex_ = i - 1;
            caretX_ = start + cell.x - scroll_;
        }
        PlaceCaret();
        return;
    }
    caretIndex_ = int(cells_.size()) - 1;
    caretX_ = start + TextWidth() - scroll_;
    PlaceCaret();
}

void CUIEdit::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    // Focus is dealt with before any early return, so a press left of the text or on the button
    // still activates the box.
    if (!caretShown_)
        Activate();
    else if (!focused_)
        SetFocus();
    if (point.x < TextStart())
        return;
    if (HasButton() || (options_ && !options_->empty())) {
        // A list that cannot be typed into opens from its text as from its arrow.
        if (point.x >= width_ - RightReserve() || type_ == kPickList) {
            OnButtonClick();
            return;
        }
    }
    if (!IsEditable())
        return;
    typingRun_ = false;
    mouseDown_ = true;
    SetCapture();
    pressPoint_ = point;
    if (HasSelection()) {
        selStart_ = selEnd_ = 0;
        Invalidate(false);
    }
    PlaceCaretAt(point.x);
    // DragTo needs all three: the index to search from, the window x to restore, and the text
    // offset that stays valid while dragging scrolls.
    anchorIndex_ = caretIndex_;
    anchorCaretX_ = caretX_;
    anchorTextX_ = caretIndex_ >= 0 ? cells_[std::size_t(caretIndex_)].x + cells_[std::size_t(caretIndex_)].width : 0;
}

void CUIEdit::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    if (mouseDown_)
        DragTo(point.x);
    else
        UpdateHover(point);
}

void CUIEdit::SelectBetweenAnchorAndCaret()
{
    const int caretTextX = caretIndex_ >= 0 ? cells_[std::size_t(caretIndex_)].x + cells_[std::size_t(caretIndex_)].width : 0;
    selStart_ = std::min(anchorTextX_, caretTextX);
    selEnd_ = std::max(anchorTextX_, caretTextX);
    // A pair of zeros is how an empty selection is stored.
    if (selStart_ == selEnd_)
        selStart_ = selEnd_ = 0;
}

void CUIEdit::DragTo(int x)
{
    const int start = TextStart();
    const int t = x - start + scroll_;
    if (t == anchorTextX_)
        return;
    if (x >= start + TextAreaWidth()) {
        PageRightWhileDragging();
    } else if (x <= start && scroll_ > 0) {
        PageLeftWhileDragging();
    } else {
        // The search starts at the anchor, and a cell joins once the pointer passes its middle.
        // With cells 10 wide and the anchor after cell 2 (offset 30), t = 14 passes the middles 25
        // and 15 but not 5, so index becomes 0 and 10 to 30 is selected.
        int index = anchorIndex_;
        if (t < anchorTextX_) {
            while (index >= 0 && cells_[std::size_t(index)].x + cells_[std::size_t(index)].width / 2 >= t)
                --index;
        } else {
            while (index + 1 < int(cells_.size())
                   && cells_[std::size_t(index + 1)].x + cells_[std::size_t(index + 1)].width / 2 <= t)
                ++index;
        }
        if (index != anchorIndex_) {
            caretIndex_ = index;
            const int textX = index >= 0 ? cells_[std::size_t(index)].x + cells_[std::size_t(index)].width : 0;
            caretX_ = start + textX - scroll_;
            SelectBetweenAnchorAndCaret();
        } else {
            selStart_ = selEnd_ = 0;
            caretIndex_ = anchorIndex_;
            caretX_ = anchorCaretX_;
        }
    }
    PlaceCaret();
    Invalidate(false);
}

void CUIEdit::PageRightWhileDragging()
{
    const int area = TextAreaWidth();
    if (TextWidth() <= area)
        return;
    // Advances about two fifths of the area and leaves the caret at three fifths. With area 100,
    // cells 10 wide and caretIndex_ 9, the sum reaches 40 at cell 12: the caret index becomes 11,
    // scroll_ 60 and the caret stands 60 from the text start.
    const int goal = area * 2 / 5;
    int sum = 0;
    for (int i = std::max(0, caretIndex_); i < int(cells_.size()); ++i) {
        sum += cells_[std::size_t(i)].width;
        if (sum >= goal) {
            caretIndex_ = i - 1;
            scroll_ = cells_[std::size_t(i)].x - area * 3 / 5;
            caretX_ = TextStart() + cells_[std::size_t(i)].x - scroll_;
            SelectBetweenAnchorAndCaret();
            return;
        }
    }
    caretIndex_ = int(cells_.size()) - 1;
    scroll_ = TextWidth() - area;
    caretX_ = TextStart() + area;
    SelectBetweenAnchorAndCaret();
}

void CUIEdit::PageLeftWhileDragging()
{
    const int area = TextAreaWidth();
    // The mirror of paging right: with area 100, cells 10 wide and caretIndex_ 20, the sum reaches
    // 60 at cell 15, so scroll_ becomes 110 and the caret stands 40 from the text start. Running
    // out of cells means the beginning is reached.
    const int goal = area * 3 / 5;
    int sum = 0;
    for (int i = caretIndex_; i >= 0; --i) {
        sum += cells_[std::size_t(i)].width;
        if (sum >= goal) {
            caretIndex_ = i - 1;
            scroll_ = std::max(0, cells_[std::size_t(i)].x - area * 2 / 5);
            caretX_ = TextStart() + cells_[std::size_t(i)].x - scroll_;
            SelectBetweenAnchorAndCaret();
            return;
        }
    }
    scroll_ = 0;
    caretIndex_ = -1;
    caretX_ = TextStart();
    SelectBetweenAnchorAndCaret();
}

void CUIEdit::OnLButtonUp(os::MouseFlags, os::POINT)
{
    // Without a press of its own the box has no capture to give back.
    if (!mouseDown_)
        return;
    mouseDown_ = false;
    os::ReleaseCapture();
}

void CUIEdit::OnLButtonDblClk(os::MouseFlags, os::POINT point)
{
    if (!IsEditable() || point.x < TextStart() || point.x >= width_ - RightReserve())
        return;
    MoveCaretToEnd();
    SelectAll();
    typingRun_ = false;
    Invalidate(false);
}

void CUIEdit::UpdateHover(os::POINT point)
{
    const os::RECT text{TextStart(), TextTop(), width_ - RightReserve(), height_ - padding_.bottom};
    ApplyCursor(text.Contains(point) && IsEditable());
    const bool overButton = HasButton() && ButtonRect().Contains(point);
    if (overButton != hoverButton_) {
        hoverButton_ = overButton;
        Invalidate(false);
    }
}

void CUIEdit::ApplyCursor(bool iBeam)
{
    // The I-beam is not among the kinds of the window base: the edit sets it
    // itself, on the window's own class so that it stays.
    if (iBeam == iBeamShown_ && cursorApplied_)
        return;
    iBeamShown_ = iBeam;
    cursorApplied_ = true;
    const os::HCURSOR cursor = os::LoadCursor(iBeam ? os::IDC_IBEAM : os::IDC_ARROW);
    os::SetCursor(cursor);
    os::SetClassLongPtr(m_hWnd, os::GCL_HCURSOR, reinterpret_cast<os::LONG_PTR>(cursor));
}

void CUIEdit::UpdateCursor(int x, int y)
{
    UpdateHover({x, y});
}

void CUIEdit::OnMouseLeave()
{
    // Makes the next ApplyCursor set the cursor even if the shape is the same as before, since
    // another window may have changed it meanwhile.
    cursorApplied_ = false;
    if (hoverButton_) {
        hoverButton_ = false;
        Invalidate(false);
    }
}
