/*
 * Runs the grid control inside a real parent window and checks it by pixels, by its row and column
 * data and by the callbacks it fires. Fill sets the styles first, then columns, then rows, and
 * closes with Relayout, since rows added without it stay blank. Input goes through the harness,
 * and RowPoint turns a row index into a client point to aim at. Column 0 is the check column, so
 * the first text column has index 1.
 */
#include "canvas/draw/CGridViewWnd.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "tests/support/ScreenPicture.h"
#include "uikit/base/CUIBaseWnd.h"

#include <gtest/gtest.h>

namespace grid_view_test {

using namespace os;

// Parent window that records the virtual keys reaching it, so a test can tell whether the grid
// handed its keys on.
class Dialog : public os::TypedWnd<CWnd> {
public:
    Dialog()
    {
        // The class has to be registered before CreateEx can name it.
        CUIBaseWnd::RegisterWndClass(L"GridTestDialog");
        CreateEx(0, L"GridTestDialog", L"dialog", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 420, 260}, nullptr, 0);
    }
    ~Dialog() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    std::vector<int> keys;

protected:
    void OnKeyDown(int vk, KeyFlags) override { keys.push_back(vk); }
};

// Members are destroyed in reverse order: the grid goes before its parent dialog, and the harness
// goes last.
struct GridFixture : testing::Test {
    TestHarness harness;
    Dialog dialog;
    CGridViewWnd grid;
    std::vector<int> clicked;

    GridFixture()
    {
        grid.Create(&dialog, {10, 10, 410, 250}, 21);
    }

    void Fill()
    {
        grid.SetCheckColumn(true, 14, 30, RGB(57, 57, 57), L"");
        grid.SetRowClickCallback([this](int index, CGridViewWnd::TR*) { clicked.push_back(index); });
        GridCellStyle header;
        header.textColor = RGB(57, 57, 57);
        header.lineColor = RGB(220, 220, 220);
        header.paddingLeft = 5;
        header.paddingRight = 5;
        header.paddingTop = 6;
        header.paddingBottom = 6;
        GridCellStyle row = header;
        grid.SetHeaderStyle(header);
        grid.SetRowStyle(row);
        grid.SetStripeColor(RGB(240, 244, 250));
        grid.SetHoverColor(RGB(200, 220, 255));
        grid.AddColumn(L"名称", 120);
        grid.AddColumn(L"类型", 100);
        for (const wchar_t* name : {L"首页", L"产品列表页面的很长名称", L"联系"}) {
            CGridViewWnd::TR row;
            grid.AddCell(&row, name);
            grid.AddCell(&row, L"页面");
            // One cell more than there are text columns; the grid drops it, so each row ends up
            // with two cells.
            grid.AddCell(&row, L"ignored");
            grid.AddRow(row, false);
        }
        grid.Relayout();
        harness.Pump();
    }

    // Client point in the middle of a row's height: for row 2 that is the header height plus two
    // and a half row heights.
    POINT RowPoint(int row, int x) const
    {
        return {x, int(grid.GetHeaderHeight()) + row * grid.GetRowHeight() + grid.GetRowHeight() / 2};
    }
};

// A column and a row are added but Relayout is not called, so the grid still shows plain
// background. The grid is 400 by 240, which makes (399, 239) its last pixel.
TEST_F(GridFixture, BlankUntilLaidOut)
{
    CGridViewWnd::TR row;
    grid.AddColumn(L"名称", 100);
    grid.AddCell(&row, L"首页");
    grid.AddRow(row, true);
    harness.Pump();
    for (const POINT p : {POINT{0, 0}, POINT{20, 15}, POINT{399, 239}}) {
        const POINT screen = harness.ScreenPoint(grid.m_hWnd, p);
        EXPECT_EQ(harness.ScreenPixel(screen.x, screen.y) & 0xFFFFFF, 0xFFFCFEu);
    }
}

// A click inside the check box changes only the row's checked flag, while a click on the text
// fires the row callback with the row's index.
TEST_F(GridFixture, CheckBoxFlipsSilentlyAndTextClicksReport)
{
    Fill();
    const auto& rows = *grid.GetRows();
    ASSERT_EQ(rows[0].cells.size(), 2u);
    const RECT box = rows[1].checkRect;
    ASSERT_FALSE(box.IsEmpty());
    const POINT inBox{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    harness.MoveTo(grid.m_hWnd, inBox);
    harness.Click(grid.m_hWnd, inBox);
    harness.Pump();
    EXPECT_EQ((*grid.GetRows())[1].checked, 1);
    EXPECT_TRUE(clicked.empty());
    // Time is moved on so the next click counts as one of its own and does not pair with the
    // previous one as a double click.
    harness.Advance(2000);
    // x = 80 lies in the name column, which runs from 30 to 150.
    harness.MoveTo(grid.m_hWnd, RowPoint(2, 80));
    harness.Click(grid.m_hWnd, RowPoint(2, 80));
    EXPECT_EQ(clicked, std::vector<int>{2});
    std::vector<CGridViewWnd::TR*> checked;
    grid.GetCheckedRows(&checked);
    // The returned pointers refer to the grid's own rows, not to copies.
    EXPECT_EQ(checked, std::vector<CGridViewWnd::TR*>{&(*grid.GetRows())[1]});
}

TEST_F(GridFixture, SeparatorDragStopsAtTenAndDoubleClickFits)
{
    Fill();
    const int headerY = int(grid.GetHeaderHeight()) / 2;
    // The separator after the name column: check column 30 + 120.
    const POINT separator = harness.ScreenPoint(grid.m_hWnd, POINT{150, headerY});
    harness.MoveTo(separator);
    // Dragging 200 to the left would take the width from 120 to -80, so the lower limit has to
    // apply.
    harness.Drag(separator, {separator.x - 200, separator.y});
    harness.Pump();
    EXPECT_EQ(grid.Columns()[1].width, CGridViewWnd::kMinColumnWidth);

    const POINT moved = harness.ScreenPoint(grid.m_hWnd, POINT{30 + CGridViewWnd::kMinColumnWidth, headerY});
    harness.Advance(2000);
    harness.MoveTo(moved);
    harness.DoubleClick(grid.m_hWnd, POINT{30 + CGridViewWnd::kMinColumnWidth, headerY});
    harness.Pump();
    EXPECT_EQ(grid.Columns()[1].width, grid.Columns()[1].autoFitWidth);
    // The long product name needs more than the 120 the column started with.
    EXPECT_GT(grid.Columns()[1].width, 120);
}

TEST_F(GridFixture, StripesHoverAndWideContent)
{
    Fill();
    // The pointer is parked on the header, because a hovered row would show the hover colour
    // instead of its stripe.
    harness.MoveTo(grid.m_hWnd, POINT{5, 5});
    harness.Pump();
    auto pixel = [&](int row) {
        // The columns end at 30 + 120 + 100 = 250, so x = 395 also proves that a stripe runs on
        // past the last column.
        const POINT p = harness.ScreenPoint(grid.m_hWnd, RowPoint(row, 395));
        return harness.ScreenPixel(p.x, p.y) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(0), 0xF0F4FAu);
    EXPECT_EQ(pixel(1), 0xFFFCFEu);
    EXPECT_EQ(pixel(2), 0xF0F4FAu);
    EXPECT_TRUE(tavrotest::ScreenMatchesGolden("canvas", "grid", {24, 200}, RECT{0, 0, 420, 260}));
    const int narrow = grid.GetContentHeight();
    // The columns now total 750 in a grid 400 wide, and the content height grows by the scroll bar
    // metric.
    grid.AddColumn(L"很宽", 500);
    grid.Relayout();
    EXPECT_EQ(grid.GetContentHeight(), narrow + GetSystemMetrics(SM_CYVSCROLL));
}

// The grid has the focus, yet the arrow key must arrive at the dialog.
TEST_F(GridFixture, KeysGoToTheParent)
{
    Fill();
    grid.SetFocus();
    harness.PressKey(VK_DOWN);
    harness.Pump();
    EXPECT_EQ(dialog.keys, std::vector<int>{VK_DOWN});
}

}
