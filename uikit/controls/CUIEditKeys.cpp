/*
 * Turns keyboard messages into edits of the cell row. Keys are intercepted before dispatch, so
 * that the field and its parent can answer Tab, Enter, Escape and the arrows ahead of the dialog;
 * characters then go through the type filter to insertion or to the Ctrl commands. The editing
 * methods share the cells, the caret index, the caret x and the scroll offset. The caret sits
 * right of the cell at its index, -1 meaning before the first, and caret x plus scroll must follow
 * the text position. After changing cells they recalculate x values, then adjust caret and scroll.
 */
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

#include "model/helpers/ClipboardHelpers.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/WindowApi.h"
#include "platform/os/controls/ControlMessages.h"

#include <algorithm>

namespace {

constexpr wchar_t kCtrlA = 1;
constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlV = 22;
constexpr wchar_t kCtrlX = 24;
constexpr wchar_t kCtrlZ = 26;
constexpr wchar_t kBackspace = 8;
constexpr int kCaretEdgeMargin = 3;

}

// Returning true ends the handling of the message here. Characters are sent straight to the window
// and the arrows go straight to OnKeyDown, so a dialog cannot use them for its own navigation.
bool CUIEdit::PreTranslateMessage(os::MSG* msg)
{
    if (msg->hwnd != m_hWnd)
        return CUControls::PreTranslateMessage(msg);
    if (msg->message == os::WM_CHAR) {
        SendMessage(os::WM_CHAR, msg->wParam, msg->lParam);
        return true;
    }
    if (msg->message == os::WM_KEYDOWN) {
        switch (int(msg->wParam)) {
        case os::VK_TAB: return TabTaken();
        case os::VK_RETURN: return EnterTaken();
        case os::VK_LEFT:
        case os::VK_RIGHT:
            OnKeyDown(int(msg->wParam), os::KeyFlagsFromLParam(msg->lParam));
            return true;
        case os::VK_ESCAPE: return EscapeTaken() || CUControls::PreTranslateMessage(msg);
        default: break;
        }
    }
    return CUControls::PreTranslateMessage(msg);
}

// A parent that does not answer Enter (a field in a dialog's tab or panel)
// leaves it to the dialog, which runs its default button.
bool CUIEdit::EnterTaken()
{
    // The handle is copied first because the parent may destroy the field while answering the
    // notice. Afterwards the local copy is tested, and a vanished window counts as a taken key.
    const os::HWND self = m_hWnd;
    if (IsEditable() && Notify(ToolkitMsg::EditChanged, 1) != 0)
        return true;
    return !os::IsWindow(self) || !InModalDialog(self);
}

// In a dialog Tab goes on to the dialog, which walks all of its controls;
// elsewhere (a pane) the field moves to the next field itself.
bool CUIEdit::TabTaken()
{
    const os::HWND self = m_hWnd;
    Notify(ToolkitMsg::EditTab, 0);
    if (!os::IsWindow(self))
        return true;
    if (os::CDialogEx::WalksTabFor(self))
        return false;
    // Reached when the window survived the notice and no dialog walks Tab for it.
    FocusNextEdit();
    return true;
}

// A field of a dialog: a Tab stop, whose text the dialog selects whole when
// Tab brings the focus.
os::LRESULT CUIEdit::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    // DLGC_HASSETSEL is what makes a dialog send EM_SETSEL when Tab arrives; DLGC_WANTCHARS asks
    // for the character messages.
    case os::WM_GETDLGCODE: return os::DLGC_WANTCHARS | os::DLGC_HASSETSEL;
    case os::EM_SETSEL:
        // The pair 0 and -1 means the whole text; other ranges are left to the base class.
        if (wParam != 0 || lParam != os::LPARAM(-1))
            return CUControls::OnOtherMessage(message, wParam, lParam);
        SelectAllText();
        return 0;
    default: return CUControls::OnOtherMessage(message, wParam, lParam);
    }
}

// Escape over an open list closes the list only, as desktop drop-downs do;
// the dialog stays.
bool CUIEdit::EscapeTaken()
{
    if (drop_) {
        OnListDone(0);
        return true;
    }
    const os::HWND self = m_hWnd;
    return Notify(ToolkitMsg::EditEscape, 0) != 0 || !os::IsWindow(self);
}

void CUIEdit::OnKeyDown(int vk, os::KeyFlags)
{
    if (!IsEditable())
        return;
    switch (vk) {
    // The notice carries 1 for Enter and 0 for an edit, so the parent can tell a commit from a
    // change.
    case os::VK_RETURN: Notify(ToolkitMsg::EditChanged, 1); break;
    case os::VK_LEFT: MoveCaretLeft(); break;
    case os::VK_RIGHT: MoveCaretRight(); break;
    case os::VK_DELETE:
        DeleteForward();
        Notify(ToolkitMsg::EditChanged, 0);
        break;
    default: break;
    }
}

// Number fields take digits anywhere, a minus sign while there are no cells, and one point that
// cannot come first. Typing -, 1, ., 5 passes in that order; a second point is refused.
bool CUIEdit::AcceptedByType(wchar_t character) const
{
    if (type_ != kNumber)
        return true;
    if (character >= L'0' && character <= L'9')
        return true;
    if (character == L'-')
        return cells_.empty();
    if (character == L'.')
        return !cells_.empty()
               && std::none_of(cells_.begin(), cells_.end(), [](const CUIEditCell& c) { return c.display == L"."; });
    return false;
}

void CUIEdit::OnChar(wchar_t character, os::KeyFlags)
{
    if (!IsEditable())
        return;
    // Backspace is itself a control character, so it has to be handled before the filters below
    // discard it.
    if (character == kBackspace) {
        DeleteBack();
        Notify(ToolkitMsg::EditChanged, 0);
        return;
    }
    // Before the type filter: a number field also selects, copies and pastes.
    if (IsKeyDown(os::VK_CONTROL)) {
        HandleControlChar(character);
        return;
    }
    if (!AcceptedByType(character))
        return;
    // Drops control codes such as those of Enter and Escape, and stops typing once the row holds
    // maxLength_ cells.
    if (character < L' ' || int(cells_.size()) >= maxLength_)
        return;
    InsertChar(character);
    Notify(ToolkitMsg::EditChanged, 0);
}

// Ctrl with a letter arrives as that letter's place in the alphabet, such as 1 for A. Password
// mode blocks copy, cut and paste but leaves select all and undo. Clearing typingRun_ makes the
// next typed character open a new undo record.
void CUIEdit::HandleControlChar(wchar_t character)
{
    switch (character) {
    case kCtrlA: SelectAllText(); break;
    case kCtrlC:
        if (!password_)
            CopySelection(false);
        break;
    case kCtrlV:
        if (!password_) {
            DeleteSelection(nullptr, nullptr);
            Paste();
            typingRun_ = false;
            Notify(ToolkitMsg::EditChanged, 0);
        }
        break;
    case kCtrlX:
        if (!password_) {
            CopySelection(true);
            typingRun_ = false;
            Notify(ToolkitMsg::EditChanged, 0);
        }
        break;
    case kCtrlZ:
        typingRun_ = false;
        Undo();
        Notify(ToolkitMsg::EditChanged, 0);
        break;
    default: break;
    }
}

std::wstring CUIEdit::SelectedText() const
{
    std::wstring text;
    if (!HasSelection())
        return text;
    for (const CUIEditCell& cell : cells_)
        if (cell.x >= selStart_ && cell.x + cell.width <= selEnd_)
            text += password_ ? cell.real : cell.display;
    return text;
}

void CUIEdit::CopySelection(bool cut)
{
    // With nothing selected the clipboard keeps what it holds.
    if (!HasSelection())
        return;
    if (!cut) {
        CopyTextToClipboard(SelectedText());
        return;
    }
    std::wstring removed;
    // The text is collected by the deletion itself, since the cells are gone by the time the
    // clipboard is written.
    DeleteSelection(nullptr, &removed);
    CopyTextToClipboard(removed);
}

// Inserts one cell after the caret and adds it to the current undo record, so consecutive typing
// is undone as one run. A new record starts when no run is active or no record exists.
void CUIEdit::InsertChar(wchar_t character)
{
    CellsFromValueText();
    CUIEditCell cell = MakeCell(character);
    const bool newRun = !typingRun_ || !undo_;
    if (newRun) {
        undo_ = std::make_unique<CUIEditUndoRecord>();
        undo_->inserted = 1;
        typingRun_ = true;
        // The replaced selection gets its own nested record, apart from the typed characters. It
        // is deleted before the scroll and index are saved, so those describe the row just before
        // the insertion.
        if (HasSelection()) {
            undo_->nested = std::make_unique<CUIEditUndoRecord>();
            DeleteSelection(undo_->nested.get(), nullptr);
        }
        undo_->caretX = caretX_;
        undo_->scroll = scroll_;
        undo_->indexBefore = caretIndex_;
    } else if (HasSelection()) {
        DeleteSelection(nullptr, nullptr);
    }
    CUIEditUndoRecord& run = *undo_;
    run.cells.push_back(cell);
    cells_.insert(cells_.begin() + (caretIndex_ + 1), cell);
    ++caretIndex_;
    RecalcX();
    // Near the right edge the text moves instead of the caret. With width 100 and a 7-pixel cell,
    // a caret at 92 would reach 99, past 97, so the scroll grows by 7; a caret at 90 simply moves
    // to 97. Either way caret x plus scroll grows by the cell width.
    if (caretX_ + cell.width > width_ - kCaretEdgeMargin)
        scroll_ += cell.width;
    else
        caretX_ += cell.width;
    // Set for the first character alone, so the record keeps the index where the run began, while
    // caretX below follows its end.
    if (run.cells.size() == 1)
        run.caretIndex = caretIndex_;
    run.caretX = caretX_;
    PlaceCaret();
    Invalidate(false);
}

void CUIEdit::DeleteBack()
{
    if (DeleteSelection(nullptr, nullptr))
        return;
    if (caretIndex_ < 0)
        return;
    // Copied, not referenced, because the erase would invalidate a reference, and its width and
    // old x are needed below.
    const CUIEditCell removed = cells_[std::size_t(caretIndex_)];
    cells_.erase(cells_.begin() + caretIndex_);
    RecalcX();
    // In scrolled text the caret stays put and the text slides right. If the scroll would pass
    // zero, the caret takes up the rest: start 10, scroll 5 and a 7-pixel cell at x 63 put the
    // caret at 75 before and at 73 after, with scroll 0.
    if (scroll_ > 0) {
        scroll_ -= removed.width;
        if (scroll_ < 0) {
            scroll_ = 0;
            caretX_ = TextStart() + removed.x;
        }
    } else {
        caretX_ -= removed.width;
    }
    --caretIndex_;
    PlaceCaret();
    Invalidate(false);
}

void CUIEdit::DeleteForward()
{
    if (DeleteSelection(nullptr, nullptr))
        return;
    if (caretIndex_ + 1 >= int(cells_.size()))
        return;
    // The erased cell lies right of the caret, so caret and scroll stay as they are.
    cells_.erase(cells_.begin() + (caretIndex_ + 1));
    RecalcX();
    Invalidate(false);
}

// Moves the selection edge on the side of travel. With no selection yet, the crossed cell supplies
// both edges: x 14 and width 7 give 14 to 21.
void CUIEdit::ExtendSelection(int cell, bool left)
{
    const CUIEditCell& over = cells_[std::size_t(cell)];
    const bool had = HasSelection();
    if (left) {
        selStart_ = over.x;
        if (!had)
            selEnd_ = over.x + over.width;
    } else {
        selEnd_ = over.x + over.width;
        if (!had)
            selStart_ = over.x;
    }
}

void CUIEdit::MoveCaretLeft()
{
    if (caretIndex_ < 0)
        return;
    const bool shift = IsKeyDown(os::VK_SHIFT);
    const CUIEditCell& over = cells_[std::size_t(caretIndex_)];
    if (shift)
        ExtendSelection(caretIndex_, true);
    else
        selStart_ = selEnd_ = 0;
    caretX_ -= over.width;
    const int start = TextStart();
    if (caretX_ <= start && scroll_ > 0) {
        // Page back: as many whole cells left of the caret as fit.
        const int caretTextX = over.x;
        const int area = TextAreaWidth();
        int sum = 0;
        for (int i = caretIndex_ - 1; i >= 0 && sum + cells_[std::size_t(i)].width <= area; --i)
            sum += cells_[std::size_t(i)].width;
        scroll_ = caretTextX - sum;
        caretX_ = start + sum;
        if (shift)
            selStart_ = scroll_;
    }
    --caretIndex_;
    PlaceCaret();
    Invalidate(false);
}

void CUIEdit::MoveCaretRight()
{
    const bool shift = IsKeyDown(os::VK_SHIFT);
    // At the end there is no cell to cross, but a plain Right still clears the selection.
    if (caretIndex_ + 1 >= int(cells_.size())) {
        if (!shift && HasSelection()) {
            selStart_ = selEnd_ = 0;
            Invalidate(false);
        }
        return;
    }
    const int crossed = caretIndex_ + 1;
    const CUIEditCell& over = cells_[std::size_t(crossed)];
    if (shift)
        ExtendSelection(crossed, false);
    else
        selStart_ = selEnd_ = 0;
    caretX_ += over.width;
    caretIndex_ = crossed;
    const int start = TextStart();
    const int area = TextAreaWidth();
    if (caretX_ >= start + area) {
        // Page forward: the crossed cell first, the caret after the last whole cell that fits.
        scroll_ = over.x;
        int last = crossed;
        while (last + 1 < int(cells_.size())
               && cells_[std::size_t(last + 1)].x + cells_[std::size_t(last + 1)].width - scroll_ <= area)
            ++last;
        caretIndex_ = last;
        caretX_ = start + cells_[std::size_t(last)].x + cells_[std::size_t(last)].width - scroll_;
        // The caret may have jumped several cells, so the selection end must follow it.
        if (shift)
            selEnd_ = cells_[std::size_t(last)].x + cells_[std::size_t(last)].width;
    }
    PlaceCaret();
    Invalidate(false);
}

// Inserts the clipboard's accepted characters after the caret. Line breaks are dropped, so two
// lines join into one. The caret is first moved by the full pasted width and then brought back
// into view by scrolling.
void CUIEdit::Paste()
{
    std::wstring text;
    if (!GetClipboardText(text))
        return;
    CellsFromValueText();
    // One-line field: no control characters, and a hard cap on the length.
    std::vector<CUIEditCell> pasted;
    for (wchar_t character : text) {
        if (character < L' ' || !AcceptedByType(character))
            continue;
        if (pasted.size() >= kPasteCap)
            break;
        pasted.push_back(MakeCell(character));
    }
    int total = 0;
    for (const CUIEditCell& cell : pasted)
        total += cell.width;
    cells_.insert(cells_.begin() + (caretIndex_ + 1), pasted.begin(), pasted.end());
    caretIndex_ += int(pasted.size());
    RecalcX();
    caretX_ += total;
    const int right = TextStart() + TextAreaWidth();
    if (caretX_ > right) {
        const int overflow = caretX_ - right;
        int sum = 0;
        // Scrolls by whole cells until more than 10 pixels beyond the overflow are gained. With
        // the right edge at 200, the caret at 245 and 7-pixel cells, the sum must pass 55: eight
        // cells give 56, leaving the caret at 189.
        for (int i = caretIndex_; i >= 0 && sum <= overflow + 10; --i)
            sum += cells_[std::size_t(i)].width;
        scroll_ += sum;
        caretX_ -= sum;
    }
    PlaceCaret();
    Invalidate(false);
}
