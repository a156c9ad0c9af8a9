/*
 * Paints and runs a scrolling table whose state is a list of columns, a list of rows and the index
 * of the row under the pointer. An owner adds columns first, then fills rows cell by cell and adds
 * them; OnDraw paints nothing until Relayout has run once. UpdateLayout turns fonts, padding and
 * counts into heights and separator zones, which painting, DescribeItems and the mouse handlers
 * share, so they agree on where things lie. Mouse moves set the hover row or the active separator,
 * and the button and menu handlers act on what was set last. Cells match columns by position,
 * shifted by one when the check column is on.
 */
#include "canvas/draw/CGridViewWnd.h"

#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>

namespace {

constexpr int kCursorNormal = 0;
constexpr int kCursorSeparator = 3;
constexpr int kDefaultFontSize = 12;
// Indexes the four-element padding arrays of the header and the rows, so the order here must match
// how the style setters fill them.
enum Side { kLeft, kTop, kRight, kBottom };

}

CGridViewWnd::CGridViewWnd()
{
    for (CFontStyle* font : {&rowFont_, &headerFont_}) {
        font->family = UIToolkit().defaultFontName;
        font->size = kDefaultFontSize;
    }
}

CGridViewWnd::~CGridViewWnd() = default;

std::unique_ptr<CDrawBrush> CGridViewWnd::MakeBrush(os::COLORREF colour)
{
    // A COLORREF keeps red in its lowest byte, so 0xFEFCFF is split into red 255, green 252 and
    // blue 254.
    auto brush = std::make_unique<CDrawBrush>(255, int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    // Without a drawing back-end the brush is still returned, but it holds only its colour and has
    // not been prepared for drawing.
    if (draw_)
        draw_->PrepareBrush(brush.get());
    return brush;
}

std::unique_ptr<CDrawPen> CGridViewWnd::MakePen(os::COLORREF colour)
{
    auto pen = std::make_unique<CDrawPen>(255, int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF),
                                          1.0f, 0);
    if (draw_)
        draw_->PreparePen(pen.get());
    return pen;
}

bool CGridViewWnd::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CDrawWnd::Create(parent, L"CGridViewWnd", &rect, id);
    clientWidth_ = rect.Width();
    clientHeight_ = rect.Height();
    // Both text brushes are replaced with black here, so a text colour given through
    // SetHeaderStyle or SetRowStyle before Create would be lost.
    headerTextBrush_ = MakeBrush(0);
    rowTextBrush_ = MakeBrush(0);
    return created;
}

void CGridViewWnd::SetCheckColumn(bool enable, float boxSize, int columnWidth, os::COLORREF boxColor,
                                  const std::wstring& title)
{
    if (enable) {
        // The old pen goes first, so a negative colour or kNoColor leaves no pen at all. DrawRows
        // then paints no box and stops refreshing the rows' click rectangles.
        checkPen_.reset();
        if (int(boxColor) >= 0 && boxColor != kNoColor)
            checkPen_ = MakePen(boxColor);
        // checkColumn_ still holds the previous state here. Enabling twice therefore updates the
        // existing first column instead of inserting a second one.
        if (!checkColumn_) {
            GridCell column;
            column.text = title;
            column.width = columnWidth;
            // A flag of -1 keeps the check column out of the separator list, so it cannot be
            // dragged or fitted. SeparatorColumn relies on this when it adds one to the
            // separator's number.
            column.resizeFlag = -1;
            columns_.insert(columns_.begin(), column);
        } else {
            columns_.front().text = title;
            columns_.front().width = columnWidth;
        }
    } else if (checkColumn_ && !columns_.empty()) {
        columns_.erase(columns_.begin());
    }
    // Set only after the column list has changed, because the branches above compare the request
    // with the old value.
    checkColumn_ = enable ? 1 : 0;
    checkBoxSize_ = boxSize;
    checkColumnWidth_ = columnWidth;
    if (laidOut_)
        Relayout();
}

void CGridViewWnd::SetHeaderStyle(const GridCellStyle& style)
{
    headerFont_ = style.font;
    headerTextBrush_ = MakeBrush(style.textColor);
    headerLinePen_ = MakePen(style.lineColor);
    headerPadding_[kLeft] = style.paddingLeft;
    headerPadding_[kTop] = style.paddingTop;
    headerPadding_[kRight] = style.paddingRight;
    headerPadding_[kBottom] = style.paddingBottom;
    // Row lines appear only once both the header and the row style have been set; DrawRows tests
    // the two flags together.
    headerStyled_ = true;
}

void CGridViewWnd::SetRowStyle(const GridCellStyle& style)
{
    rowFont_ = style.font;
    rowTextBrush_ = MakeBrush(style.textColor);
    rowLinePen_ = MakePen(style.lineColor);
    rowPadding_[kLeft] = style.paddingLeft;
    rowPadding_[kTop] = style.paddingTop;
    rowPadding_[kRight] = style.paddingRight;
    rowPadding_[kBottom] = style.paddingBottom;
    rowStyled_ = true;
}

void CGridViewWnd::SetStripeColor(os::COLORREF colour)
{
    stripeBrush_ = MakeBrush(colour);
}

void CGridViewWnd::SetHoverColor(os::COLORREF colour)
{
    hoverBrush_ = MakeBrush(colour);
}

void CGridViewWnd::AddColumn(const std::wstring& title, int width)
{
    GridCell column;
    column.text = title;
    column.width = width;
    columns_.push_back(column);
}

void CGridViewWnd::AddCell(TR* row, const std::wstring& text)
{
    // The next free cell position picks the column. With the check column on, a row that has two
    // cells gets its third from columns_[3]. Text beyond the last column is dropped, so columns
    // must be added before cells.
    const std::size_t index = row->cells.size() + (checkColumn_ ? 1 : 0);
    if (index >= columns_.size())
        return;
    GridCell cell;
    cell.text = text;
    cell.column = &columns_[index];
    // Copied for the cell's own record; painting takes the width from the column, so later
    // resizing needs no pass over the cells.
    cell.width = columns_[index].width;
    row->cells.push_back(cell);
}

void CGridViewWnd::AddRow(const TR& row, bool redraw)
{
    // The row is copied in, and the vector may move its storage, so TR pointers obtained earlier
    // must not be used after this. Pass false for redraw while adding many rows and call
    // RelayoutAndRedraw once at the end.
    rows_.push_back(row);
    if (redraw)
        RelayoutAndRedraw();
}

void CGridViewWnd::RelayoutAndRedraw()
{
    // Before the first Relayout there is no layout to refresh, so filling the table early costs
    // nothing but the copies.
    if (!laidOut_)
        return;
    // Row changes alter only heights, so the separators and the content width from the last full
    // layout are kept.
    UpdateLayout(false);
    Invalidate(false);
}

void CGridViewWnd::DeleteRow(TR* row)
{
    // The pointer must lie inside the current row storage; null or a pointer past the end is
    // ignored. Its distance from the start gives the index to erase, and the rows after it move
    // down one place.
    if (rows_.empty() || row < rows_.data() || row >= rows_.data() + rows_.size())
        return;
    rows_.erase(rows_.begin() + (row - rows_.data()));
    RelayoutAndRedraw();
}

void CGridViewWnd::DeleteAllRows()
{
    rows_.clear();
    RelayoutAndRedraw();
}

void CGridViewWnd::GetCheckedRows(std::vector<TR*>* out)
{
    if (!out)
        return;
    // Appends to the list without emptying it first. The pointers lead into rows_ and last only
    // until rows are added or deleted.
    for (TR& row : rows_)
        if (row.checked)
            out->push_back(&row);
}

void CGridViewWnd::SetHotTrack(bool on)
{
    // Turning tracking off stores the current hover row as the frozen row. TrackHover then stops
    // following the pointer, while DrawRows keeps that row highlighted even after the hover row
    // has been cleared.
    hotTrack_ = on ? 1 : 0;
    frozen_ = on ? 0 : 1;
    frozenRow_ = hoverRow_;
}

int CGridViewWnd::FontHeight(CFontStyle* font)
{
    int size[2] = {0, 0};
    // One full-width character stands for the height of any line. If it cannot be measured the
    // height is 0, and rows and header shrink to their padding.
    if (!draw_ || !draw_->MeasureTextCeil(L"我", font, size, true))
        return 0;
    return size[1];
}

void CGridViewWnd::UpdateLayout(bool rebuildSeparators)
{
    laidOut_ = 1;
    // With a font height of 16 and padding of 4 above and below, a row is 24 high. A header with
    // padding of 5 and 5 is 26, and ten rows make a content height of 10 * 24 + 26 = 266.
    rowHeight_ = int(float(FontHeight(&rowFont_)) + rowPadding_[kTop] + rowPadding_[kBottom]);
    headerHeight_ = float(FontHeight(&headerFont_)) + headerPadding_[kTop] + headerPadding_[kBottom];
    contentHeight_ = int(float(rows_.size()) * float(rowHeight_) + headerHeight_);
    if (rebuildSeparators) {
        separators_.clear();
        int x = 0;
        for (const GridCell& column : columns_) {
            x += column.width;
            // Each resizable column gets a three-pixel grab zone around its right edge. Widths 30
            // (check column), 100 and 80 give edges at 30, 130 and 210 and the zones 129 to 131
            // and 209 to 211; the first edge is skipped.
            if (column.resizeFlag != -1)
                separators_.push_back({x - 1, x + 1});
        }
        contentWidth_ = x;
    }
    // contentHeight_ has just been computed afresh, so nothing added for the scroll bar by an
    // earlier layout carries over.
    if (contentWidth_ > clientWidth_)
        AddScrollBarHeight(contentHeight_);
    // A window without a size yet is left alone; OnSize updates the scroll bars once it has one.
    if (clientWidth_ && clientHeight_)
        UpdateScrollBars();
}

void CGridViewWnd::Line(CDrawPen* pen, float x1, float y1, float x2, float y2)
{
    // The back-end's pixel offset is applied to both ends here, so callers can pass plain
    // positions.
    const float offset = draw_->GetPixelOffset();
    draw_->DrawLine(pen, x1 + offset, y1 + offset, x2 + offset, y2 + offset);
}

void CGridViewWnd::OnDraw()
{
    if (!laidOut_ || !draw_)
        return;
    const float sx = -float(scrollX_);
    const float sy = -float(scrollY_);
    // The header goes first: its first measurement assigns a column's fitted width, which the
    // cells measured in DrawRows may then only raise.
    DrawHeader(sx, sy);
    DrawRows(sx, sy);
}

// The column titles, then each row (named by its first cell, checked by its
// check box) with its cells below it, where the last paint put them.
void CGridViewWnd::DescribeItems(os::ItemSink& sink) const
{
    if (!laidOut_)
        return;
    const int header = int(headerHeight_);
    int x = -scrollX_;
    for (const GridCell& column : columns_) {
        sink.Item({.text = column.text, .rect = {x, -scrollY_, x + column.width, header - scrollY_}});
        x += column.width;
    }
    for (int i = 0; i < int(rows_.size()); ++i) {
        const TR& row = rows_[std::size_t(i)];
        // The same sum as in painting. With a header of 26, rows of 24 and a scroll of 100, row 3
        // has its top at 26 - 100 + 72 = -2. Rows scrolled out of view are reported too, with
        // positions outside the window.
        const int top = header - scrollY_ + i * rowHeight_;
        sink.Item({.text = row.cells.empty() ? std::wstring() : row.cells.front().text,
                   .rect = {-scrollX_, top, clientWidth_, top + rowHeight_},
                   .id = i,
                   .checked = checkColumn_ && row.checked,
                   .selected = i == hoverRow_ || (frozen_ && i == frozenRow_)});
        int cellX = -scrollX_ + (checkColumn_ ? checkColumnWidth_ : 0);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const std::size_t index = c + (checkColumn_ ? 1 : 0);
            if (index >= columns_.size())
                break;
            const int width = columns_[index].width;
            sink.Item({.text = row.cells[c].text, .rect = {cellX, top, cellX + width, top + rowHeight_}, .level = 1});
            cellX += width;
        }
    }
}

void CGridViewWnd::DrawHeader(float sx, float sy)
{
    float x = sx;
    for (GridCell& column : columns_) {
        // Zero means not measured yet, so each title is measured once, and a failed attempt is
        // repeated at the next paint.
        if (column.naturalWidth == 0) {
            int size[2] = {0, 0};
            if (draw_->MeasureTextCeil(column.text, &headerFont_, size, true)) {
                column.naturalWidth = int(headerPadding_[kLeft] + headerPadding_[kRight]) + size[0];
                column.autoFitWidth = column.naturalWidth;
            }
        }
        draw_->DrawText(headerTextBrush_.get(), column.text, x + headerPadding_[kLeft], sy + headerPadding_[kTop],
                        float(column.width) - headerPadding_[kLeft] - headerPadding_[kRight], headerHeight_,
                        &headerFont_, 0, 1.0f);
        x += float(column.width);
        if (headerLinePen_)
            Line(headerLinePen_.get(), x, sy, x, sy + headerHeight_);
    }
    if (headerLinePen_)
        Line(headerLinePen_.get(), sx, sy + headerHeight_, float(clientWidth_), sy + headerHeight_);
}

void CGridViewWnd::DrawRows(float sx, float sy)
{
    const bool lines = headerStyled_ && rowStyled_ && rowLinePen_;
    const float rowHeight = float(rowHeight_);
    float y = sy + headerHeight_;
    for (int i = 0; i < int(rows_.size()); ++i) {
        TR& row = rows_[std::size_t(i)];
        // Rows outside the view are neither drawn nor measured: a list of
        // thousands of rows paints as fast as one screenful.
        if (y + rowHeight < 0 || y > float(clientHeight_)) {
            y += rowHeight;
            continue;
        }
        CDrawBrush* fill = nullptr;
        // The hover fill wins over the stripe. Stripes fall on rows 0, 2, 4 and so on, counted by
        // index, so deleting a row shifts the pattern below it.
        if (hoverBrush_ && (i == hoverRow_ || (frozen_ && i == frozenRow_)))
            fill = hoverBrush_.get();
        else if (stripeBrush_ && i % 2 == 0)
            fill = stripeBrush_.get();
        if (fill)
            draw_->FillRect(fill, 0.0f, float(i * rowHeight_) + headerHeight_ + 1 - float(scrollY_), float(clientWidth_),
                            rowHeight - 1);
        float x = sx;
        if (checkColumn_) {
            if (checkPen_) {
                const float b = checkBoxSize_;
                const float left = x + rowPadding_[kLeft];
                // A box of 14 in a row of 24 starts int(10 / 2) = 5 pixels below the row's top.
                const float top = y + float(int((rowHeight - b) / 2));
                draw_->DrawRect(checkPen_.get(), left, top, b, b);
                // Kept in window coordinates as painted, scrolling included, because OnLButtonUp
                // compares it with the raw mouse point.
                row.checkRect = {int(left), int(top), int(left + b), int(top + b)};
                if (row.checked) {
                    // The tick is two strokes in fractions of the box. For a box of 18 they run
                    // from about (4, 8.8) down to (7.6, 14) and up to (15.2, 5.2).
                    const float mx = left + 0.4222222f * b;
                    const float my = top + 0.7777778f * b;
                    Line(checkPen_.get(), left + 0.2222222f * b, top + 0.4888889f * b, mx, my);
                    Line(checkPen_.get(), mx, my, left + 0.8444444f * b, top + 0.2888889f * b);
                }
            }
            x += float(checkColumnWidth_);
            if (lines)
                Line(rowLinePen_.get(), x, y, x, y + rowHeight);
        }
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // Bound by position: a column added later never leaves a cell pointing at freed memory.
            const std::size_t index = c + (checkColumn_ ? 1 : 0);
            if (index >= columns_.size())
                break;
            GridCell& cell = row.cells[c];
            GridCell& column = columns_[index];
            MeasureCell(cell, column);
            draw_->DrawText(rowTextBrush_.get(), cell.text, x + rowPadding_[kLeft], y + rowPadding_[kTop],
                            float(column.width) - rowPadding_[kLeft] - rowPadding_[kRight], rowHeight, &rowFont_, 0,
                            1.0f);
            x += float(column.width);
            if (lines)
                Line(rowLinePen_.get(), x, y, x, y + rowHeight);
        }
        y += rowHeight;
        if (lines)
            Line(rowLinePen_.get(), 0.0f, y, float(clientWidth_), y);
    }
}

void CGridViewWnd::MeasureCell(GridCell& cell, GridCell& column)
{
    // Bound again on each call, since inserting or adding columns can move their storage.
    cell.column = &column;
    if (cell.naturalWidth != 0)
        return;
    int size[2] = {0, 0};
    if (draw_->MeasureTextCeil(cell.text, &rowFont_, size, true)) {
        cell.naturalWidth = int(rowPadding_[kLeft] + rowPadding_[kRight]) + size[0];
        // The column keeps the widest value seen. A text of 50 with padding of 4 and 4 gives 58,
        // and raises a fitted width of 40 to 58 but leaves one of 70 alone.
        column.autoFitWidth = std::max(column.autoFitWidth, cell.naturalWidth);
    }
}

// Fitting a column asks for its widest text, so every row is measured then,
// not on each paint.
void CGridViewWnd::MeasureColumn(GridCell& column)
{
    // The position comes from the address, so the argument must be an element of columns_ itself,
    // not a copy.
    const std::size_t index = std::size_t(&column - columns_.data());
    const std::size_t first = checkColumn_ ? 1 : 0;
    // The check column has no cells in the rows, so there is nothing to measure for it.
    if (index < first)
        return;
    for (TR& row : rows_)
        if (index - first < row.cells.size())
            MeasureCell(row.cells[index - first], column);
}

GridCell* CGridViewWnd::SeparatorColumn()
{
    const std::size_t index = std::size_t(separator_) + (checkColumn_ ? 1 : 0);
    // The sign is tested first: a separator_ of -1 wraps when made unsigned, and adding one for
    // the check column would turn it into index 0.
    return separator_ >= 0 && index < columns_.size() ? &columns_[index] : nullptr;
}

void CGridViewWnd::SetCursorState(int state)
{
    // The state is more than a cursor shape: the button handlers read it to decide whether a press
    // starts a resize.
    cursorState_ = state;
    SetCursorKind(state == kCursorSeparator ? kCursorSplitHorizontal : kCursorArrow, true);
}

void CGridViewWnd::DragColumn(os::POINT point)
{
    GridCell* column = SeparatorColumn();
    if (!column)
        return;
    // The first move of a drag records the starting width, and later moves count from the press
    // point, so rounding or clamping never adds up. Starting at 100 and pressed at x = 200, a move
    // to 230 gives 130, while a move to 90 gives -10, raised to kMinColumnWidth.
    if (dragStartWidth_ < 0)
        dragStartWidth_ = column->width;
    column->width = std::max(kMinColumnWidth, dragStartWidth_ + point.x - pressPoint_.x);
    Invalidate(false);
}

bool CGridViewWnd::HeaderTest(os::POINT point)
{
    // Tested before the position, so a drag goes on when the pointer slips out of the header. True
    // tells OnMouseMove that the move is used up and no row should be tracked.
    if (buttonDown_ && cursorState_ == kCursorSeparator) {
        DragColumn(point);
        return true;
    }
    if (float(point.y + scrollY_) < headerHeight_) {
        if (hoverRow_ != -1) {
            hoverRow_ = -1;
            Invalidate(false);
        }
        // Separator zones are stored without scrolling, so the scroll offset is added to the
        // pointer instead.
        const int cx = point.x + scrollX_;
        for (std::size_t i = 0; i < separators_.size(); ++i) {
            if (separators_[i].first <= cx && cx <= separators_[i].second) {
                SetCursorState(kCursorSeparator);
                separator_ = int(i);
                return true;
            }
        }
        if (cursorState_ != kCursorNormal)
            SetCursorState(kCursorNormal);
        return true;
    }
    if (cursorState_ != kCursorNormal)
        SetCursorState(kCursorNormal);
    return false;
}

void CGridViewWnd::TrackHover(os::POINT point)
{
    // Clicks, check toggles and the context menu use the row found here, so they too depend on a
    // hover colour being set. The zero test also keeps the division below valid.
    if (!hoverBrush_ || rowHeight_ == 0 || frozen_)
        return;
    // With y = 80, no scroll, a header of 26 and rows of 24, this gives 54 / 24 = 2. Below the
    // last row the result exceeds the row count, so users of hoverRow_ check its range.
    const int row = int(float(point.y + scrollY_) - headerHeight_) / rowHeight_;
    if (row != hoverRow_) {
        hoverRow_ = row;
        Invalidate(false);
    }
}

void CGridViewWnd::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    TrackMouse();
    // Focus is taken once per visit of the pointer; OnMouseLeaveMessage clears the flag for the
    // next one.
    if (hotTrack_ && !focusTaken_) {
        SetFocus();
        focusTaken_ = 1;
    }
    if (HeaderTest(point))
        return;
    TrackHover(point);
    DefaultHandling();
}

void CGridViewWnd::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    pressPoint_ = point;
    buttonDown_ = 1;
    // Marks that no drag has moved yet. DragColumn fills it at the first move, and OnLButtonUp
    // relayouts only if that happened.
    dragStartWidth_ = -1;
    if (cursorState_ == kCursorSeparator)
        SetCapture();
    DefaultHandling();
}

void CGridViewWnd::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    // The separators stay at their old places while dragging and are rebuilt here from the final
    // widths.
    if (dragStartWidth_ > 0)
        Relayout();
    if (hoverRow_ >= 0 && hoverRow_ < int(rows_.size())) {
        TR& row = rows_[std::size_t(hoverRow_)];
        if (row.checkRect.Contains(point)) {
            row.checked = row.checked ? 0 : 1;
            Invalidate(false);
        } else if (onRowClick_) {
            // The callback gets a pointer into rows_; nothing below uses the row again, so the
            // callback may change the rows.
            onRowClick_(hoverRow_, &row);
        }
    }
    buttonDown_ = 0;
    os::ReleaseCapture();
    DefaultHandling();
}

void CGridViewWnd::OnLButtonDblClk(os::MouseFlags flags, os::POINT point)
{
    if (cursorState_ == kCursorSeparator) {
        GridCell* column = SeparatorColumn();
        if (column)
            MeasureColumn(*column);
        if (column && column->width != column->autoFitWidth) {
            column->width = column->autoFitWidth;
            Relayout();
            // The edge has moved away from a still pointer, so the cursor state is worked out
            // again from the new zones.
            HeaderTest(point);
            Invalidate(false);
        }
    }
    DefaultHandling();
}

void CGridViewWnd::OnSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    CDrawWnd::OnSize(width, height);
    if (laidOut_)
        UpdateScrollBars();
}

void CGridViewWnd::OnContextMenu(os::HWND window, os::POINT screen)
{
    TR* row = hoverRow_ >= 0 && hoverRow_ < int(rows_.size()) ? &rows_[std::size_t(hoverRow_)] : nullptr;
    // Over a row, the next mouse-leave message is told to keep the highlight, so the row stays
    // marked when a menu takes the pointer.
    clearHoverOnLeave_ = row ? 0 : 1;
    if (onContext_)
        onContext_(hoverRow_, row, screen);
}

void CGridViewWnd::OnMouseLeaveMessage()
{
    focusTaken_ = 0;
    // The exemption set by the context menu lasts for one leave message; later ones clear the
    // hover row again.
    if (!clearHoverOnLeave_) {
        clearHoverOnLeave_ = 1;
    } else if (hoverRow_ >= 0) {
        hoverRow_ = -1;
        Invalidate(false);
    }
    ResetMouseTracking();
    CDrawWnd::OnMouseLeaveMessage();
}

// The list keeps every key and passes it to its owner; Escape and Enter go
// to the window holding it, so they end its dialog also from a list on a tab
// page or a panel, which would drop them.
bool CGridViewWnd::PreTranslateMessage(os::MSG* msg)
{
    if (msg->message == os::WM_KEYDOWN) {
        const bool endsDialog = msg->wParam == os::WPARAM(os::VK_ESCAPE) || msg->wParam == os::WPARAM(os::VK_RETURN);
        // Without a parent window there is no target, yet the key still counts as handled and goes
        // no further.
        const os::HWND target = endsDialog && parentHwnd_ ? os::GetAncestor(parentHwnd_, os::GA_ROOT) : parentHwnd_;
        if (target)
            os::SendMessage(target, os::WM_KEYDOWN, msg->wParam, msg->lParam);
        return true;
    }
    return CDrawWnd::PreTranslateMessage(msg);
}
