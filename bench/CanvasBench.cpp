// Whole frames of the design canvas at 1280 x 800 on both back-ends (the
// Direct2D one against the GDI one); on the GDI canvas the repaint of one
// element's rectangle and a drag frame (snapshot, live element, overlays)
// against a full repaint of the same page; and typing into the in-place
// editor on both back-ends, 5,000 characters against 1,000 (a linear editor
// takes five times as long).
// A page of 4,000 rich boxes (text, border, radius, shadow) on both
// back-ends: a full frame with the shaped text each box keeps against the
// same frame shaping every text again, as before boxes kept it (goal: at
// most 0.5x); and the frame after one box's text changed (goal: at most
// 1/20 of a full frame).
#include "canvas/CD2DWorkView.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageSelection.h"
#include "canvas/CPageView.h"
#include "canvas/CUIViewRectText.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"

#include "BuiltLumenor.h"
#include "CanvasBenchHost.h"
#include "support/RichBoxStyle.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace os;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// A page of count boxes in a grid, shown on a canvas of the back-end.
struct Scene {
    // textBox: the first element is a large box to type into.
    Scene(bool direct, int count, bool textBox = false)
    {
        if (direct) {
            UseBuiltLumenor();
            previous = CD2DLoader::Install(std::make_unique<CD2DLoader>());
            canvas = std::make_unique<CD2DWorkView>();
            canvas->SetDraw(std::make_unique<DirectDraw>(CD2DLoader::Current()));
        } else {
            canvas = std::make_unique<CGDIWorkView>();
            canvas->SetDraw(std::make_unique<GDIDraw>());
        }
        CPageData& page = OpenBenchPage(*canvas, host, kWidth, kHeight, 1000, 700);
        for (int i = 0; i < count; ++i) {
            auto* element = new CElemeBaseAttrModel();
            element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(10000 + i);
            element->kind = ElemeKind::Div;
            const int left = (i % 50) * 20;
            const int top = (i / 50) * 17 % 680;
            element->SetRect(left, top, left + 18, top + 15);
            element->offsetInParent = {float(left), float(top)};
            element->page = &page;
            element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(40 + i % 200, 90, 160, 255);
            if (textBox && i == 0)
                element->SetRect(10, 10, 990, 690);
            canvas->GetElements()->push_back(element);
        }
        ShowBenchPage(*canvas);
    }
    ~Scene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        if (previous || CD2DLoader::Current())
            CD2DLoader::Install(std::move(previous));
    }

    TestHarness harness{SIZE{kWidth, kHeight}};
    CanvasBenchHost host{kWidth, kHeight};
    std::unique_ptr<CWorkView> canvas;
    std::unique_ptr<CD2DLoader> previous;
};

void FullFrames(benchmark::State& state, bool direct)
{
    Scene scene(direct, int(state.range(0)));
    for (auto _ : state) {
        scene.canvas->InvalidatePage();
        UpdateWindow(scene.canvas->m_hWnd);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullFrameGdi(benchmark::State& state) { FullFrames(state, false); }
void BM_FullFrameD2D(benchmark::State& state) { FullFrames(state, true); }
BENCHMARK(BM_FullFrameGdi)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameD2D)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The reference of the next one: a full repaint of the 2,000-element page.
void BM_GdiRepaintAll(benchmark::State& state)
{
    Scene scene(false, 2000);
    for (auto _ : state) {
        scene.canvas->InvalidatePage();
        UpdateWindow(scene.canvas->m_hWnd);
    }
}
BENCHMARK(BM_GdiRepaintAll)->Unit(benchmark::kMillisecond);

void BM_GdiRepaintOneElement(benchmark::State& state)
{
    Scene scene(false, 2000);
    const CIntRect one = scene.canvas->GetElements()->front()->GetRect();
    for (auto _ : state) {
        scene.canvas->InvalidatePageRect(one);
        UpdateWindow(scene.canvas->m_hWnd);
    }
}
BENCHMARK(BM_GdiRepaintOneElement)->Unit(benchmark::kMillisecond);

// The page of the reference above while one element is dragged: the first
// frame takes the snapshot, the timed ones draw it with the live element.
void BM_GdiDragFrame(benchmark::State& state)
{
    Scene scene(false, 2000);
    CElemeBaseAttrModel* dragged = scene.canvas->GetElements()->front();
    CPageView& view = *scene.canvas->GetPageView();
    view.GetDrawObject(*dragged);
    view.GetSelection().Add(dragged, false);
    scene.canvas->GetPainter().BeginSnapshotFor(dragged);
    scene.canvas->InvalidatePage();
    UpdateWindow(scene.canvas->m_hWnd);
    for (auto _ : state) {
        scene.canvas->InvalidatePage();
        UpdateWindow(scene.canvas->m_hWnd);
    }
    view.GetSelection().Clear(false);
}
BENCHMARK(BM_GdiDragFrame)->Unit(benchmark::kMillisecond);

constexpr int kRichBoxes = 4000;

// The page of the rich-box frames: boxes in a grid, each with a line of
// text, a 1-pixel border, rounded corners and a soft shadow.
struct RichScene {
    explicit RichScene(bool direct)
    {
        if (direct) {
            UseBuiltLumenor();
            previous = CD2DLoader::Install(std::make_unique<CD2DLoader>());
            canvas = std::make_unique<CD2DWorkView>();
            auto made = std::make_unique<DirectDraw>(CD2DLoader::Current());
            draw = made.get();
            canvas->SetDraw(std::move(made));
        } else {
            canvas = std::make_unique<CGDIWorkView>();
            auto made = std::make_unique<GDIDraw>();
            draw = made.get();
            canvas->SetDraw(std::move(made));
        }
        CPageData& page = OpenBenchPage(*canvas, host, kWidth, kHeight, 1240, 780);
        // The picture store a page loaded from a project gets, so the boxes
        // draw their shadows as users see them.
        CPageView& view = *canvas->GetPageView();
        view.SetDraw(draw);
        view.SetPictures(view.MakePictures());
        for (int i = 0; i < kRichBoxes; ++i) {
            auto* element = new CElemeBaseAttrModel();
            element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(10000 + i);
            element->kind = ElemeKind::Div;
            const int left = (i % 40) * 31;
            const int top = (i / 40) * 31 % 760;
            element->SetRect(left, top, left + 29, top + 20);
            element->offsetInParent = {float(left), float(top)};
            element->page = &page;
            element->text = L"项" + std::to_wstring(i);
            tavrotest::StyleRichBox(*element->GetStyleTable(true), CColorRGBA::FromRGBA(40 + i % 200, 90, 160, 255));
            element->shadowImageHolder = view.GetPictures()->RenderShadowImage(element, true, false);
            canvas->GetElements()->push_back(element);
        }
        ShowBenchPage(*canvas);
    }
    ~RichScene()
    {
        canvas->GetPageView()->GetHistory().Clear();
        canvas.reset();
        if (previous || CD2DLoader::Current())
            CD2DLoader::Install(std::move(previous));
    }
    void FullFrame()
    {
        canvas->InvalidatePage();
        UpdateWindow(canvas->m_hWnd);
    }

    TestHarness harness{SIZE{kWidth, kHeight}};
    CanvasBenchHost host{kWidth, kHeight};
    std::unique_ptr<CWorkView> canvas;
    BaseDraw* draw = nullptr;
    std::unique_ptr<CD2DLoader> previous;
};

// range(0): 1 the kept frame (shaped text, shape masks), 0 the reference
// frame that shapes every text and fills and strokes every shape again.
void RichFullFrames(benchmark::State& state, bool direct)
{
    RichScene scene(direct);
    if (!CPageDraw::Of(*scene.canvas->GetElements()->front())->shadowImage)
        state.SkipWithError("the boxes have no shadow picture");
    scene.draw->SetReferenceFrame(state.range(0) == 0);
    scene.FullFrame();
    for (auto _ : state)
        scene.FullFrame();
    state.SetLabel(state.range(0) ? "kept text and shapes" : "reference frame");
}

void BM_RichFrameGdi(benchmark::State& state) { RichFullFrames(state, false); }
void BM_RichFrameD2D(benchmark::State& state) { RichFullFrames(state, true); }
BENCHMARK(BM_RichFrameGdi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichFrameD2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One box's text changes and the canvas repaints what changed.
void RichOneChange(benchmark::State& state, bool direct)
{
    RichScene scene(direct);
    scene.FullFrame();
    CElemeBaseAttrModel* changed = scene.canvas->GetElements()->front();
    CPageDraw* box = scene.canvas->GetPageView()->GetDrawObject(*changed);
    int round = 0;
    for (auto _ : state) {
        box->SetText(L"改" + std::to_wstring(++round % 100));
        scene.canvas->InvalidatePageRect(changed->GetRect());
        UpdateWindow(scene.canvas->m_hWnd);
    }
}

void BM_RichOneChangeGdi(benchmark::State& state) { RichOneChange(state, false); }
void BM_RichOneChangeD2D(benchmark::State& state) { RichOneChange(state, true); }
BENCHMARK(BM_RichOneChangeGdi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichOneChangeD2D)->Unit(benchmark::kMillisecond);

constexpr WPARAM kF2 = 0x71;

void Typing(benchmark::State& state, bool direct)
{
    Scene scene(direct, 20, true);
    CElemeBaseAttrModel* box = scene.canvas->GetElements()->front();
    CPageView& view = *scene.canvas->GetPageView();
    view.GetDrawObject(*box);
    const int count = int(state.range(0));
    for (auto _ : state) {
        view.GetSelection().Add(box, false);
        scene.canvas->SendMessage(CUWrokEventView::kForwardedKeyDown, kF2, 0);
        for (int i = 0; i < count; ++i)
            scene.canvas->SendMessage(WM_CHAR, WPARAM(i % 9 == 8 ? L' ' : L'a' + i % 26), 0);
        state.PauseTiming();
        scene.canvas->GetTextEditor().EndEdit(false);
        view.GetSelection().Clear(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TypingGdi(benchmark::State& state) { Typing(state, false); }
void BM_TypingD2D(benchmark::State& state) { Typing(state, true); }
BENCHMARK(BM_TypingGdi)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingD2D)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}
