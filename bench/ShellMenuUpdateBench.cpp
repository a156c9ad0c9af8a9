// Shell menu and header costs: the "工具(T)" drop-down shown with its state
// queries answered by the command strip for a page with a selection,
// against the same rows shown without queries; and the header bar's
// relayout on a resize against moving a bare child window of its size.
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CMenuTools.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUIHead.h"
#include "shell/CUITopSysEnum.h"
#include "store/CConfigColors.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/docking/CUIMenu.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace os;

namespace {

// Both menu benchmarks pass this index to ShowMainMenu, so the rows copied for the reference come
// from the same drop-down that the other one times.
constexpr int kToolsMenu = 3;

class Parent : public CWnd {
public:
    explicit Parent(const RECT& rect)
    {
        // The library may enter a benchmark function several times while it settles the iteration
        // count, so this name is registered again with each new host.
        CUIBaseWnd::RegisterWndClass(L"ShellBenchParent");
        CreateEx(0, L"ShellBenchParent", L"", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

// A page with one selected element, current in the application.
class SelectedPage {
public:
    SelectedPage()
    {
        // The selection is given its view, look and drawing object first, so that they are in
        // place when Add is called below.
        view_.GetSelection().SetPageView(&view_);
        view_.GetSelection().SetMoveStyle(&look_);
        view_.GetSelection().SetDraw(&gdi_);
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"box";
        auto draw = std::make_unique<CPageDraw>();
        // The drawing object and the element get the same four numbers, so the two agree on where
        // the box lies.
        draw->SetBounds(10, 10, 110, 60);
        element->SetDrawObject(std::move(draw));
        element->SetRect(10, 10, 110, 60);
        element->page = &view_.GetPageData();
        view_.GetElements().push_back(element);
        view_.GetSelection().Add(element, false);
        TheApp().SetActiveView(&view_);
    }
    ~SelectedPage()
    {
        // Members are destroyed in reverse order, gdi_ and look_ before view_, so the selection is
        // emptied here while everything it points to still exists. The view also has to leave the
        // application before it dies, since TheApp() was handed its address.
        view_.GetSelection().Clear(false);
        TheApp().RemoveView(&view_);
    }

private:
    CPageView view_;
    CConfigColors look_;
    GDIDraw gdi_;
};

// Holds its own strings and numbers instead of item pointers, because the menu the rows are read
// from is closed before the timing starts.
struct RowCopy {
    int id;
    std::wstring text;
    int execute;
    std::vector<RowCopy> subRows;
};

std::wstring TextOf(const CUIMenuItem& item)
{
    // Joins label and shortcut into one text with a tab between them: "Copy" and "Ctrl+C" give
    // "Copy\tCtrl+C". An empty shortcut adds no tab.
    return item.shortcut.empty() ? item.label : item.label + L"\t" + item.shortcut;
}

void BM_ToolsMenuWithStateQueries(benchmark::State& state)
{
    TestHarness harness;
    Parent host({0, 0, 1600, 100});
    CUITopSysEnum strip;
    strip.Create(&host, {0, 0, 240, 30}, 1710);
    SelectedPage page;
    CMenuTools& tools = TheApp().GetMenuTools();
    for (auto _ : state) {
        tools.ShowMainMenu(&strip, kToolsMenu, {180, 30});
        // The paint is forced here so that it falls inside the timed round; closing the menu is
        // timed as well, like DestroyWindow in the reference.
        tools.OpenMenu(&strip)->UpdateWindow();
        tools.CloseMenu(&strip);
    }
}
BENCHMARK(BM_ToolsMenuWithStateQueries);

// The reference: the drop-down's own rows, copied once, shown without
// asking anyone for their state.
void BM_ToolsMenuWithoutStateQueries(benchmark::State& state)
{
    TestHarness harness;
    Parent host({0, 0, 1600, 100});
    CUITopSysEnum strip;
    strip.Create(&host, {0, 0, 240, 30}, 1710);
    std::vector<RowCopy> rows;
    TheApp().GetMenuTools().ShowMainMenu(&strip, kToolsMenu, {180, 30});
    for (const CUIMenuItem* item : TheApp().GetMenuTools().OpenMenu(&strip)->Items()) {
        RowCopy row{item->id, TextOf(*item), item->executeOffset, {}};
        // Copies go one level down: sub rows get an empty subRows list of their own.
        for (const auto& sub : item->subItems)
            row.subRows.push_back({sub->id, TextOf(*sub), sub->executeOffset, {}});
        rows.push_back(row);
    }
    TheApp().GetMenuTools().CloseMenu(&strip);
    for (auto _ : state) {
        CUIMenu menu;
        menu.SetDefaultTarget(strip.m_hWnd);
        for (const RowCopy& row : rows) {
            // An id of 0 marks a separator, which is rebuilt without text or sub rows.
            if (row.id == 0) {
                menu.AddSeparator();
                continue;
            }
            // The returned item is kept because AddSubItem needs it as the parent of the sub rows.
            CUIMenuItem* parent = menu.AddItem(row.id, row.text, -1, row.execute, nullptr, -1, -1);
            for (const RowCopy& sub : row.subRows)
                menu.AddSubItem(parent, sub.id, sub.text, -1, sub.execute, nullptr, -1, -1);
        }
        // ClientToScreen overwrites the point, so it is made afresh in each round; a point kept
        // across rounds would move by the strip's screen offset every time.
        POINT at{180, 30};
        ClientToScreen(strip.m_hWnd, &at);
        menu.Show(&strip, at.x, at.y);
        menu.UpdateWindow();
        menu.DestroyWindow();
    }
}
BENCHMARK(BM_ToolsMenuWithoutStateQueries);

constexpr int kWide = 1600;
constexpr int kNarrow = 1450;

void BM_HeadRelayoutPerResize(benchmark::State& state)
{
    TestHarness harness;
    Parent host({0, 0, kWide, 100});
    CUIHead head;
    head.Create(&host, {0, 0, kWide, CUIHead::kBarHeight});
    // The bar is created at kWide and the flag is flipped before use, so the widths run 1450,
    // 1600, 1450 and no round asks for the width the bar already has.
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        head.MoveWindow({0, 0, narrow ? kNarrow : kWide, CUIHead::kBarHeight});
        head.UpdateWindow();
        // The strips are updated one by one after the bar, so their repainting counts towards the
        // relayout.
        for (int strip = 0; strip < CUIHead::kStripCount; ++strip)
            head.Strip(strip).UpdateWindow();
    }
}
BENCHMARK(BM_HeadRelayoutPerResize);

// The reference: the same resize of a bare child window of the bar's size.
void BM_BareWindowResize(benchmark::State& state)
{
    TestHarness harness;
    Parent host({0, 0, kWide, 100});
    CUIBaseWnd::RegisterWndClass(L"ShellBenchBare");
    CWnd bare;
    bare.CreateEx(0, L"ShellBenchBare", L"", WS_CHILD | WS_VISIBLE, {0, 0, kWide, CUIHead::kBarHeight},
                  host.m_hWnd, 1);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        // The same alternation of widths as in the header benchmark, so both see a real change of
        // size in every round.
        bare.MoveWindow({0, 0, narrow ? kNarrow : kWide, CUIHead::kBarHeight});
        bare.UpdateWindow();
    }
}
BENCHMARK(BM_BareWindowResize);

}
