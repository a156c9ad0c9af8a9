// The data preview fill of a list: 10, 100, 1,000 and 5,000 rows whose row
// template has 1 or 10 elements, stacked and flowing, with and without the
// layout run, and the restore, each against CloneElementList of as many
// elements (the bare deep copy the fill cannot beat). ApplyRow with 5 and 50
// names is timed against one replace pass over the same text.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "canvas/CDataPreviewFill.h"
#include "canvas/CPageView.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CTEventQueue.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/TextHelpers.h"

namespace {

// Takes absolute page coordinates and a size, and turns the size into the right and bottom edges
// that SetRect expects. A child also gets its offset from the parent: at (3, 82) under a parent at
// (0, 80) it gets offset (3, 2). The element is a raw allocation, so a caller passing no parent
// must put it in a list that is later freed.
CElemeBaseAttrModel* Element(int left, int top, int width, int height, CElemeBaseAttrModel* parent)
{
    auto* e = new CElemeBaseAttrModel();
    e->SetRect(left, top, left + width, top + height);
    if (parent) {
        e->offsetInParent = {float(left - parent->GetLeft()), float(top - parent->GetTop())};
        e->parent = parent;
        e->parentId = parent->elementId;
        parent->children.push_back(e);
    }
    return e;
}

struct BenchPage {
    CPageView view;
    CPageData page;
    CElemeBaseAttrModel* list = nullptr;

    // A 1000-wide list whose row template (100 x 40) holds subtree - 1
    // children showing "@name".
    BenchPage(int rows, int subtree, bool flow)
    {
        page.width = 1200;
        page.height = 100000;
        view.GetDocument().SetPageData(&page);
        // The list is a root element, so it goes into the view's own element list, the one the
        // destructor frees.
        list = Element(0, 0, 1000, 400, nullptr);
        view.GetElements().push_back(list);
        list->dataBinding = std::make_unique<CDataSourceBinding>();
        list->dataBinding->itemsFloatLeft = flow ? 1 : 0;
        // With rows = 0 the sample stays empty but the template below is still built, which is
        // what BM_ApplyRow uses.
        for (int i = 0; i < rows; ++i)
            list->dataBinding->sampleRows.push_back({{L"name", L"row" + std::to_wstring(i)}});
        // This single child is the row template. With subtree = 10 it gets nine children, at left
        // 3 to 11, so each filled row has ten elements with text to replace.
        CElemeBaseAttrModel* first = Element(0, 0, 100, 40, list);
        first->dataTextTemplate = L"@name";
        for (int i = 1; i < subtree; ++i)
            Element(2 + i, 2, 5, 5, first)->dataTextTemplate = L"@name";
    }
    ~BenchPage()
    {
        // The selection is emptied while the elements still exist, so that it cannot be left
        // referring to deleted ones.
        view.GetSelection().Clear(false);
        DeleteElementList(&view.GetElements(), false);
    }
};

void BM_FillList(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int subtree = int(state.range(1));
    const bool flow = state.range(2) != 0;
    const bool layout = state.range(3) != 0;
    BenchPage page(rows, subtree, flow);
    CDataPreviewFill fill(&page.view);
    // The page is built once for all rounds, so each round has to put the list back to its bare
    // template before the next fill.
    for (auto _ : state) {
        fill.FillList(*page.list, {}, false);
        // When the layout is not measured, the queue is left for the untimed part below.
        if (layout)
            page.view.GetQueue().Run();
        benchmark::DoNotOptimize(page.list->children.size());
        // The restore and whatever is still queued run off the clock, so the next fill starts from
        // the template with a drained queue.
        state.PauseTiming();
        fill.RestoreList(*page.list);
        page.view.GetQueue().Run();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * subtree);
}

// The mirror of BM_FillList: the fill and its queued work are off the clock, and only RestoreList
// is timed.
void BM_RestoreList(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int subtree = int(state.range(1));
    BenchPage page(rows, subtree, false);
    CDataPreviewFill fill(&page.view);
    for (auto _ : state) {
        state.PauseTiming();
        fill.FillList(*page.list, {}, false);
        page.view.GetQueue().Run();
        state.ResumeTiming();
        fill.RestoreList(*page.list);
        benchmark::DoNotOptimize(page.list->children.size());
    }
    state.SetItemsProcessed(state.iterations() * rows * subtree);
}

// The reference: a deep copy of rows x subtree elements.
void BM_CloneElementListReference(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const int subtree = int(state.range(1));
    CElementList source;
    for (int i = 0; i < rows; ++i) {
        // Rows are separate roots 40 apart, so row 2 starts at top 80 and its children at 82.
        CElemeBaseAttrModel* row = Element(0, 40 * i, 100, 40, nullptr);
        for (int j = 1; j < subtree; ++j)
            Element(2 + j, 40 * i + 2, 5, 5, row);
        source.push_back(row);
    }
    for (auto _ : state) {
        CElementList copies;
        CloneElementList(&copies, &source);
        benchmark::DoNotOptimize(copies.size());
        // Only the copying is measured; freeing the copies is not.
        state.PauseTiming();
        DeleteElementList(&copies, false);
        state.ResumeTiming();
    }
    DeleteElementList(&source, false);
    state.SetItemsProcessed(state.iterations() * rows * subtree);
}

std::map<std::wstring, std::wstring> Names(int count)
{
    std::map<std::wstring, std::wstring> names;
    for (int i = 0; i < count; ++i)
        names[L"n" + std::to_wstring(i)] = L"value" + std::to_wstring(i);
    return names;
}

// For two names this gives "<@n0><@n1>". From eleven names on, some are prefixes of others, as
// "@n1" is of "@n10", so the 50-name text has such pairs and the 5-name text has none.
std::wstring TemplateText(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += L"<@n" + std::to_wstring(i) + L">";
    return text;
}

void BM_ApplyRow(benchmark::State& state)
{
    const int count = int(state.range(0));
    // No sample rows and a template without children: the element under test is the list's only
    // child.
    BenchPage page(0, 1, false);
    CElemeBaseAttrModel* element = page.list->children.front();
    element->dataTextTemplate = TemplateText(count);
    const auto names = Names(count);
    CDataPreviewFill fill(&page.view);
    for (auto _ : state) {
        fill.ApplyRow(*element, names);
        benchmark::DoNotOptimize(element->text);
        // Drained each round so that queued work neither piles up nor counts as part of ApplyRow.
        state.PauseTiming();
        page.view.GetQueue().Run();
        state.ResumeTiming();
    }
}

// The reference: one replace pass over the same text.
void BM_OneReplacePassReference(benchmark::State& state)
{
    const std::wstring text = TemplateText(int(state.range(0)));
    for (auto _ : state) {
        // Each round needs a fresh copy, since the replacement is made in the string itself; the
        // copy is part of the time. "@n0" occurs once whatever the count, so what grows is the
        // text to scan, from 25 characters to 290.
        std::wstring filled = text;
        ReplaceAll(filled, L"@n0", L"value0");
        benchmark::DoNotOptimize(filled);
    }
}

// The order of the arguments must match range(0) to range(3) in BM_FillList. The loops give 32
// combinations.
void FillArgs(benchmark::internal::Benchmark* b)
{
    for (int rows : {10, 100, 1000, 5000})
        for (int subtree : {1, 10})
            for (int flow : {0, 1})
                for (int layout : {0, 1})
                    b->Args({rows, subtree, flow, layout});
}

// Shared by the restore and the clone reference, so that their results pair up size by size.
void SizeArgs(benchmark::internal::Benchmark* b)
{
    for (int rows : {10, 100, 1000, 5000})
        for (int subtree : {1, 10})
            b->Args({rows, subtree});
}

}

BENCHMARK(BM_FillList)->Apply(FillArgs);
BENCHMARK(BM_RestoreList)->Apply(SizeArgs);
BENCHMARK(BM_CloneElementListReference)->Apply(SizeArgs);
BENCHMARK(BM_ApplyRow)->Arg(5)->Arg(50);
BENCHMARK(BM_OneReplacePassReference)->Arg(5)->Arg(50);
