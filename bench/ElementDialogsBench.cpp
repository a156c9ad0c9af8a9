// Splitting a 600 x 600 element into 10 x 10, 30 x 30 and 60 x 60 pieces,
// against the reference of creating as many DIVs with their draw objects
// and appending them to a child list in a plain loop; and a centre-anchored
// view resize over 2,000 top-level elements, against moving their
// rectangles in a plain loop. Both pairs should grow alike with the count
// (no quadratic path).
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/CPageView.h"
#include "editors/dialogs/CNDialogAdjustmentView.h"
#include "editors/dialogs/CNDialogSplit.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementResizer.h"
#include "model/CPageData.h"

namespace {

// Divides evenly by all three counts: 10, 30 and 60 give pieces of 60, 20 and 10 pixels.
constexpr int kSide = 600;
constexpr int kTopLevel = 2000;

// One page with a single selected element, ready to be split. The page data is declared before the
// view, so the view, which is given a pointer to it, is destroyed first.
struct SplitPage {
    CPageData page;
    CPageView view;
    CElemeBaseAttrModel* element = nullptr;

    SplitPage()
    {
        page.width = 1000;
        page.height = 1000;
        view.GetDocument().SetPageData(&page);
        element = new CElemeBaseAttrModel();
        element->page = &page;
        element->SetRect(0, 0, kSide, kSide);
        element->width = {float(kSide), float(kSide), kSide, 0.0f, UnitCode::Px};
        element->height = {float(kSide), float(kSide), kSide, 0.0f, UnitCode::Px};
        element->positioned = 1;
        view.GetElements().push_back(element);
        // Called for its effect, since the result is dropped; doing it here keeps the element's
        // own draw object out of the timed split.
        view.GetDrawObject(*element);
        element->ResetLocalRect();
        // The dialog works on the view's selection, so the element must be selected before
        // TakeSelection is called.
        view.GetSelection().Add(element, false);
    }
};

// Splitting changes the element, so each pass needs a fresh page. Building and tearing it down
// happen with the timer paused, which leaves the split itself to be measured.
void BM_Split(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<SplitPage>();
        CNDialogSplit dialog;
        dialog.TakeSelection(&page->view);
        SplitRequest request;
        request.horizontal = request.vertical = true;
        request.rowCount = request.columnCount = n;
        state.ResumeTiming();
        dialog.Split(request);
        benchmark::DoNotOptimize(page->element->children.size());
        state.PauseTiming();
        // The history is cleared while the page and view it belongs to still exist.
        page->view.GetHistory().Clear();
        page.reset();
        state.ResumeTiming();
    }
    // The fit is over pieces, not rows: 100, 900 and 3600. Linear growth in this number is the
    // wanted result.
    state.SetComplexityN(n * n);
}
BENCHMARK(BM_Split)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SplitReference(benchmark::State& state)
{
    const int n = int(state.range(0));
    // Whole-number division; a count that does not divide 600 would leave a strip uncovered at the
    // right and bottom.
    const int size = kSide / n;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<SplitPage>();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                auto* piece = new CElemeBaseAttrModel();
                piece->page = &page->page;
                // SetRect takes edges, not a size: for n = 10, row 1 and column 2 give left 120,
                // top 60, right 180, bottom 120.
                piece->SetRect(j * size, i * size, (j + 1) * size, (i + 1) * size);
                piece->parent = page->element;
                page->element->children.push_back(piece);
                page->view.GetDrawObject(*piece);
            }
        }
        benchmark::DoNotOptimize(page->element->children.size());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n * n);
}
BENCHMARK(BM_SplitReference)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Complexity();

struct WidePage {
    CPageData page;
    CPageView view;

    WidePage()
    {
        page.width = 2000;
        page.height = 20000;
        view.GetDocument().SetPageData(&page);
        for (int i = 0; i < kTopLevel; ++i) {
            auto* element = new CElemeBaseAttrModel();
            element->page = &page;
            // Twenty elements to a row on a 100-pixel grid, each 90 wide. Element 45 lands in
            // column 5, row 2, at (500, 200). All 2,000 take 100 rows, or 10,000 pixels of the
            // page's 20,000.
            const int x = (i % 20) * 100;
            const int y = (i / 20) * 100;
            element->SetRect(x, y, x + 90, y + 90);
            element->positioned = 1;
            view.GetElements().push_back(element);
            view.GetDrawObject(*element);
            element->ResetLocalRect();
        }
    }
};

void BM_ViewResize(benchmark::State& state)
{
    WidePage page;
    int grow = 101;
    for (auto _ : state) {
        const auto [dx, dy] = CNDialogAdjustmentView::AnchorShift(4, grow, grow);
        CElementResizer(nullptr, &page.view).SetPageSize(page.page.width + grow, page.page.height + grow, dx, dy);
        // Growing and shrinking take turns, so the page size stays bounded however many passes
        // run.
        grow = -grow;
    }
    state.SetItemsProcessed(state.iterations() * kTopLevel);
}
BENCHMARK(BM_ViewResize)->Unit(benchmark::kMicrosecond);

void BM_ViewResizeReference(benchmark::State& state)
{
    WidePage page;
    // About half of the 101 pixels by which BM_ViewResize changes the page, as a centre anchor
    // would shift things.
    int shift = 50;
    for (auto _ : state) {
        // The arguments are all read before SetRect runs, so the right and bottom edges come from
        // the old position and the size is kept.
        for (CElemeBaseAttrModel* element : page.view.GetElements())
            element->SetRect(element->GetLeft() + shift, element->GetTop() + shift,
                             element->GetLeft() + shift + element->GetWidth(),
                             element->GetTop() + shift + element->GetHeight());
        // Every second pass brings the elements back to where they began.
        shift = -shift;
    }
    state.SetItemsProcessed(state.iterations() * kTopLevel);
}
BENCHMARK(BM_ViewResizeReference)->Unit(benchmark::kMicrosecond);

}
