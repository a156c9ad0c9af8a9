/*
 * Holds the table's state by value: columns, rows, measured sizes and the flags that carry one
 * mouse event over to the next. Setters and layout write this state; painting reads it and writes
 * back measured widths and check-box rectangles. Pointers to rows, whether from GetRows or given
 * to a callback, lead into the row vector, so adding or deleting rows can invalidate them. Row and
 * header heights are zero until Relayout has run.
 */
#pragma once
// The table control: a header of column titles above rows of single-line
// cells, an optional first column of check boxes, striped rows, a hover
// row, columns sized by dragging or fitted by a double click, and two
// callbacks. It paints through the drawing surface's back-end.
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"
#include "canvas/draw/CDrawWnd.h"
#include "canvas/draw/GridCell.h"
#include "canvas/draw/GridCellStyle.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CGridViewWnd : public CDrawWnd {
public:
    struct TR {
        int checked = 0;
        // Where the box was last painted, in window coordinates; rows outside the view keep an old
        // value, which is harmless because only the row under the pointer is tested.
        os::RECT checkRect;
        // Carried along for the owner: the control neither reads nor frees it.
        void* data = nullptr;
        std::vector<GridCell> cells;
    };
    using RowCallback = std::function<void(int, TR*)>;
    using ContextCallback = std::function<void(int, TR*, os::POINT)>;

    static constexpr os::COLORREF kBackColor = 0xFEFCFF;
    // The least width a drag can give; fitting by double click and AddColumn do not apply it.
    static constexpr int kMinColumnWidth = 10;

    CGridViewWnd();
    ~CGridViewWnd() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetCheckColumn(bool enable, float boxSize, int columnWidth, os::COLORREF boxColor, const std::wstring& title);
    void SetRowClickCallback(RowCallback callback) { onRowClick_ = std::move(callback); }
    void SetContextMenuCallback(ContextCallback callback) { onContext_ = std::move(callback); }
    void SetHeaderStyle(const GridCellStyle& style);
    void SetRowStyle(const GridCellStyle& style);
    void SetStripeColor(os::COLORREF colour);
    void SetHoverColor(os::COLORREF colour);
    void AddColumn(const std::wstring& title, int width);
    void AddCell(TR* row, const std::wstring& text);
    void AddRow(const TR& row, bool redraw);
    // Also rebuilds the separators and the content width, so call it after columns change. It does
    // not ask for a repaint itself.
    void Relayout() { UpdateLayout(true); }
    void RelayoutAndRedraw();
    void DeleteRow(TR* row);
    void DeleteAllRows();
    // Changes made through this pointer bypass layout; call RelayoutAndRedraw afterwards.
    std::vector<TR>* GetRows() { return &rows_; }
    int GetRowCount() const { return int(rows_.size()); }
    void GetCheckedRows(std::vector<TR*>* out);
    void SetHotTrack(bool on);

    const std::vector<GridCell>& Columns() const { return columns_; }
    int GetRowHeight() const { return rowHeight_; }
    float GetHeaderHeight() const { return headerHeight_; }
    int GetContentHeight() const { return contentHeight_; }
    bool PreTranslateMessage(os::MSG* msg) override;

    void OnDraw() override;
    void DescribeItems(os::ItemSink& sink) const override;
    os::COLORREF GetBackColor() override { return kBackColor; }
    // Decided by height alone, so a table that is only too wide does not count here.
    bool HasScrollBars() override { return clientHeight_ < contentHeight_; }

protected:
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonUp(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDblClk(os::MouseFlags flags, os::POINT point) override;
    void OnSize(int width, int height) override;
    void OnContextMenu(os::HWND window, os::POINT screen) override;
    void OnMouseLeaveMessage() override;

private:
    void UpdateLayout(bool rebuildSeparators);
    int FontHeight(CFontStyle* font);
    void DrawHeader(float sx, float sy);
    void DrawRows(float sx, float sy);
    void MeasureCell(GridCell& cell, GridCell& column);
    void MeasureColumn(GridCell& column);
    bool HeaderTest(os::POINT point);
    void TrackHover(os::POINT point);
    void DragColumn(os::POINT point);
    void SetCursorState(int state);
    GridCell* SeparatorColumn();
    std::unique_ptr<CDrawBrush> MakeBrush(os::COLORREF colour);
    std::unique_ptr<CDrawPen> MakePen(os::COLORREF colour);
    void Line(CDrawPen* pen, float x1, float y1, float x2, float y2);

    std::vector<GridCell> columns_;
    std::vector<TR> rows_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    float headerHeight_ = 0;
    int rowHeight_ = 0;
    CFontStyle rowFont_;
    CFontStyle headerFont_;
    float headerPadding_[4] = {0, 0, 0, 0};
    float rowPadding_[4] = {0, 0, 0, 0};
    // Set by the first layout and never cleared; until then painting and DescribeItems return at
    // once.
    int laidOut_ = 0;
    // First and last x of each grab zone, without scrolling, one entry per resizable column in
    // column order.
    std::vector<std::pair<int, int>> separators_;
    int cursorState_ = 0;
    // Index into separators_, not into columns_; SeparatorColumn converts it. It keeps its last
    // value after the pointer moves off.
    int separator_ = -1;
    int buttonDown_ = 0;
    os::POINT pressPoint_;
    int dragStartWidth_ = -1;
    // -1 for none. It can also lie past the last row, so check the range before indexing rows_.
    int hoverRow_ = -1;
    int checkColumn_ = 0;
    float checkBoxSize_ = 0;
    int checkColumnWidth_ = 0;
    int focusTaken_ = 0;
    // Cleared by a context menu on a row, and set again by the next mouse-leave message.
    int clearHoverOnLeave_ = 1;
    int hotTrack_ = 1;
    int frozen_ = 0;
    // Counts only while frozen_ is set.
    int frozenRow_ = -1;
    RowCallback onRowClick_;
    ContextCallback onContext_;
    std::unique_ptr<CDrawPen> headerLinePen_;
    std::unique_ptr<CDrawBrush> headerTextBrush_;
    std::unique_ptr<CDrawPen> rowLinePen_;
    std::unique_ptr<CDrawBrush> rowTextBrush_;
    std::unique_ptr<CDrawBrush> stripeBrush_;
    std::unique_ptr<CDrawBrush> hoverBrush_;
    std::unique_ptr<CDrawPen> checkPen_;
    bool headerStyled_ = false;
    bool rowStyled_ = false;
};
