/*
 * Holds the text, label, options and focus handling of a one-line edit field. The text is kept as
 * cells, one per character with its measured width, and the caret and selection are pixel
 * positions derived from them. SetValueText can instead store a plain string on an unfocused
 * field; it becomes cells when the field gets the focus or is selected whole. The button either
 * notifies the parent or opens a CUIDrop over the options, whose PopupDone message comes back to
 * OnListDone. Parents hear of changes through messages that carry a pointer to the field.
 */
#include "uikit/controls/CUIEdit.h"

#include "platform/os/CodePage.h"
#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUWndElemeValue.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

constexpr int kCaretHeightUnmeasured = 15;
constexpr int kListExtraWidth = 10;
constexpr int kListMaxWidth = 500;

// Calls for different sides add up in one border. A side outside 0 to 3 stands for the whole
// rectangle, whose line is kept in the left slot.
void SetBorderLine(std::optional<CUIEditBorder>& border, int width, os::COLORREF colour, int dashStyle, int side)
{
    if (!border)
        border.emplace();
    const CUIEditBorderLine line{width, colour, gfx::DashStyle(dashStyle)};
    switch (side) {
    case 0: border->left = line; break;
    case 1: border->top = line; break;
    case 2: border->right = line; break;
    case 3: border->bottom = line; break;
    default:
        border->wholeRectangle = true;
        border->left = line;
        break;
    }
}

}

CUIEdit::CUIEdit() = default;

CUIEdit::~CUIEdit() = default;

// Fonts set beforehand are kept, and only a missing face or colour gets a default. The brushes
// take the colours as they are at this point; SetTextFont and SetLabelFont merely store theirs, so
// they belong before this call.
bool CUIEdit::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, int editType)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIEdit");
    type_ = editType;
    if (cellFont_.face.empty())
        cellFont_.face = DefaultFace();
    if (labelFont_.face.empty())
        labelFont_.face = DefaultFace();
    if (cellFont_.colour == kNoColor)
        cellFont_.colour = os::RGB(0, 0, 0);
    if (labelFont_.colour == kNoColor)
        labelFont_.colour = kTextColour;
    cellTextBrush_ = CreateSolidBrush(cellFont_.colour);
    selectionBrush_ = CreateSolidBrush(selectionColour_);
    selectedTextBrush_ = CreateSolidBrush(selectedTextColour_);
    backBrush_ = CreateSolidBrush(backColour_);
    labelBrush_ = CreateSolidBrush(labelFont_.colour);
    width_ = rect.Width();
    height_ = rect.Height();
    MeasureLabel();
    if (type_ != kText && type_ != kNumber) {
        buttonBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
        buttonHoverBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
        buttonHighlightBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    }
    return created;
}

void CUIEdit::SetLabel(const std::wstring& text, int gap, int position)
{
    label_ = text;
    labelGap_ = gap;
    labelPosition_ = position;
    labelMeasured_ = false;
    // Measuring needs a window; without one, Create does it later.
    if (m_hWnd)
        MeasureLabel();
}

// The measured size and gap stay as they were, so the text does not shift even if the new label is
// wider.
void CUIEdit::SetLabelText(const std::wstring& text, bool redraw)
{
    label_ = text;
    if (redraw)
        Invalidate(false);
}

// Cells that already exist keep the widths measured with the old font until the text is set again.
void CUIEdit::SetTextFont(const std::wstring& face, os::COLORREF colour, float size, int style)
{
    cellFont_ = {face, colour, size, style};
}

void CUIEdit::SetLabelFont(const std::wstring& face, os::COLORREF colour, float size, int style)
{
    labelFont_ = {face, colour, size, style};
}

void CUIEdit::SetBorder(int width, os::COLORREF colour, int dashStyle, int side)
{
    SetBorderLine(border_, width, colour, dashStyle, side);
}

void CUIEdit::SetFocusBorder(int width, os::COLORREF colour, int dashStyle, int side)
{
    SetBorderLine(focusBorder_, width, colour, dashStyle, side);
}

void CUIEdit::SetLineBorders(os::COLORREF normal, os::COLORREF focused, int side)
{
    SetBorder(1, normal, kSolidLine, side);
    SetFocusBorder(1, focused, kSolidLine, side);
}

// Returns 0 when measuring fails. Each success also updates lineHeight_, which sets the caret
// height and the row height of the list. For a space, if "| |" is 9 wide and "||" is 6, the
// advance is 3.
int CUIEdit::Measure(const std::wstring& text, const CUIFontSpec& font)
{
    os::SIZE size;
    // A space measures as nothing on its own; its advance is what it adds
    // between two marks.
    if (!text.empty() && text.find_first_not_of(L' ') == std::wstring::npos) {
        os::SIZE marks;
        if (!UIToolkit().MeasureText(m_hWnd, L"|" + text + L"|", font.face, int(font.size), &size, true, font.style == 1)
            || !UIToolkit().MeasureText(m_hWnd, L"||", font.face, int(font.size), &marks, true, font.style == 1))
            return 0;
        lineHeight_ = size.cy;
        return size.cx - marks.cx;
    }
    if (!UIToolkit().MeasureText(m_hWnd, text, font.face, int(font.size), &size, true, font.style == 1))
        return 0;
    lineHeight_ = size.cy;
    return size.cx;
}

void CUIEdit::MeasureLabel()
{
    if (labelMeasured_ || label_.empty() || !m_hWnd)
        return;
    if (!UIToolkit().MeasureText(m_hWnd, label_, labelFont_.face, int(labelFont_.size), &labelSize_, true,
                              labelFont_.style == 1))
        throw std::runtime_error(os::ToUtf8(L"无法获取字体的大小"));
    labelMeasured_ = true;
    // A negative gap gives the width of the whole label column: -80 with a label 50 wide becomes a
    // gap of 30, and a label wider than 80 gets 0. The result replaces the setting, so it is
    // converted once.
    if (labelGap_ < 0)
        labelGap_ = std::max(0, -labelGap_ - labelSize_.cx);
    // The text start depends on the label's size, which has only now become known.
    caretX_ = TextStart();
}

// In a password field the cell shows and measures an asterisk and keeps the character in real;
// otherwise real stays empty. GetText chooses between them by password_, so that flag must not
// change while there are cells.
CUIEditCell CUIEdit::MakeCell(wchar_t character)
{
    CUIEditCell cell;
    cell.display = password_ ? std::wstring(L"*") : std::wstring(1, character);
    if (password_)
        cell.real = std::wstring(1, character);
    cell.width = Measure(cell.display, cellFont_);
    return cell;
}

// Cell positions count from the start of the text and ignore scrolling. Widths of 7, 7 and 3 give
// x values 0, 7 and 14. Any change to the cells has to be followed by this, since TextWidth trusts
// the last cell's x.
void CUIEdit::RecalcX()
{
    int x = 0;
    for (CUIEditCell& cell : cells_) {
        cell.x = x;
        x += cell.width;
    }
}

int CUIEdit::TextWidth() const
{
    return cells_.empty() ? 0 : cells_.back().x + cells_.back().width;
}

bool CUIEdit::HasButton() const
{
    return type_ == kCombo || type_ == kPickList || type_ == kTextWithButton || type_ == kReadOnlyWithButton;
}

// A label above takes no room on the left. Beside the text, a fixed caption width overrides the
// measured one: a label of 50 with gap 8 and padding 4 puts the text at 62.
int CUIEdit::TextStart() const
{
    if (labelPosition_ == kLabelAbove)
        return padding_.left;
    const int caption = captionWidth_ > 0 ? captionWidth_ : (label_.empty() ? 0 : labelSize_.cx);
    return caption + labelGap_ + padding_.left;
}

int CUIEdit::TextTop() const
{
    return labelPosition_ == kLabelAbove ? labelSize_.cy + labelGap_ + padding_.top : padding_.top;
}

int CUIEdit::RightReserve() const
{
    return padding_.right + (HasButton() ? kButtonWidth : 0);
}

// The result is not held at zero, so a narrow field with a wide label can give a negative width.
int CUIEdit::TextAreaWidth() const
{
    return width_ - TextStart() - RightReserve();
}

os::RECT CUIEdit::ButtonRect() const
{
    // The right padding cancels out: with a button the rectangle is the last kButtonWidth pixels
    // of the field, without one its width is zero.
    return {width_ + padding_.right - RightReserve(), TextTop(), width_, height_ - padding_.bottom};
}

// The parent at creation and the present one differ if the window has been moved to another
// parent. SendMessage waits, so the parent has handled the message by the time this returns.
os::LRESULT CUIEdit::Notify(os::UINT message, os::WPARAM value, bool toCreationParent)
{
    const os::HWND target = toCreationParent ? parentHwnd_ : os::GetParent(m_hWnd);
    return os::SendMessage(target, message, value, reinterpret_cast<os::LPARAM>(this));
}

void CUIEdit::GetText(std::wstring& out) const
{
    out = GetText();
}

std::wstring CUIEdit::GetText() const
{
    // While a plain value is stored, the cells may still hold older text, so the value wins.
    if (valueText_)
        return *valueText_;
    std::wstring text;
    for (const CUIEditCell& cell : cells_)
        text += password_ ? cell.real : cell.display;
    return text;
}

void CUIEdit::DescribeItems(os::ItemSink& sink) const
{
    std::wstring shown = valueText_.value_or(L"");
    // Once the text is in cells, their display form is reported, which is asterisks for a
    // password.
    if (!valueText_)
        for (const CUIEditCell& cell : cells_)
            shown += cell.display;
    sink.Text(shown);
    if (label_.empty())
        return;
    const int labelWidth = captionWidth_ > 0 ? captionWidth_ : labelSize_.cx;
    sink.Item({.text = label_,
               .rect = {padding_.left, padding_.top, padding_.left + labelWidth, padding_.top + labelSize_.cy},
               .enabled = IsWindowEnabled()});
}

void CUIEdit::DropUndo()
{
    // An undo record refers to cell positions of the old text.
    undo_.reset();
    typingRun_ = false;
    // The selection is in pixels along the old text, so it goes as well.
    selStart_ = selEnd_ = 0;
}

// The parent is not notified. A caret index of -1 stands for the place in front of the first cell;
// a focused field moves the caret on to the end.
void CUIEdit::SetText(const std::wstring& text, bool redraw)
{
    valueText_.reset();
    DropUndo();
    scroll_ = 0;
    caretIndex_ = -1;
    cells_.clear();
    cells_.reserve(text.size());
    for (wchar_t character : text)
        cells_.push_back(MakeCell(character));
    RecalcX();
    caretX_ = TextStart();
    if (focused_)
        MoveCaretToEnd();
    if (redraw)
        Invalidate(false);
}

void CUIEdit::SetValueText(const std::wstring& text)
{
    // A focused field needs cells for its caret, so the text is built at once.
    if (focused_) {
        SetText(text, true);
        return;
    }
    DropUndo();
    valueText_ = text;
    if (text.empty()) {
        cells_.clear();
    } else {
        os::SIZE measured;
        // One full-height character is measured for the line height alone, sparing a measurement
        // per character.
        if (UIToolkit().MeasureText(m_hWnd, L"我", cellFont_.face, int(cellFont_.size), &measured, true, false))
            lineHeight_ = measured.cy;
    }
    Invalidate(false);
}

void CUIEdit::CellsFromValueText()
{
    // SetText resets valueText_ before it reads its argument, so it must be given a copy.
    if (valueText_)
        SetText(std::wstring(*valueText_), false);
}

void CUIEdit::AddOption(const std::wstring& text, int value, int icon, int hoverIcon)
{
    CUIDropOption option;
    option.text = text;
    CUIFontSpec font = cellFont_;
    // Options may be added before Create has filled in the face.
    if (font.face.empty())
        font.face = DefaultFace();
    option.textWidth = Measure(text, font);
    option.value = value;
    option.icon = icon;
    option.hoverIcon = hoverIcon;
    // The widest text later decides the width of the list.
    widestOption_ = std::max(widestOption_, option.textWidth);
    // Growing the vector can move the rows, which is why the selection is kept as an index and
    // pointers to options should not be held.
    GetOptions().push_back(std::move(option));
}

std::vector<CUIDropOption>& CUIEdit::GetOptions()
{
    if (!options_)
        options_ = std::make_unique<std::vector<CUIDropOption>>();
    return *options_;
}

// Without the reset the index stays and applies to whatever row takes that place next. Until then
// GetSelectedOption finds it out of range and returns null.
void CUIEdit::ClearOptions(bool resetSelection)
{
    GetOptions().clear();
    if (resetSelection)
        selectedOption_.reset();
}

CUIDropOption* CUIEdit::GetSelectedOption()
{
    if (!selectedOption_ || !options_ || *selectedOption_ >= options_->size())
        return nullptr;
    return &(*options_)[*selectedOption_];
}

// The first option with the value wins, and an unknown value changes nothing. If that option is
// already selected, the text is left alone, including anything typed since. No change notice is
// sent.
void CUIEdit::SelectOptionByValue(int value, bool redraw)
{
    std::vector<CUIDropOption>& options = GetOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].value != value)
            continue;
        if (selectedOption_ == i)
            return;
        selectedOption_ = i;
        SetText(options[i].text, redraw);
        return;
    }
}

// Picks the smallest control id above this one's, or the smallest of all when there is none. With
// fields 3, 5 and 9, field 5 leads to 9 and field 9 back to 3. The field itself is skipped, so
// alone in its parent it does nothing.
void CUIEdit::FocusNextEdit()
{
    const os::HWND parent = os::GetParent(m_hWnd);
    const int own = GetDlgCtrlID();
    os::CWnd* next = nullptr;
    os::CWnd* first = nullptr;
    int nextId = INT_MAX;
    int firstId = INT_MAX;
    for (os::HWND child : os::GetChildWindows(parent)) {
        os::CWnd* object = os::CWnd::FromHandlePermanent(child);
        if (!object || object == this)
            continue;
        // The fields a Tab moves between.
        if (!dynamic_cast<CUIEdit*>(object) && !dynamic_cast<CUWndElemeValue*>(object)
            && !dynamic_cast<CUITextArea*>(object))
            continue;
        const int id = os::GetDlgCtrlID(child);
        if (id > own && id < nextId) {
            next = object;
            nextId = id;
        }
        if (id < firstId) {
            first = object;
            firstId = id;
        }
    }
    os::CWnd* target = next ? next : first;
    if (!target)
        return;
    target->SetFocus();
    if (auto* edit = dynamic_cast<CUIEdit*>(target))
        edit->SelectAllText();
}

void CUIEdit::ShowCaret()
{
    if (caretShown_ || !IsEditable())
        return;
    if (lineHeight_ == 0) {
        os::SIZE measured;
        if (UIToolkit().MeasureText(m_hWnd, L"我", cellFont_.face, int(cellFont_.size), &measured, true, false))
            lineHeight_ = measured.cy;
    }
    os::CreateCaret(m_hWnd, 1, lineHeight_ ? lineHeight_ : kCaretHeightUnmeasured);
    // PlaceCaret ignores calls while this is false, so it has to be set first. A new caret starts
    // hidden, hence the ShowCaret at the end.
    caretShown_ = true;
    PlaceCaret();
    os::ShowCaret(m_hWnd);
}

void CUIEdit::PlaceCaret()
{
    if (caretShown_)
        os::SetCaretPos(caretX_, TextTop());
}

// The caret index names the cell in front of the caret. Text 250 wide in an area of 200 is
// scrolled by 50 and the caret stands at the right edge; shorter text is not scrolled.
void CUIEdit::MoveCaretToEnd()
{
    if (cells_.empty()) {
        caretX_ = TextStart();
        caretIndex_ = -1;
    } else {
        caretIndex_ = int(cells_.size()) - 1;
        const int total = TextWidth();
        const int area = TextAreaWidth();
        if (total > area) {
            scroll_ = total - area;
            caretX_ = TextStart() + area;
        } else {
            scroll_ = 0;
            caretX_ = TextStart() + total;
        }
    }
    PlaceCaret();
}

// The bounds are pixel offsets, not cell numbers. Redrawing is left to the caller.
void CUIEdit::SelectAll()
{
    if (cells_.empty())
        return;
    selStart_ = 0;
    selEnd_ = TextWidth();
}

void CUIEdit::SelectAllText()
{
    // A stored plain value has no cells yet, and both steps below work on cells.
    CellsFromValueText();
    MoveCaretToEnd();
    SelectAll();
    typingRun_ = false;
    Invalidate(false);
}

void CUIEdit::Activate()
{
    // The parent is told before the focus moves, so it can act first.
    Notify(ToolkitMsg::EditActivating, 0, true);
    SetFocus();
}

void CUIEdit::OnSetFocus(os::HWND)
{
    // This runs while focused_ is still false, so SetText leaves the caret in front of a newly
    // converted text instead of at its end.
    CellsFromValueText();
    focused_ = true;
    ShowCaret();
    if (focusBorder_)
        Invalidate(false);
}

void CUIEdit::OnKillFocus(os::HWND)
{
    EndEditing();
}

void CUIEdit::EndEditing()
{
    focused_ = false;
    caretShown_ = false;
    typingRun_ = false;
    // The selection has to be tested before it is cleared below, or its highlight would stay on
    // the screen.
    if (HasSelection() || focusBorder_)
        Invalidate(false);
    selStart_ = selEnd_ = 0;
    os::HideCaret(m_hWnd);
    os::DestroyCaret();
    if (focusLossNotice_)
        Notify(ToolkitMsg::EditFocusLost, 0, true);
}

void CUIEdit::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    width_ = width;
    height_ = height;
    buttonY_ = -1;
}

// The notice of focus loss is held back throughout, because the list takes the focus from this
// field and that is not the end of editing. Members are used after each message to the parent, so
// its handler must not destroy the field.
void CUIEdit::OnButtonClick()
{
    focusLossNotice_ = false;
    if (type_ == kTextWithButton || type_ == kReadOnlyWithButton) {
        Notify(ToolkitMsg::EditButton, 0);
    } else {
        // Told before the options are looked at: a parent that fills the
        // list when it opens (a server's databases) starts with none.
        if ((options_ && !options_->empty()) || type_ == kCombo || type_ == kPickList)
            os::SendMessage(os::GetParent(m_hWnd), ToolkitMsg::DropOpening, 0, 0);
        // The early return has to turn the notice on again itself.
        if (!options_ || options_->empty()) {
            focusLossNotice_ = true;
            return;
        }
        drop_ = std::make_unique<CUIDrop>();
        drop_->SetItems(options_.get());
        if (iconSheet_)
            drop_->SetIcon(iconSheet_, iconSize_.cx, iconSize_.cy, iconRow_);
        // The list is as wide as the text area or the widest option plus 10, whichever is more, up
        // to 500. An option of 180 over an area of 150 gives 190.
        const int width = std::clamp(std::max(widestOption_ + kListExtraWidth, TextAreaWidth()), 0, kListMaxWidth);
        drop_->SetPadding(5, 5, 5, 5);
        drop_->SetItemPadding(3, 5, 3, 5);
        // The point is in this field's client area: level with the text, just below the bottom
        // edge.
        drop_->Show(this, width, lineHeight_ ? lineHeight_ : kCaretHeightUnmeasured, TextStart(), height_);
        Invalidate(false);
    }
    focusLossNotice_ = true;
}

// Runs inside the list's own call to its owner, so the list is destroyed while its handler is
// still active. A value other than 1 closes the list without touching the text or notifying the
// parent.
void CUIEdit::OnListDone(os::WPARAM chosen)
{
    if (chosen == 1 && drop_) {
        if (CUIDropOption* option = drop_->GetChosenItem()) {
            // The chosen row lies in the vector owned here, so the distance from its start is the
            // index.
            selectedOption_ = std::size_t(option - options_->data());
            SetText(option->text, false);
        }
        if (focusAfterChoice_) {
            focusLossNotice_ = false;
            SetFocus();
            focusLossNotice_ = true;
            if (type_ == kCombo)
                MoveCaretToEnd();
        }
    }
    // The list must not report again while it goes.
    std::unique_ptr<CUIDrop> list = std::move(drop_);
    focusLossNotice_ = false;
    list.reset();
    focusLossNotice_ = true;
    Invalidate(false);
    // Sent last, when the list is gone and the new text and selection are in place.
    if (chosen == 1)
        Notify(ToolkitMsg::EditChanged, 2);
}

os::LRESULT CUIEdit::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::PopupDone:
        OnListDone(wParam);
        return 1;
    case ToolkitMsg::EditTakeFocus:
        SetFocus();
        // SetFocus has already turned a stored value into cells, so there is text to select. Other
        // types get the focus alone.
        if (type_ == kText || type_ == kCombo) {
            MoveCaretToEnd();
            SelectAll();
            Invalidate(false);
        }
        return 1;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

void CUIEdit::OnImeComposition()
{
    // The composition window follows the caret; number and pick-list fields leave it.
    if (type_ != kNumber && type_ != kPickList)
        os::ImmSetCompositionPoint(m_hWnd, {caretX_, TextTop()});
    DefaultHandling();
}

// Passes the value on as a single key press, so it gets the same handling as a key typed into the
// field.
void CUIEdit::OnUIMessage(os::WPARAM key)
{
    OnKeyDown(int(key), os::KeyFlags{1, false, false});
}
