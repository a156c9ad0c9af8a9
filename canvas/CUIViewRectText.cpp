/*
 * Edits an element's text in place on the canvas. BeginEdit copies the text into one string and
 * lays it out in window pixels; caret, anchor and selection are indexes into that string, turned
 * into lines and columns for painting and for the undo records. An edit pushes its record first,
 * then changes text and layout together, then calls Changed and completes the record with the new
 * caret. The element keeps its old text until EndEdit writes the result back as one step of the
 * page's history.
 */
#include "canvas/CUIViewRectText.h"

#include <algorithm>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/ClipboardHelpers.h"
#include "platform/os/WindowApi.h"

namespace {

constexpr int kKindData = 1;  // the page undo step of an element's text
constexpr float kDefaultFontSize = 12.0f;
constexpr wchar_t kParagraphEnd = CEditLineLayout::kParagraphEnd;
// Character codes with Ctrl held.
constexpr wchar_t kCtrlA = 1;
// With Ctrl held a letter arrives as its place in the alphabet: C is 3, V is 22, Z is 26.
constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlV = 22;
constexpr wchar_t kCtrlX = 24;
constexpr wchar_t kCtrlY = 25;
constexpr wchar_t kCtrlZ = 26;
constexpr wchar_t kBackspaceChar = 8;
constexpr wchar_t kTab = L'\t';
// Both the measured width and the drawn text of a tab use this count; if they differed, the caret
// would stand beside the painted characters.
constexpr int kTabBlanks = 4;
constexpr int kWideSpacing = 5;

// The state is negative while its high bit is set, which means the key is down.
bool KeyHeld(int vk)
{
    return os::GetKeyState(vk) < 0;
}

}

// Both callbacks hold this, so the editor must stay at its address for as long as its history may
// call them.
CUIViewRectText::CUIViewRectText()
{
    history_.SetCallbacks([this](int operation, CTextUndoRecord& record) { Apply(operation, record); },
                          [this](CTextUndoRecord& record) { Capture(record); });
}

// Must come before BeginEdit, which does nothing without a renderer. The two selection brushes are
// prepared here, the text brush with each edit, since its colour comes from the element.
void CUIViewRectText::Attach(BaseDraw* draw, os::HWND window)
{
    draw_ = draw;
    window_ = window;
    if (draw_) {
        draw_->PrepareBrush(&selectedTextBrush_);
        draw_->PrepareBrush(&selectionBrush_);
    }
}

// ---- Begin and end ----

void CUIViewRectText::BeginEdit(CElemeBaseAttrModel& element)
{
    // Beginning again on the element being edited keeps its text and undo records and just drops
    // the selection.
    if (editing_ && element_ == &element) {
        ClearSelection();
        Repaint();
        return;
    }
    // The previous element's text is written back while element_ still points to it.
    EndEdit(false);
    CPageDraw* draw = CPageDraw::Of(element.GetDrawObject());
    if (!draw || !draw_)
        return;
    element_ = &element;
    draw->editing = 1;
    editing_ = true;
    zoom_ = draw->GetZoom() > 0.0f ? draw->GetZoom() : zoom_;
    spacing_ = int(float(draw->textOffset) * zoom_);
    draw->CopyFontTo(font_);
    // Font and box are scaled to window pixels, so measured widths can be compared with mouse
    // positions: size 12 at zoom 1.5 becomes 18. A size below 1 counts as 12.
    font_.size = int(float(font_.size < 1 ? kDefaultFontSize : float(font_.size)) * zoom_);
    boxWidth_ = int(float(element.GetContentWidth()) * zoom_);
    boxHeight_ = int(float(element.GetContentHeight()) * zoom_);
    align_ = font_.alignment == TextAlign::Right ? kAlignRight
             : font_.alignment == TextAlign::Center ? kAlignCentre : kAlignLeft;
    wrap_ = element.GetWidthSizing() != 0;
    // One sample character gives the height of every line. With a height of 20 and a spacing of 3
    // the lines are 26 apart and the caret is 22 high.
    int size[2] = {0, 0};
    draw_->MeasureTextCeil(L"我", &font_, size, true);
    lineHeight_ = size[1];
    lineStep_ = lineHeight_ + 2 * spacing_;
    caretHeight_ = lineHeight_ + 2;
    const CColorRGBA& colour = font_.color;
    textBrush_ = CDrawBrush(colour.unset ? 255 : colour.alpha, colour.red, colour.green, colour.blue);
    draw_->PrepareBrush(&textBrush_);
    // before_ stays exactly as the element had it, for the comparison in EndEdit; text_ leaves out
    // carriage returns, which GetText puts back at each paragraph end.
    before_ = element.GetText();
    text_.clear();
    for (std::size_t i = 0; i < before_.size(); ++i) {
        if (before_[i] == L'\r')
            continue;
        text_ += before_[i];
    }
    history_.Clear();
    // Cached widths belong to the previous font and zoom, so they must go before the layout below
    // measures anything.
    widths_.clear();
    if (view_)
        view_->NotifySelection(2);
    layout_.Configure(boxWidth_, wrap_, align_, lineHeight_, [this](wchar_t c) { return CharWidth(c); });
    layout_.Layout(text_);
    // The whole text is selected: typing replaces it.
    selStart_ = 0;
    selEnd_ = text_.size();
    anchor_ = 0;
    caret_ = text_.size();
    if (window_) {
        os::CreateCaret(window_, 1, caretHeight_);
        os::ShowCaret(window_);
    }
    // Set before PlaceCaret, which moves the system caret only while this is true.
    caretShown_ = true;
    PlaceCaret();
    UpdateElementHeight();
    Repaint();
}

// Writes the text back if it differs, then stops the edit in either case. Without a running edit
// it does nothing, so BeginEdit can call it unconditionally.
void CUIViewRectText::EndEdit(bool showCaret)
{
    if (!editing_ || !element_)
        return;
    ClearSelection();
    CPageDraw* draw = CPageDraw::Of(element_->GetDrawObject());
    if (draw)
        draw->editing = 0;
    const std::wstring text = GetText();
    if (text != before_) {
        if (draw)
            draw->lines.clear();
        // The history step is added while the element still holds the old text; after SetText that
        // value would be gone.
        if (view_)
            view_->GetHistory().AddChangeDataValue(element_, kKindData);
        element_->SetText(text);
        if (view_) {
            view_->contentChanged = 1;
            view_->SetModified(true);
        }
    }
    StopEdit(showCaret);
}

// Drops the edit's state without writing any text to the element; EndEdit does that before it
// calls this.
void CUIViewRectText::StopEdit(bool showCaret)
{
    if (window_ && caretShown_) {
        os::HideCaret(window_);
        os::DestroyCaret();
    }
    caretShown_ = false;
    selStart_ = selEnd_ = anchor_ = caret_ = 0;
    history_.Clear();
    editing_ = false;
    // The view needs the element to end its live drawing, so the pointer is cleared afterwards.
    if (view_)
        view_->EndLiveEdit(element_);
    element_ = nullptr;
    layout_.Clear();
    if (showCaret)
        Repaint();
}

// ---- Layout ----

float CUIViewRectText::CharWidth(wchar_t character)
{
    auto found = widths_.find(character);
    if (found != widths_.end())
        return found->second;
    // A tab stands for four blanks, as the page lays its text out; measured
    // alone it would measure as nothing.
    if (character == kTab) {
        const float width = kTabBlanks * CharWidth(L' ');
        widths_[character] = width;
        return width;
    }
    float size[2] = {0.0f, 0.0f};
    if (!draw_ || !draw_->MeasureText(std::wstring(1, character), &font_, size, true))
        size[0] = 0.0f;
    widths_[character] = size[0];
    return size[0];
}

// The result can be longer than the range, so its positions are no indexes into text_: a, tab, b
// comes out as six characters. The range must end within text_.
std::wstring CUIViewRectText::ShownText(std::size_t from, std::size_t to) const
{
    std::wstring shown;
    for (std::size_t i = from; i < to; ++i) {
        if (text_[i] == kTab)
            shown.append(kTabBlanks, L' ');
        else
            shown += text_[i];
    }
    return shown;
}

// Reads the cache without measuring, so it can be const. The widths get there through CharWidth,
// which BeginEdit hands to the layout; a character not in the cache counts as 0.
float CUIViewRectText::WidthOf(wchar_t character) const
{
    const auto found = widths_.find(character);
    return found != widths_.end() ? found->second : 0.0f;
}

// Once an edit has begun, text_ changes here and nowhere else, so the layout learns of each change
// with the same position and lengths. Line starts would otherwise point to the wrong characters.
void CUIViewRectText::ReplaceText(std::size_t pos, std::size_t removed, const std::wstring& inserted)
{
    text_.replace(pos, removed, inserted);
    layout_.Update(text_, pos, removed, inserted.size());
}

// The column is that of the character before the index. In a line starting at 5, index 5 gives
// column -1 and index 7 gives column 1, with x after the first two characters. An index outside
// the text gives line -1.
CTextPos CUIViewRectText::PosFromIndex(std::size_t index) const
{
    const std::vector<CEditLine>& lines = layout_.GetLines();
    if (lines.empty() || index > text_.size())
        return {};
    // At a wrap the place shows at the start of the next line.
    const std::size_t i = layout_.LineAt(index);
    const CEditLine& line = lines[i];
    if (index > line.start + line.text.size())
        return {};
    CTextPos pos;
    pos.line = int(i);
    pos.column = int(index - line.start) - 1;
    float x = float(line.xOffset);
    for (int c = 0; c <= pos.column; ++c)
        x += WidthOf(line.text[std::size_t(c)]);
    pos.x = int(x);
    return pos;
}

// The way back from PosFromIndex: line start 5 and column 1 give 7. The x is ignored, and line and
// column are clamped to the present layout, so a position from an earlier layout still yields a
// valid index. Line -1 gives 0.
std::size_t CUIViewRectText::IndexFromPos(const CTextPos& pos) const
{
    const std::vector<CEditLine>& lines = layout_.GetLines();
    if (lines.empty() || pos.line < 0)
        return 0;
    const CEditLine& line = lines[std::size_t(std::min(pos.line, int(lines.size()) - 1))];
    const int column = std::clamp(pos.column, -1, int(line.text.size()) - 1);
    return std::min(text_.size(), line.start + std::size_t(column + 1));
}

std::size_t CUIViewRectText::IndexFromPoint(os::POINT point) const
{
    const std::vector<CEditLine>& lines = layout_.GetLines();
    if (lines.empty())
        return 0;
    const int row = lineStep_ > 0 ? int((float(point.y) - BoxTop()) / float(lineStep_)) : 0;
    if (row >= int(lines.size()))
        return text_.size();
    const CEditLine& line = lines[std::size_t(std::max(row, 0))];
    float x = BoxLeft() + float(line.xOffset);
    for (std::size_t c = 0; c < line.text.size(); ++c) {
        const float w = WidthOf(line.text[c]);
        // The half that was hit decides: in a character 10 wide starting at 100, x 104 puts the
        // caret before it and x 106 after it. A point left of the line gives the line's start.
        if (x + w >= float(point.x))
            return line.start + c + (float(point.x) - x > w / 2.0f ? 1 : 0);
        x += w;
    }
    return line.start + line.text.size();
}

// The element's content edge in window pixels, asked from its draw object at each call, so it
// follows the object's present mapping; 0 without an element or draw object.
float CUIViewRectText::BoxLeft() const
{
    const CPageDraw* draw = element_ ? CPageDraw::Of(element_->GetDrawObject()) : nullptr;
    return draw ? draw->ToScreenX(float(element_->GetContentLeft())) : 0.0f;
}

float CUIViewRectText::BoxTop() const
{
    const CPageDraw* draw = element_ ? CPageDraw::Of(element_->GetDrawObject()) : nullptr;
    return draw ? draw->ToScreenY(float(element_->GetContentTop())) : 0.0f;
}

// Call it after the layout is up to date. The caret is centred in its line: with a step of 26 and
// a height of 22 it stands 2 lower. The point is kept even with no caret shown, as MoveCaretLine
// starts from its x.
void CUIViewRectText::PlaceCaret()
{
    const CTextPos pos = PosFromIndex(caret_);
    const int offset = std::max(0, (lineStep_ - caretHeight_) / 2);
    caretPoint_ = {int(BoxLeft()) + pos.x, int(BoxTop()) + std::max(pos.line, 0) * lineStep_ + offset};
    if (caretShown_)
        os::SetCaretPos(caretPoint_.x, caretPoint_.y);
}

void CUIViewRectText::SetOrigin(int x, int y, bool moveCaret)
{
    const int dx = x - scrollX_;
    const int dy = y - scrollY_;
    scrollX_ = x;
    scrollY_ = y;
    // The caret moves against the scrolling: an origin 30 further down lifts it by 30.
    if (moveCaret && editing_) {
        caretPoint_.x -= dx;
        caretPoint_.y -= dy;
        if (caretShown_)
            os::SetCaretPos(caretPoint_.x, caretPoint_.y);
        // A page snapshot taken at the old origin would no longer match, so live drawing is begun
        // anew.
        if (dx != 0 || dy != 0)
            RenewLiveEdit();
        Repaint();
    }
}

void CUIViewRectText::RenewLiveEdit()
{
    if (editing_ && view_ && element_)
        view_->BeginLiveEdit(element_);
}

// Grows the element to hold its lines, and never makes it shorter. Three lines of 26 pixels at
// zoom 1.5 need 52 units; with a content height of 40 and a frame of 10 the local rectangle
// becomes 62 high. Without a positive zoom the height stays.
void CUIViewRectText::UpdateElementHeight()
{
    if (!element_)
        return;
    const int linesHeight = zoom_ > 0.0f ? int(float(int(layout_.GetLines().size()) * lineStep_) / zoom_) : 0;
    const int content = std::max(element_->GetContentHeight(), linesHeight);
    const int frame = element_->GetRect().Height() - element_->GetContentHeight();
    const CIntRect local = element_->GetLocalRectRaw();
    element_->SetLocalRect(local.left, local.top, local.right, local.top + content + frame);
}

// Follows each change of the text, once the layout is updated and caret_ is set. The title gets
// its star at the first change and keeps that one.
void CUIViewRectText::Changed()
{
    PlaceCaret();
    UpdateElementHeight();
    if (view_)
        view_->SetTitle(view_->GetTitle().find(L'*') == std::wstring::npos ? view_->GetTitle() + L"*"
                                                                             : view_->GetTitle());
    Repaint();
}

void CUIViewRectText::Repaint() const
{
    if (window_)
        os::InvalidateRect(window_, nullptr, false);
}

// ---- Selection and caret ----

void CUIViewRectText::ClearSelection()
{
    selStart_ = selEnd_ = caret_;
}

void CUIViewRectText::SelectAll()
{
    selStart_ = 0;
    selEnd_ = text_.size();
    anchor_ = 0;
    Repaint();
}

// The anchor stays fixed while the caret moves, and the selection is kept in ascending order: with
// the anchor at 5, index 2 selects 2 to 5 and index 8 then selects 5 to 8.
void CUIViewRectText::ExtendTo(std::size_t index)
{
    caret_ = index;
    selStart_ = std::min(anchor_, caret_);
    selEnd_ = std::max(anchor_, caret_);
    PlaceCaret();
    Repaint();
}

void CUIViewRectText::MoveCaret(int step, bool extend)
{
    // An arrow key without Shift leaves a selection at its edge instead of stepping: from 3 to 7,
    // left goes to 3 and right to 7.
    if (!extend && HasSelection()) {
        caret_ = step < 0 ? selStart_ : selEnd_;
        ClearSelection();
        PlaceCaret();
        Repaint();
        return;
    }
    // Indexes are unsigned, so a step left from 0 would wrap round to a huge value.
    if ((step < 0 && caret_ == 0) || (step > 0 && caret_ >= text_.size()))
        return;
    if (extend && !HasSelection())
        anchor_ = caret_;
    const std::size_t next = step < 0 ? caret_ - 1 : caret_ + 1;
    if (extend) {
        ExtendTo(next);
        return;
    }
    caret_ = next;
    ClearSelection();
    anchor_ = caret_;
    PlaceCaret();
    Repaint();
}

void CUIViewRectText::MoveCaretLine(int step, bool extend)
{
    const CTextPos pos = PosFromIndex(caret_);
    const int target = pos.line + step;
    if (target < 0 || target >= int(layout_.GetLines().size()))
        return;
    if (extend && !HasSelection())
        anchor_ = caret_;
    const os::POINT point{caretPoint_.x, int(BoxTop()) + target * lineStep_ + lineStep_ / 2};
    const std::size_t index = IndexFromPoint(point);
    if (extend) {
        ExtendTo(index);
        return;
    }
    caret_ = index;
    ClearSelection();
    anchor_ = caret_;
    PlaceCaret();
    Repaint();
}

// ---- Undo records ----

void CUIViewRectText::Capture(CTextUndoRecord& record) const
{
    record.anchor = PosFromIndex(anchor_);
    record.selectionStart = PosFromIndex(selStart_);
    record.selectionEnd = HasSelection() ? PosFromIndex(selEnd_) : CTextPos{};
    const CTextPos caret = PosFromIndex(caret_);
    record.paragraphEnd = caret.line >= 0 ? layout_.GetLines()[std::size_t(caret.line)].endsParagraph : 0;
}

// Call it before changing the text and finish with CompleteRecord afterwards. The reference stays
// valid meanwhile, since the history holds records by pointer and discards the oldest, not the new
// one.
CTextUndoRecord& CUIViewRectText::PushRecord(int operation, const std::wstring& text)
{
    auto record = std::make_unique<CTextUndoRecord>();
    record->operation = operation;
    record->text = text;
    return history_.Push(std::move(record));
}

void CUIViewRectText::CompleteRecord(CTextUndoRecord& record) const
{
    const CTextPos caret = PosFromIndex(caret_);
    record.caretColumn = caret.column;
    record.caretLine = caret.line;
    record.caretX = caret.x;
}

// Replays an operation from the record's caret with recording off, so undo and redo push nothing
// new. CompleteRecord then stores the new caret for the opposite replay. After typing b behind a,
// the record has column 1: undo goes to index 2 and removes b, leaving column 0, where redo types
// it again.
void CUIViewRectText::Apply(int operation, CTextUndoRecord& record)
{
    caret_ = IndexFromPos({record.caretColumn, record.caretLine, record.caretX});
    const std::size_t recorded = caret_;
    ClearSelection();
    switch (operation) {
    case CTextUndoRecord::kTyped:
        for (wchar_t c : record.text)
            InsertTypedText(c, false);
        break;
    case CTextUndoRecord::kDeleteForward:
    case CTextUndoRecord::kJoinForward: DeleteForward(false); break;
    case CTextUndoRecord::kEnter:
    case CTextUndoRecord::kSplitForward:
        NewLine(false);
        if (operation == CTextUndoRecord::kSplitForward) {
            // A forward join left the caret before the paragraph end, so splitting again must put
            // it back there; NewLine leaves it behind the break.
            caret_ = recorded;
            ClearSelection();
            PlaceCaret();
        }
        break;
    case CTextUndoRecord::kBackspace: Backspace(false); break;
    case CTextUndoRecord::kDeleteSelection:
        // The range comes from the record: what was selected when it was deleted, or what
        // InsertText noted for a paste.
        selStart_ = IndexFromPos(record.selectionStart);
        selEnd_ = IndexFromPos(record.selectionEnd);
        anchor_ = IndexFromPos(record.anchor);
        DeleteSelection(false);
        break;
    case CTextUndoRecord::kPaste:
        InsertText(record.text, false);
        // The record's positions were taken while this text was in place, so they are converted
        // after it has been inserted again.
        selStart_ = IndexFromPos(record.selectionStart);
        selEnd_ = IndexFromPos(record.selectionEnd);
        anchor_ = IndexFromPos(record.anchor);
        break;
    case CTextUndoRecord::kRestoreForward:
        InsertRaw(record.text);
        // Text deleted forward stood after the caret, but InsertRaw moves past what it inserts.
        caret_ = recorded;
        ClearSelection();
        Changed();
        return;
    default: return;
    }
    CompleteRecord(record);
}

// ---- Editing ----

void CUIViewRectText::InsertRaw(const std::wstring& text)
{
    ReplaceText(caret_, 0, text);
    caret_ += text.size();
    ClearSelection();
    anchor_ = caret_;
}

void CUIViewRectText::InsertTypedText(wchar_t character, bool record)
{
    if (!editing_)
        return;
    float size[2] = {0.0f, 0.0f};
    // A character the renderer cannot measure is refused before the selection is touched, so the
    // selected text survives.
    if (!draw_ || !draw_->MeasureText(std::wstring(1, character), &font_, size, true))
        return;
    // Replacing a selection pushes two records, the deletion and then the insertion, so it takes
    // two undo steps.
    if (record && HasSelection())
        DeleteSelection(true);
    CTextUndoRecord* pushed = record ? &PushRecord(CTextUndoRecord::kTyped, std::wstring(1, character)) : nullptr;
    InsertRaw(std::wstring(1, character));
    Changed();
    if (pushed)
        CompleteRecord(*pushed);
}

void CUIViewRectText::InsertText(const std::wstring& text, bool record)
{
    if (!editing_)
        return;
    std::wstring clean;
    for (wchar_t c : text) {
        if (c != L'\r')
            clean += c;
    }
    // Nothing to insert, so the selection stays as well.
    if (clean.empty())
        return;
    if (record && HasSelection())
        DeleteSelection(true);
    CTextUndoRecord* pushed = record ? &PushRecord(CTextUndoRecord::kPaste, clean) : nullptr;
    const std::size_t start = caret_;
    InsertRaw(clean);
    Changed();
    if (pushed) {
        CompleteRecord(*pushed);
        // Replaces the positions captured before the insertion with the range of the new text,
        // which undo deletes: three characters pasted at index 2 give 2 to 5.
        pushed->selectionStart = PosFromIndex(start);
        pushed->selectionEnd = PosFromIndex(caret_);
        pushed->anchor = pushed->selectionStart;
    }
}

void CUIViewRectText::NewLine(bool record)
{
    if (!editing_)
        return;
    if (record && HasSelection())
        DeleteSelection(true);
    CTextUndoRecord* pushed = record ? &PushRecord(CTextUndoRecord::kEnter, L"") : nullptr;
    InsertRaw(std::wstring(1, kParagraphEnd));
    Changed();
    if (pushed)
        CompleteRecord(*pushed);
}

void CUIViewRectText::Backspace(bool record)
{
    if (!editing_)
        return;
    if (record && HasSelection()) {
        DeleteSelection(true);
        return;
    }
    if (caret_ == 0)
        return;
    const wchar_t gone = text_[caret_ - 1];
    CTextUndoRecord* pushed = nullptr;
    // The removed character decides the inverse: a paragraph end comes back through NewLine and
    // needs no text, any other character is typed again from the record.
    if (record)
        pushed = gone == kParagraphEnd ? &PushRecord(CTextUndoRecord::kJoinBackward, L"")
                                       : &PushRecord(CTextUndoRecord::kBackspace, std::wstring(1, gone));
    ReplaceText(caret_ - 1, 1, L"");
    --caret_;
    ClearSelection();
    anchor_ = caret_;
    Changed();
    if (pushed)
        CompleteRecord(*pushed);
}

void CUIViewRectText::DeleteForward(bool record)
{
    if (!editing_)
        return;
    if (record && HasSelection()) {
        DeleteSelection(true);
        return;
    }
    if (caret_ >= text_.size())
        return;
    const wchar_t gone = text_[caret_];
    // A paragraph end goes alone, recorded as a join, so one undo brings
    // it back whatever of the next line fits.
    CTextUndoRecord* pushed = nullptr;
    if (record)
        pushed = gone == kParagraphEnd ? &PushRecord(CTextUndoRecord::kJoinForward, L"")
                                       : &PushRecord(CTextUndoRecord::kDeleteForward, std::wstring(1, gone));
    ReplaceText(caret_, 1, L"");
    ClearSelection();
    anchor_ = caret_;
    Changed();
    if (pushed)
        CompleteRecord(*pushed);
}

void CUIViewRectText::DeleteSelection(bool record)
{
    if (!HasSelection())
        return;
    // The selected text must be recorded before it is removed. It has CR LF at paragraph ends;
    // InsertText drops the CR when undo puts it back.
    CTextUndoRecord* pushed = record ? &PushRecord(CTextUndoRecord::kDeleteSelection, GetSelectedText()) : nullptr;
    ReplaceText(selStart_, selEnd_ - selStart_, L"");
    caret_ = selStart_;
    ClearSelection();
    anchor_ = caret_;
    Changed();
    if (pushed)
        CompleteRecord(*pushed);
}

std::wstring CUIViewRectText::GetSelectedText() const
{
    std::wstring out;
    for (std::size_t i = selStart_; i < selEnd_ && i < text_.size(); ++i) {
        if (text_[i] == kParagraphEnd)
            out += L"\r\n";
        else
            out += text_[i];
    }
    return out;
}

std::wstring CUIViewRectText::GetText() const
{
    std::wstring out;
    for (wchar_t c : text_) {
        if (c == kParagraphEnd)
            out += L"\r\n";
        else
            out += c;
    }
    return out;
}

// ---- Input ----

bool CUIViewRectText::OnKeyDown(int key)
{
    if (!editing_)
        return false;
    const bool shift = KeyHeld(os::VK_SHIFT);
    switch (key) {
    case os::VK_TAB: EndEdit(true); break;
    case os::VK_RETURN: NewLine(true); break;
    case os::VK_LEFT: MoveCaret(-1, shift); break;
    case os::VK_RIGHT: MoveCaret(1, shift); break;
    case os::VK_UP: MoveCaretLine(-1, shift); break;
    case os::VK_DOWN: MoveCaretLine(1, shift); break;
    case os::VK_DELETE: DeleteForward(true); break;
    default: break;
    }
    return true;
}

void CUIViewRectText::OnCharMsg(wchar_t character, bool ctrl)
{
    if (!editing_)
        return;
    // Tested before ctrl, so Backspace works with or without it.
    if (character == kBackspaceChar) {
        Backspace(true);
        return;
    }
    if (!ctrl) {
        InsertTypedText(character, true);
        return;
    }
    switch (character) {
    case kCtrlA: SelectAll(); break;
    case kCtrlC: CopyTextToClipboard(GetSelectedText()); break;
    case kCtrlX:
        CopyTextToClipboard(GetSelectedText());
        DeleteSelection(true);
        break;
    case kCtrlV: {
        std::wstring pasted;
        if (GetClipboardText(pasted))
            InsertText(pasted, true);
        break;
    }
    case kCtrlY: history_.Redo(); break;
    case kCtrlZ: history_.Undo(); break;
    default: break;
    }
}

bool CUIViewRectText::OnLButtonDown(os::POINT point, bool shift)
{
    if (!editing_ || !element_)
        return false;
    // The hit area covers all lines, even where they reach below the height the box had when the
    // edit began.
    const CIntRect box{int(BoxLeft()), int(BoxTop()), int(BoxLeft()) + boxWidth_,
                       int(BoxTop()) + std::max(boxHeight_, int(layout_.GetLines().size()) * lineStep_)};
    // A click outside commits the text and returns false, so the caller can tell that the editor
    // did not use it.
    if (point.x < box.left || point.x >= box.right || point.y < box.top || point.y >= box.bottom) {
        EndEdit(false);
        return false;
    }
    const std::size_t index = IndexFromPoint(point);
    mouseSelecting_ = true;
    // With the mouse captured, a drag keeps selecting outside the window, and the button's release
    // still arrives here.
    if (window_)
        os::SetCapture(window_);
    if (shift) {
        ExtendTo(index);
    } else {
        caret_ = index;
        ClearSelection();
        anchor_ = caret_;
        PlaceCaret();
        Repaint();
    }
    return true;
}

bool CUIViewRectText::OnLButtonUp()
{
    if (!editing_)
        return false;
    // The capture is given back only if a press in the text took it.
    if (mouseSelecting_) {
        mouseSelecting_ = false;
        os::ReleaseCapture();
    }
    return true;
}

bool CUIViewRectText::OnMouseMove(os::POINT point)
{
    if (!editing_)
        return false;
    if (mouseSelecting_)
        ExtendTo(IndexFromPoint(point));
    return true;
}

// ---- Paint ----

void CUIViewRectText::Paint(float zoom)
{
    // Kept even with no edit running: BeginEdit falls back on it when the draw object has no
    // positive zoom.
    zoom_ = zoom;
    if (!editing_ || !draw_ || !element_)
        return;
    const float left = BoxLeft();
    float top = BoxTop();
    // With a spacing above 5 the selection band is limited to the line height plus 10 and centred:
    // height 20 and spacing 8 give a step of 36, a band of 30 and an offset of 3. Otherwise bands
    // fill the step and touch each other.
    const bool wide = spacing_ > kWideSpacing;
    const int bandHeight = wide ? lineHeight_ + 10 : lineStep_;
    const int bandOffset = wide ? (lineStep_ - bandHeight) / 2 : 0;
    for (const CEditLine& line : layout_.GetLines()) {
        const std::size_t end = line.start + line.text.size();
        // Clamping splits the line into the parts before, in and after the selection. For a line
        // from 10 to 20 and a selection from 14 to 30 these are 10 to 14, 14 to 20 and an empty
        // one, which is skipped.
        const std::size_t from = std::clamp(selStart_, line.start, end);
        const std::size_t to = std::clamp(selEnd_, line.start, end);
        float x = left + float(line.xOffset);
        for (std::size_t part = 0; part < 3; ++part) {
            const std::size_t a = part == 0 ? line.start : (part == 1 ? from : to);
            const std::size_t b = part == 0 ? from : (part == 1 ? to : end);
            if (a >= b)
                continue;
            float width = 0.0f;
            for (std::size_t i = a; i < b; ++i)
                width += CharWidth(text_[i]);
            const bool selected = part == 1;
            // The band goes first, as the text is drawn over it.
            if (selected)
                draw_->FillRect(&selectionBrush_, x, top + float(bandOffset), width, float(bandHeight));
            draw_->DrawText(selected ? &selectedTextBrush_ : &textBrush_, ShownText(a, b), x,
                            top + float(spacing_), width + 1.0f, float(line.height), &font_, 0, 1.0f);
            // Advancing by the summed character widths joins the parts where PosFromIndex would
            // put the caret.
            x += width;
        }
        top += float(lineStep_);
    }
}
