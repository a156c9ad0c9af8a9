// Property pane costs: the host showing another element (three panes filled
// and repainted) against repainting the same panes unchanged, and a width
// typed into the common pane for a flow element in a 200-element row of a
// 2,000-element page against the resizer's ApplyEdit alone.
#include "canvas/CCanvasServices.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/draw/GDIDraw.h"
#include "editors/panes/CUIElemeProperty.h"
#include "model/CActionHistory.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementResizer.h"
#include "model/helpers/CssHelpers.h"
#include "platform/os/TestHarness.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/docking/CUIBerth.h"

#include "CanvasBenchHost.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the property host's panes over a live canvas with new elements, forced repaints and focus
// messages, and times what they do. Each benchmark builds its own Bench, which lays out the page,
// docks the host in a berth to the right of it and pumps the resulting messages before timing
// starts. An element is selected on the page and, where a pane takes part, also handed to the
// host, so both refer to the same one. The reference loops leave out one part of the work, and the
// difference to their partner is the cost of that part.
constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kCanvasWidth = 1000;
constexpr int kBerthWidth = 305;
constexpr int kRows = 10;
constexpr int kRowLength = 200;

// A canvas with rows of flow boxes and the property host beside it.
class Bench {
public:
    // With ten rows this makes 10 * (200 + 1) = 2,010 elements, with one row 201. The last box of
    // a row ends at 199 * 90 + 80 = 17,990, inside its parent's width of 20,000.
    explicit Bench(int rows)
    {
        canvas_.SetDraw(std::make_unique<GDIDraw>());
        CPageData& page = OpenBenchPage(canvas_, host_, kCanvasWidth, kHeight, 20000, 2000);
        for (int r = 0; r < rows; ++r) {
            CElemeBaseAttrModel* parent = Add(0, r * 40, 20000, 40, nullptr, L"top" + std::to_wstring(r));
            for (int i = 0; i < kRowLength; ++i)
                row_.push_back(Add(i * 90, r * 40 + 5, 80, 30, parent, L"row" + std::to_wstring(r)));
        }
        (void)page;
        ShowBenchPage(canvas_);
        CanvasServices().SetActiveView(canvas_.GetPageView());
        berth_.SetType(CUIBerth::kRight);
        berth_.Create(&host_, {kCanvasWidth, 0, kCanvasWidth + kBerthWidth, kHeight}, 900);
        props_.Create(&berth_, CUIElemeProperty::kId);
        berth_.Relayout();
        // Handles the messages left over from creating and laying out the windows, so that the
        // timed loops do not pay for them.
        harness_.Pump();
    }

    ~Bench()
    {
        // The body runs before any member is destroyed: the history is emptied while the page view
        // still exists, and the active view is reset before canvas_ goes.
        canvas_.GetPageView()->GetHistory().Clear();
        CanvasServices().SetActiveView(nullptr);
    }

    // The rectangle is in page coordinates, the offset relative to the parent: box 1 of row 2 at
    // (90, 85) under a parent at (0, 80) gets the offset (90, 5). An element without a parent goes
    // into the canvas's own list, a child is attached to its parent instead.
    CElemeBaseAttrModel* Add(int left, int top, int width, int height, CElemeBaseAttrModel* parent,
                             const std::wstring& row)
    {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"e" + std::to_wstring(++count_);
        element->SetRect(left, top, left + width, top + height);
        element->ResetLocalRect();
        element->page = canvas_.GetPageData();
        element->rowId = row;
        element->width = ParseUnitValue(std::to_wstring(width) + L"px");
        if (parent) {
            element->offsetInParent = {float(left - parent->GetLeft()), float(top - parent->GetTop())};
            element->AttachAsChild(parent);
        } else {
            element->offsetInParent = {float(left), float(top)};
            canvas_.GetElements()->push_back(element);
        }
        return element;
    }

    void Select(CElemeBaseAttrModel* element)
    {
        CPageSelection& selection = canvas_.GetPageView()->GetSelection();
        selection.Clear(false);
        selection.Add(element, false);
    }

    void RepaintPanes()
    {
        for (CUIDockPane* pane : std::initializer_list<CUIDockPane*>{&props_.Common(), &props_.Object(),
                                                                      &props_.Font()}) {
            pane->Invalidate(true);
            pane->UpdateWindow();
        }
        harness_.Pump();
    }

    // Members are built in this order and destroyed in reverse, so the harness is there before the
    // first window object and outlives the last.
    os::TestHarness harness_{{kWidth, kHeight}};
    CanvasBenchHost host_{kWidth, kHeight};
    CGDIWorkView canvas_;
    CUIBerth berth_;
    CUIElemeProperty props_;
    std::vector<CElemeBaseAttrModel*> row_;
    int count_ = 0;
};

void BM_HostShowsAnotherElement(benchmark::State& state)
{
    Bench bench(1);
    int i = 0;
    for (auto _ : state) {
        // The index alternates between 1 and 0, so the host is never given the element it already
        // shows.
        CElemeBaseAttrModel* element = bench.row_[std::size_t(++i % 2)];
        bench.Select(element);
        bench.props_.SetElement(element);
        bench.RepaintPanes();
    }
}
BENCHMARK(BM_HostShowsAnotherElement)->Unit(benchmark::kMillisecond);

// Reference: the same three panes repainted without a new element.
void BM_HostRepaintsUnchanged(benchmark::State& state)
{
    Bench bench(1);
    bench.Select(bench.row_[0]);
    bench.props_.SetElement(bench.row_[0]);
    for (auto _ : state)
        bench.RepaintPanes();
}
BENCHMARK(BM_HostRepaintsUnchanged)->Unit(benchmark::kMillisecond);

void BM_WidthTypedIntoTheCommonPane(benchmark::State& state)
{
    Bench bench(kRows);
    // Box 100 of the first row; 99 more boxes follow it there.
    CElemeBaseAttrModel* element = bench.row_[kRowLength / 2];
    bench.Select(element);
    bench.props_.SetElement(element);
    CUICommonProperty& pane = bench.props_.Common();
    int i = 0;
    for (auto _ : state) {
        // Starts with 81px because the box was made 80 wide, then alternates, so every iteration
        // changes the value.
        pane.WidthEdit().SetText(++i % 2 ? L"81px" : L"80px", false);
        // Stands for the user leaving the field; LPARAM carries the address of the edit concerned.
        pane.SendMessage(ToolkitMsg::EditFocusLost, 0, os::LPARAM(&pane.WidthEdit()));
        // Keeps undo entries from piling up over the iterations. The reference loop does the same,
        // so this cost is on both sides.
        bench.canvas_.GetPageView()->GetHistory().Clear();
    }
}
BENCHMARK(BM_WidthTypedIntoTheCommonPane)->Unit(benchmark::kMillisecond);

// Reference: the resizer's ApplyEdit with the same values, no pane.
void BM_ApplyEditAlone(benchmark::State& state)
{
    Bench bench(kRows);
    CElemeBaseAttrModel* element = bench.row_[kRowLength / 2];
    bench.Select(element);
    int i = 0;
    for (auto _ : state) {
        CElementResizer(element, bench.canvas_.GetPageView())
            .ApplyEdit({ParseUnitValue(++i % 2 ? L"81px" : L"80px"), CElementResizer::EditKey::Width, true, true});
        bench.canvas_.GetPageView()->GetHistory().Clear();
    }
}
BENCHMARK(BM_ApplyEditAlone)->Unit(benchmark::kMillisecond);

}
