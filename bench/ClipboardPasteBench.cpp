// A paste of 50 and 500 copied elements (each with one child) into a page:
// new ids, placement, draw objects, selection, relayout requests and one
// undo record, against the reference of cloning the same list with
// CloneElementList (the bare deep copy).
#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/CClipImport.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"

namespace {

// The copy list as a copy makes it: elements without draw objects.
void MakeCopies(int count, CClipImport::CopyList& list)
{
    for (int i = 0; i < count; ++i) {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"e" + std::to_wstring(i);
        element->SetRect((i % 10) * 100, (i / 10) * 60, (i % 10) * 100 + 90, (i / 10) * 60 + 50);
        element->positioned = 1;
        auto* child = new CElemeBaseAttrModel();
        child->elementId = L"c" + std::to_wstring(i);
        child->offsetInParent = {5.0f, 5.0f};
        child->SetRect(element->GetLeft() + 5, element->GetTop() + 5, element->GetLeft() + 25, element->GetTop() + 25);
        child->parent = element;
        element->children.push_back(child);
        list.elements.push_back(element);
    }
}

struct BenchPage {
    CPageView view;
    CPageData page;

    BenchPage()
    {
        page.width = 1200;
        page.height = 20000;
        view.GetDocument().SetPageData(&page);
    }
    ~BenchPage()
    {
        view.GetSelection().Clear(false);
        view.GetHistory().Clear();
    }
};

void BM_Paste(benchmark::State& state)
{
    CClipImport::CopyList copies;
    MakeCopies(int(state.range(0)), copies);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<BenchPage>();
        state.ResumeTiming();
        CClipImport(&page->view).PasteElements(copies.elements, true);
        benchmark::DoNotOptimize(page->view.GetElements().size());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CloneElementListReference(benchmark::State& state)
{
    CClipImport::CopyList copies;
    MakeCopies(int(state.range(0)), copies);
    for (auto _ : state) {
        CElementList target;
        CloneElementList(&target, &copies.elements);
        benchmark::DoNotOptimize(target.size());
        state.PauseTiming();
        DeleteElementList(&target, false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}

BENCHMARK(BM_Paste)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloneElementListReference)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
