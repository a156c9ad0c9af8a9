// The undo history of a page of 2,000 elements: memory held by 150 recorded
// moves and 150 recorded style changes, and the time of one undo and one
// redo, against the reference of moving one element directly (the bare
// edit without the drag engine and the recorded state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/ElementList.h"

namespace {

// Counts the bytes callers asked for, without the header each block carries. It is atomic because
// operator new and delete may run on any thread, and its constant initialiser makes it ready
// before a static constructor allocates.
std::atomic<long long> liveBytes{0};

constexpr int kElements = 2000;
constexpr int kRecordedMoves = 150;
constexpr int kRecordedStyles = 150;

}

// Live heap bytes of this program, so the bench can tell what the history
// keeps.
void* operator new(std::size_t size)
{
    // Each block starts with a header that keeps its size for operator delete. The header is a
    // whole max_align_t rather than one size_t, so the pointer handed out stays as aligned as
    // malloc's own.
    auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    liveBytes += static_cast<long long>(size);
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept
{
    // Deleting null is legal, and there is no header in front of it to read.
    if (!pointer)
        return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - sizeof(std::max_align_t));
    liveBytes -= static_cast<long long>(*block);
    std::free(block);
}

// The size passed in is ignored and the header's is used, so both forms subtract exactly what
// operator new added.
void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {

struct BenchPage {
    CPageView view;
    CPageData page;
    std::vector<CElemeBaseAttrModel*> elements;

    BenchPage()
    {
        page.width = 2000;
        page.height = 20000;
        view.GetDocument().SetPageData(&page);
        // A depth of 400 leaves room for the 300 actions that the memory case records.
        view.GetHistory().SetDepthSource([] { return 400; });
        for (int i = 0; i < kElements; ++i) {
            auto* element = new CElemeBaseAttrModel();
            auto draw = std::make_unique<CPageDraw>();
            // Twenty elements to a row, 100 apart: element 45 lands at x 500, y 200, and the last
            // one, 1999, at x 1900, y 9900, still inside the page.
            draw->x = static_cast<float>((i % 20) * 100);
            draw->y = static_cast<float>((i / 20) * 100);
            draw->width = 90.0f;
            draw->height = 90.0f;
            element->SetDrawObject(std::move(draw));
            element->ResetLocalRect();
            element->page = &page;
            element->positioned = 1;
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(i % 256, 0, 0, 255);
            element->SyncPositionBlock(false, true);
            view.GetDocument().GetViewElements().push_back(element);
            elements.push_back(element);
        }
    }
    ~BenchPage()
    {
        // The history is emptied while the elements its actions were recorded from still exist.
        // The elements vector only indexes them; they are deleted through the document's list.
        view.GetHistory().Clear();
        DeleteElementList(&view.GetDocument().GetViewElements(), false);
    }

    // Takes the path of a user's drag: the element becomes the whole selection, is moved, and
    // EndDrag closes the gesture. The index isn't checked, so it must stay below kElements.
    void RecordMove(int i)
    {
        CPageSelection& selection = view.GetSelection();
        selection.Clear(false);
        selection.Add(elements[static_cast<std::size_t>(i)], false);
        selection.MoveBy(3.0f, 2.0f);
        CIntRect out;
        selection.EndDrag(out, true);
    }

    void RecordStyle(int i)
    {
        CElemeBaseAttrModel* element = elements[static_cast<std::size_t>(i)];
        // Called before the colour is written, while the element still has its old one: for
        // element 5 that is red 5, which the next line turns into green 5.
        view.GetHistory().AddBackground(element);
        element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(0, i % 256, 0, 255);
    }
};

void BM_HistoryMemory(benchmark::State& state)
{
    for (auto _ : state) {
        BenchPage page;
        // Read after the page is built, so the elements themselves don't count, only what the
        // recording adds.
        const long long before = liveBytes;
        for (int i = 0; i < kRecordedMoves; ++i)
            page.RecordMove(i);
        for (int i = 0; i < kRecordedStyles; ++i)
            page.RecordStyle(i);
        state.counters["history_bytes"] = static_cast<double>(liveBytes - before);
        // The growth is spread over moves and styles together: 60,000 bytes over the 300 actions
        // would show as 200 each.
        state.counters["bytes_per_action"] =
            static_cast<double>(liveBytes - before) / (kRecordedMoves + kRecordedStyles);
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UndoRedoMove(benchmark::State& state)
{
    BenchPage page;
    for (int i = 0; i < kRecordedMoves; ++i)
        page.RecordMove(i);
    // Each undo is followed by its redo, so every iteration starts from the same state and the
    // history never runs out. The reported time covers the pair.
    for (auto _ : state) {
        page.view.GetHistory().Undo();
        page.view.GetHistory().Redo();
    }
}
BENCHMARK(BM_UndoRedoMove);

void BM_UndoRedoStyle(benchmark::State& state)
{
    BenchPage page;
    for (int i = 0; i < kRecordedStyles; ++i)
        page.RecordStyle(i);
    for (auto _ : state) {
        page.view.GetHistory().Undo();
        page.view.GetHistory().Redo();
    }
}
BENCHMARK(BM_UndoRedoStyle);

// Reference: the bare move of one element there and back.
void BM_ReferenceDirectMove(benchmark::State& state)
{
    BenchPage page;
    CElemeBaseAttrModel* element = page.elements.front();
    for (auto _ : state) {
        // The two moves cancel out, so the element doesn't drift however many iterations run, and
        // one iteration holds two moves just as the undo cases hold an undo and a redo.
        element->MoveBy(3, 2);
        element->MoveBy(-3, -2);
        benchmark::DoNotOptimize(element->GetLeft());
    }
}
BENCHMARK(BM_ReferenceDirectMove);

}
