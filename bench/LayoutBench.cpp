// The layout engine on pages of flowed elements in rows of five, text
// measured with the GDI+-shaped back-end:
// - a drag end: one element of the middle row grows and the queue moves its
//   row and the rows below;
// - a font change: every text element is measured again, swept from 500 to
//   4,000 elements; the measured size changes of the container's children
//   run in one walk (row neighbours shift, later rows sink, the
//   shrink-to-fit parent is fitted to its widest row once), against
//   measuring the same texts alone;
// - a whole flow pass of the page, swept from 500 to 4,000 elements;
// - undo and redo of a recorded move of one flowed child of the middle row,
//   at 2,000 and 4,000 elements: the row is the same, so the time should be.
// The reference is a plain walk over the same elements reading the geometry
// the flow reads, so the ratio shows what a pass costs above touching every
// element once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElementTreeOps.h"
#include "model/CTEventQueue.h"
#include "model/helpers/ElementList.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kPerRow = 5;
constexpr int kBoxWidth = 180;
constexpr int kBoxHeight = 40;

// A page of `count` shrink-to-fit text boxes in rows inside one
// shrink-to-fit container; the rows sit 10 pixels apart.
class BenchPage {
public:
    explicit BenchPage(int count)
    {
        view.GetPageData().width = 1000;
        view.GetPageData().height = 100000;
        TheApp().SetActiveView(&view);
        container = MakeBox(nullptr, 0, 0, kPerRow * (kBoxWidth + 10), (count / kPerRow + 1) * 50);
        container->width.unit = UnitCode::Min;
        container->height.unit = UnitCode::Auto;
        container->InsertIntoList(&view.GetElements());
        for (int i = 0; i < count; ++i) {
            const int x = (i % kPerRow) * (kBoxWidth + 10);
            const int y = (i / kPerRow) * (kBoxHeight + 10);
            CElemeBaseAttrModel* box = MakeBox(container, x, y, kBoxWidth, kBoxHeight);
            box->width.unit = UnitCode::Min;
            box->height.unit = UnitCode::Auto;
            box->SetText(L"Item " + std::to_wstring(i));
            box->AttachToParent(container);
        }
        container->children.front()->Relayout();
        view.GetQueue().Run();
    }
    ~BenchPage()
    {
        TheApp().RemoveView(&view);
        DeleteElementList(&view.GetElements(), false);
    }

    CElemeBaseAttrModel* MakeBox(CElemeBaseAttrModel* parent, int x, int y, int w, int h)
    {
        auto* element = new CElemeBaseAttrModel();
        element->page = &view.GetPageData();
        element->SetRect(x, y, x + w, y + h);
        auto drawObject = std::make_unique<CPageDraw>();
        drawObject->SetBounds(x, y, x + w, y + h);
        drawObject->SetDraw(&draw);
        element->SetDrawObject(std::move(drawObject));
        element->ResetLocalRect();
        element->SetParent(parent);
        element->UpdateOffsetInParent();
        return element;
    }

    CElemeBaseAttrModel* Middle() const
    {
        auto it = container->children.begin();
        std::advance(it, container->children.size() / 2);
        return *it;
    }

    GDIDraw draw;
    CPageView view;
    CElemeBaseAttrModel* container = nullptr;
};

std::unique_ptr<CTChangeInfo> Measured()
{
    auto info = std::make_unique<CTChangeInfo>();
    info->code = ChangeCode::TextMeasured;
    return info;
}

void BM_DragEnd(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    CElemeBaseAttrModel* dragged = page.Middle();
    int step = 8;
    for (auto _ : state) {
        dragged->Resize(step, step, Measured(), false);
        page.view.GetQueue().Run();
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FontChange(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    CFontStyle font;
    int size = 12;
    for (auto _ : state) {
        font.size = size;
        for (CElemeBaseAttrModel* box : page.container->children) {
            box->GetDrawObject()->StoreFont(font);
            page.view.GetQueue().PostTextChange(box);
        }
        page.view.GetQueue().Run();
        size = size == 12 ? 14 : 12;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_MeasureTextsAlone(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    CFontStyle font;
    int size = 12;
    for (auto _ : state) {
        font.size = size;
        for (CElemeBaseAttrModel* box : page.container->children) {
            CPageDraw* draw = CPageDraw::Of(*box);
            draw->StoreFont(font);
            draw->InvalidateTextLayout();
            draw->LayoutText(box->GetFreeExtentInContainer(), false);
            benchmark::DoNotOptimize(draw->GetTextHeight());
        }
        size = size == 12 ? 14 : 12;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// Building the page element by element, each inserted by flow, then one
// layout pass.
void BM_BuildByInsertion(benchmark::State& state)
{
    for (auto _ : state) {
        auto page = std::make_unique<BenchPage>(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(page->container);
        // Freeing the page is not building it.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_FlowPass(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    CElemeBaseAttrModel* first = page.container->children.front();
    for (auto _ : state)
        first->Relayout();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_UndoRedoFlowMove(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    CPageSelection& selection = page.view.GetSelection();
    selection.Add(page.Middle(), false);
    selection.MoveBy(30.0f, 0.0f);
    CIntRect moved;
    selection.EndDrag(moved, true);
    page.view.GetQueue().Run();
    for (auto _ : state) {
        page.view.GetHistory().Undo();
        page.view.GetHistory().Redo();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReferenceWalk(benchmark::State& state)
{
    BenchPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long long sum = 0;
        for (const CElemeBaseAttrModel* box : page.container->children)
            sum += box->GetLeft() + box->GetTop() + box->GetRight() + box->GetBottom() + box->rowId.size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

}

BENCHMARK(BM_DragEnd)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontChange)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureTextsAlone)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildByInsertion)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRedoFlowMove)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowPass)->RangeMultiplier(2)->Range(500, 4000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceWalk)->RangeMultiplier(2)->Range(500, 4000)->Complexity()->Unit(benchmark::kMicrosecond);
