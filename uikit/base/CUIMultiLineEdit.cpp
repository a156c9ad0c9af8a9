/*
 * Keeps the text as one string and edits it by index: caret_ and anchor_ are the two ends of the
 * selection, and lines_ is a table of line spans derived from the text. Typing, deleting and
 * pasting go through ReplaceSel, which ends in Changed to refresh the table, scroll bar and view.
 * Mouse and arrow keys go through MoveCaret, with IndexAt and XOf converting between pixels and
 * indexes. After a write to text_, SplitLines has to run before LineOf, XOf or painting, since
 * they rely on lines_.
 */
#include "uikit/base/CUIMultiLineEdit.h"

#include "platform/gfx/DC.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/Clipboard.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIBaseWnd.h"

#include <algorithm>
#include <cmath>

namespace {

const std::wstring kClassName = L"CUIMultiLineEdit";
constexpr os::COLORREF kBack = os::RGB(255, 255, 255);
constexpr gfx::Color kText = gfx::Color::FromRgb(0, 0, 0);
constexpr gfx::Color kSelectionBack = gfx::Color::FromRgb(0, 120, 215);
constexpr gfx::Color kSelectionText = gfx::Color::FromRgb(255, 255, 255);
constexpr int kLeftMargin = 1;
constexpr int kWheelLines = 3;

// Carets and clicks need text widths outside painting, so a one-pixel bitmap backs a graphics
// object for measuring. Each thread has its own pair. scratch is declared first because graphics
// is built on it and must be destroyed before it.
gfx::Graphics& MeasuringGraphics()
{
    thread_local gfx::Bitmap scratch(1, 1);
    thread_local gfx::Graphics graphics(scratch);
    return graphics;
}

bool ControlDown()
{
    return os::GetKeyState(os::VK_CONTROL) < 0;
}

bool ShiftDown()
{
    return os::GetKeyState(os::VK_SHIFT) < 0;
}

}

bool CUIMultiLineEdit::Create(os::DWORD style, const os::RECT& rect, os::CWnd* parent, os::UINT id)
{
    CUIBaseWnd::RegisterWndClass(kClassName);
    return CreateEx(0, kClassName, L"", style | os::WS_VSCROLL, rect, parent ? parent->GetSafeHwnd() : nullptr, id);
}

void CUIMultiLineEdit::SetFont(const gfx::GdiFont* font)
{
    font_ = font;
    Changed();
}

const gfx::Font& CUIMultiLineEdit::DrawingFont() const
{
    static const gfx::GdiFont fallback(gfx::LogFont{18});
    return (font_ ? font_ : &fallback)->DrawingFont();
}

// The fallback has the same size, 18, as the one in DrawingFont; change both together or rows no
// longer match the drawn text. The minimum of 1 keeps the divisions by this height in VisibleLines
// and IndexAt from dividing by zero.
int CUIMultiLineEdit::LineHeight() const
{
    static const gfx::GdiFont fallback(gfx::LogFont{18});
    return std::max(1, (font_ ? font_ : &fallback)->GetTextMetrics().height);
}

void CUIMultiLineEdit::SetText(const std::wstring& text)
{
    text_ = text;
    caret_ = anchor_ = 0;
    firstLine_ = 0;
    Changed();
}

// Both ends are clamped to the text length. end becomes the caret, so a start beyond end puts the
// caret at the left of the selection.
void CUIMultiLineEdit::SetSel(std::size_t start, std::size_t end)
{
    anchor_ = std::min(start, text_.size());
    caret_ = std::min(end, text_.size());
    EnsureCaretVisible();
    Invalidate(false);
}

// An empty selection makes this an insertion, and an empty text makes it a deletion. The start is
// saved first because it is derived from caret_ and anchor_, which are both moved behind the new
// text.
void CUIMultiLineEdit::ReplaceSel(const std::wstring& text)
{
    const std::size_t start = SelStart();
    text_.replace(start, SelEnd() - start, text);
    caret_ = anchor_ = start + text.size();
    Changed();
}

// For "ab\r\ncd" the spans are {0, 2} and {4, 2}: the break belongs to neither. The last span is
// added even when it is empty, so lines_ has at least one entry and empty text is one line of
// length 0.
void CUIMultiLineEdit::SplitLines()
{
    lines_.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != L'\n')
            continue;
        const std::size_t end = i > start && text_[i - 1] == L'\r' ? i - 1 : i;
        lines_.push_back({start, end - start});
        start = i + 1;
    }
    lines_.push_back({start, text_.size() - start});
}

// The line table comes first because the scroll bar and the caret are computed from it. Without a
// window the rest is skipped, so text and font can be set before Create.
void CUIMultiLineEdit::Changed()
{
    SplitLines();
    if (!m_hWnd)
        return;
    UpdateScrollBar();
    EnsureCaretVisible();
    Invalidate(false);
}

// Counts whole rows only, and at least one even in a window lower than a line, so paging still
// moves.
int CUIMultiLineEdit::VisibleLines() const
{
    return std::max(1, GetClientRect().Height() / LineHeight());
}

void CUIMultiLineEdit::UpdateScrollBar()
{
    os::SCROLLINFO info;
    info.fMask = os::SIF_RANGE | os::SIF_PAGE | os::SIF_POS;
    // The range is inclusive. With 10 lines and 4 visible, nMax is 9 and the page 4, so the thumb
    // stops at 6, the same limit ScrollTo applies.
    info.nMax = LineCount() - 1;
    info.nPage = os::UINT(VisibleLines());
    info.nPos = firstLine_;
    os::SetScrollInfo(m_hWnd, os::SB_VERT, &info, true);
}

// Callers may pass a line out of range: the clamp stops at the position that shows the last line
// at the bottom, or at 0 when everything fits.
void CUIMultiLineEdit::ScrollTo(int firstLine)
{
    firstLine = std::clamp(firstLine, 0, std::max(0, LineCount() - VisibleLines()));
    if (firstLine == firstLine_)
        return;
    firstLine_ = firstLine;
    os::SetScrollPos(m_hWnd, os::SB_VERT, firstLine_, true);
    Invalidate(false);
    PlaceCaret();
}

void CUIMultiLineEdit::EnsureCaretVisible()
{
    const int line = LineOf(caret_);
    if (line < firstLine_)
        ScrollTo(line);
    else if (line >= firstLine_ + VisibleLines())
        ScrollTo(line - VisibleLines() + 1);
    // ScrollTo returns early when the first line stays the same, so the caret still has to be
    // placed here.
    PlaceCaret();
}

int CUIMultiLineEdit::LineOf(std::size_t index) const
{
    auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                  [](std::size_t i, const Line& line) { return i < line.start; });
    return int(after - lines_.begin()) - 1;
}

float CUIMultiLineEdit::XOf(std::size_t index) const
{
    const Line& line = lines_[std::size_t(LineOf(index))];
    const std::wstring prefix = text_.substr(line.start, index - line.start);
    if (prefix.empty())
        return kLeftMargin;
    // A closing mark keeps trailing spaces in the measured width.
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    const float withMark = MeasuringGraphics().MeasureString(prefix + L"|", DrawingFont(), {}, format).width;
    const float mark = MeasuringGraphics().MeasureString(L"|", DrawingFont(), {}, format).width;
    return kLeftMargin + withMark - mark;
}

std::size_t CUIMultiLineEdit::IndexAt(os::POINT point) const
{
    const int row = std::clamp(firstLine_ + point.y / LineHeight(), 0, LineCount() - 1);
    const Line& line = lines_[std::size_t(row)];
    // The first position at or right of the point, then the nearer of it and
    // the one before; positions grow from left to right.
    std::size_t low = line.start;
    // The end of the line is a valid answer, so a point right of the text yields the position
    // after its last character, before the break.
    std::size_t high = line.start + line.length;
    const float x = float(point.x);
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (XOf(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    // With positions at x 1, 9 and 17 and a point at 12, the search stops at 17. The distance of 3
    // to 9 beats 5 to 17, so the earlier index wins; a tie keeps the later one.
    if (low > line.start && x - XOf(low - 1) < XOf(low) - x)
        return low - 1;
    return low;
}

void CUIMultiLineEdit::PlaceCaret()
{
    if (!focused_)
        return;
    const int row = LineOf(caret_) - firstLine_;
    os::SetCaretPos(int(XOf(caret_)), row * LineHeight());
}

// With extend the anchor stays where it was and the selection grows or shrinks with the caret;
// without it the anchor follows and the selection collapses.
void CUIMultiLineEdit::MoveCaret(std::size_t index, bool extend)
{
    caret_ = std::min(index, text_.size());
    if (!extend)
        anchor_ = caret_;
    EnsureCaretVisible();
    Invalidate(false);
}

std::size_t CUIMultiLineEdit::Step(std::size_t index, int direction) const
{
    if (direction < 0) {
        if (index == 0)
            return 0;
        if (text_[index - 1] == L'\n' && index >= 2 && text_[index - 2] == L'\r')
            return index - 2;
        return index - 1;
    }
    if (index >= text_.size())
        return text_.size();
    if (text_[index] == L'\r' && index + 1 < text_.size() && text_[index + 1] == L'\n')
        return index + 2;
    return index + 1;
}

// No column is remembered between calls: the x comes from the current index each time, so crossing
// a short line can change the column.
std::size_t CUIMultiLineEdit::Vertical(std::size_t index, int lines) const
{
    const int row = LineOf(index);
    const int target = std::clamp(row + lines, 0, LineCount() - 1);
    // There is no line further on, so Up on the first line goes to the start of the text and Down
    // on the last line to its end.
    if (target == row)
        return lines < 0 ? lines_.front().start : text_.size();
    const os::POINT at{int(XOf(index)), (target - firstLine_) * LineHeight()};
    return IndexAt(at);
}

void CUIMultiLineEdit::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        const os::RECT client = GetClientRect();
        if (!client.IsEmpty()) {
            gfx::Bitmap bitmap(client.Width(), client.Height());
            gfx::MemoryDC memory;
            memory.SelectBitmap(&bitmap);
            memory.FillSolidRect(0, 0, client.Width(), client.Height(), kBack);
            {
                // The inner scope ends the graphics object's life before the bitmap is copied to
                // the window.
                gfx::Graphics g(memory);
                gfx::SolidBrush text(kText);
                gfx::SolidBrush selectionBack(kSelectionBack);
                gfx::SolidBrush selectionText(kSelectionText);
                gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
                format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
                const int height = LineHeight();
                // One row more than VisibleLines counts, so a line cut off by the bottom edge is
                // painted too.
                const int last = std::min(LineCount(), firstLine_ + VisibleLines() + 1);
                for (int row = firstLine_; row < last; ++row) {
                    const Line& line = lines_[std::size_t(row)];
                    const float y = float((row - firstLine_) * height);
                    // Clamping the selection to the line's span gives its part on this row. For a
                    // line from 4 to 6 and a selection from 1 to 5 that is 4 to 5; a row outside
                    // the selection gets two equal ends and no highlight.
                    const std::size_t from = std::clamp(SelStart(), line.start, line.start + line.length);
                    const std::size_t to = std::clamp(SelEnd(), line.start, line.start + line.length);
                    if (to > from)
                        g.FillRectangle(selectionBack, XOf(from), y, XOf(to) - XOf(from), float(height));
                    g.DrawString(text_.substr(line.start, line.length), DrawingFont(),
                                 {float(kLeftMargin), y, 0, float(height)}, format, text);
                    // The selected part is drawn again in its own colour over the highlight and
                    // the normal text.
                    if (to > from)
                        g.DrawString(text_.substr(from, to - from), DrawingFont(), {XOf(from), y, 0, float(height)},
                                     format, selectionText);
                }
            }
            dc.BitBlt(0, 0, client.Width(), client.Height(), memory, 0, 0);
            memory.SelectBitmap(nullptr);
        }
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIMultiLineEdit::OnSize(int, int)
{
    DefaultHandling();
    UpdateScrollBar();
}

void CUIMultiLineEdit::OnSetFocus(os::HWND)
{
    // Has to precede PlaceCaret, which does nothing while focused_ is false.
    focused_ = true;
    os::CreateCaret(m_hWnd, 1, LineHeight());
    PlaceCaret();
    os::ShowCaret(m_hWnd);
}

void CUIMultiLineEdit::OnKillFocus(os::HWND)
{
    focused_ = false;
    os::DestroyCaret();
}

void CUIMultiLineEdit::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    // Focus comes first so that the caret exists when MoveCaret positions it. The capture taken
    // below keeps a drag reporting moves outside the window.
    SetFocus();
    MoveCaret(IndexAt(point), flags.shift);
    selecting_ = true;
    SetCapture();
}

void CUIMultiLineEdit::OnMouseMove(os::MouseFlags, os::POINT point)
{
    if (selecting_)
        MoveCaret(IndexAt(point), true);
}

void CUIMultiLineEdit::OnLButtonUp(os::MouseFlags, os::POINT)
{
    if (!selecting_)
        return;
    selecting_ = false;
    os::ReleaseCapture();
}

void CUIMultiLineEdit::OnKeyDown(int vk, os::KeyFlags)
{
    const bool shift = ShiftDown();
    const bool control = ControlDown();
    // Only Home and End read this reference. ReplaceSel rebuilds lines_, so it must not be used
    // after an edit.
    const Line& line = lines_[std::size_t(LineOf(caret_))];
    switch (vk) {
    case os::VK_LEFT: MoveCaret(Step(caret_, -1), shift); return;
    case os::VK_RIGHT: MoveCaret(Step(caret_, 1), shift); return;
    case os::VK_UP: MoveCaret(Vertical(caret_, -1), shift); return;
    case os::VK_DOWN: MoveCaret(Vertical(caret_, 1), shift); return;
    case os::VK_HOME: MoveCaret(control ? 0 : line.start, shift); return;
    case os::VK_END: MoveCaret(control ? text_.size() : line.start + line.length, shift); return;
    case os::VK_BACK:
        // With nothing selected, the anchor steps over one character or a whole "\r\n", and
        // ReplaceSel removes what lies between. At the start of the text the step stays put and
        // nothing is removed.
        if (SelStart() == SelEnd())
            anchor_ = Step(caret_, -1);
        ReplaceSel(L"");
        return;
    case os::VK_DELETE:
        if (SelStart() == SelEnd())
            anchor_ = Step(caret_, 1);
        ReplaceSel(L"");
        return;
    default: break;
    }
    if (!control) {
        DefaultHandling();
        return;
    }
    switch (vk) {
    case 'A': SetSel(0, text_.size()); return;
    case 'C':
        if (SelEnd() > SelStart())
            os::Clipboard::SetText(text_.substr(SelStart(), SelEnd() - SelStart()));
        return;
    case 'X':
        if (SelEnd() > SelStart()) {
            os::Clipboard::SetText(text_.substr(SelStart(), SelEnd() - SelStart()));
            ReplaceSel(L"");
        }
        return;
    case 'V':
        if (auto pasted = os::Clipboard::GetText())
            ReplaceSel(*pasted);
        return;
    default: DefaultHandling();
    }
}

void CUIMultiLineEdit::OnChar(wchar_t character, os::KeyFlags)
{
    if (character == L'\r') {
        ReplaceSel(L"\r\n");
        return;
    }
    // Control characters come from keys handled on key down.
    if (character < L' ' || ControlDown())
        return;
    ReplaceSel(std::wstring(1, character));
}

// The targets are not checked here, since ScrollTo limits them.
void CUIMultiLineEdit::OnVScroll(int code, int position)
{
    switch (code) {
    case os::SB_LINEUP: ScrollTo(firstLine_ - 1); break;
    case os::SB_LINEDOWN: ScrollTo(firstLine_ + 1); break;
    case os::SB_PAGEUP: ScrollTo(firstLine_ - VisibleLines()); break;
    case os::SB_PAGEDOWN: ScrollTo(firstLine_ + VisibleLines()); break;
    case os::SB_THUMBTRACK:
    case os::SB_THUMBPOSITION: ScrollTo(position); break;
    default: break;
    }
}

os::LRESULT CUIMultiLineEdit::OnMouseWheel(os::MouseFlags, int delta, os::POINT)
{
    // One notch forward, a delta of 120, moves the view up 3 lines. The division comes first, so
    // only whole notches count.
    ScrollTo(firstLine_ - delta / os::WHEEL_DELTA * kWheelLines);
    return 1;
}
