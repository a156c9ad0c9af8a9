// The style editors against the work they wrap: the font editor opened on
// one box of a 2,000-element page, its size changed, committed and closed,
// against the element handle's SetFont with the same record; and the
// public-style dialog stepping through its eleven tags against eleven loads
// of a bare font tab.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "editors/style/CNDialogPublicStyle.h"
#include "editors/style/CNDialogStyle.h"
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CStylePublicFontHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "platform/os/TestHarness.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITreeCtrl.h"

namespace {

// With 40 columns the 2,000 boxes fill 50 rows.
constexpr int kElements = 2000;
constexpr int kColumns = 40;

os::POINT Centre(const os::RECT& r)
{
    // Integer division drops the half: a span from 0 to 25 gives 12.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A page of 2,000 boxes in a view without a window, made the active view,
// with every question answered OK.
struct BenchPage {
    // The harness is declared first and so destroyed last, and the view is declared after the page
    // and the drawing object it points to, so it goes before them.
    os::TestHarness harness;
    GDIDraw draw;
    CPageData page;
    CPageView view;
    CElemeBaseAttrModel* target = nullptr;
    // SetPromptHandler hands back the handler it replaces; it is kept here so that the destructor
    // can put it back.
    os::PromptHandler previous = os::SetPromptHandler([](const os::Prompt&) { return os::PromptAnswer::Ok; });

    BenchPage()
    {
        TheApp().SetCurrentProject(std::make_unique<CProjectModel>());
        page.width = 1400;
        page.height = 20000;
        view.GetDocument().SetPageData(&page);
        view.SetDraw(&draw);
        for (int i = 0; i < kElements; ++i) {
            auto* element = new CElemeBaseAttrModel();
            auto drawObject = std::make_unique<CPageDraw>();
            // The remainder is taken before the multiplication. Box 1000 is in column 0 and row
            // 25, so it lies at x 0 and y 750. A step of 30 with boxes 25 wide and high leaves a
            // gap of 5, so none overlap.
            drawObject->x = float(i % kColumns * 30);
            drawObject->y = float(i / kColumns * 30);
            drawObject->width = 25;
            drawObject->height = 25;
            element->SetDrawObject(std::move(drawObject));
            element->page = &page;
            element->positioned = 1;
            view.GetElements().push_back(element);
            // The target is box 1000, in the middle of the list, not at either end.
            if (i == kElements / 2)
                target = element;
        }
        TheApp().AddView(&view);
        TheApp().SetActiveView(&view);
    }
    ~BenchPage()
    {
        // All this runs before the members are destroyed: the application must stop referring to
        // the view, and the history is emptied while the page and its elements are still there.
        TheApp().RemoveView(&view);
        view.GetHistory().Clear();
        os::SetPromptHandler(previous);
        TheApp().SetCurrentProject(nullptr);
    }
};

void BM_FontEditorCommit(benchmark::State& state)
{
    BenchPage bench;
    bench.view.GetSelection().Add(bench.target, false);
    int round = 0;
    for (auto _ : state) {
        CNDialogStyle dialog(CNDialogStyle::kModeFont);
        // The sizes go 15, 16 up to 23, then 14, and start over, so no round repeats the size of
        // the one before and each commit has a change to make.
        const std::wstring size = std::to_wstring(14 + ++round % 10);
        // RunModal blocks until the dialog closes, so the edit is queued beforehand. The second
        // function is the condition: the edit waits until the dialog's window exists and is
        // visible.
        bench.harness.WhenIdle(
            [&] {
                // The cast is unchecked and relies on the dialog having been made with kModeFont;
                // another mode would need another tab type here.
                static_cast<CNTabStyleFont*>(dialog.GetTab())->SizeBox().SetText(size, false);
                bench.harness.Advance(1000);
                // Clicking OK commits the size and closes the dialog, which lets RunModal return.
                bench.harness.Click(dialog.m_hWnd, Centre(dialog.OkRect()));
            },
            [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
        dialog.RunModal(true);
    }
}
BENCHMARK(BM_FontEditorCommit)->Unit(benchmark::kMillisecond);

// Reference: the same commit through the element handle alone.
void BM_ElementHandleSetFontReference(benchmark::State& state)
{
    BenchPage bench;
    CStyleModelHandle handle;
    handle.BindPage(bench.target, &bench.view);
    int round = 0;
    for (auto _ : state) {
        CFontStyle font;
        // The same sequence of sizes as in the editor benchmark, so both commit the same values.
        font.size = 14 + ++round % 10;
        handle.SetFont(&font);
    }
}
BENCHMARK(BM_ElementHandleSetFontReference)->Unit(benchmark::kMillisecond);

void BM_PublicStyleElevenTags(benchmark::State& state)
{
    BenchPage bench;
    // Indexing creates the entries, so these three kinds have a font of their own and the others
    // have none.
    for (int kind : {5, 17, 21})
        bench.page.pageFonts[kind].size = 20;
    // The dialog works on the page's own maps through pointers, so bench has to outlive it.
    CNDialogPublicStyle dialog(&bench.page.pageFonts, &bench.page.pageStyles);
    bench.harness.WhenIdle(
        [&] {
            CUITreeCtrl& tree = *dialog.GetTree();
            // The whole timed loop runs inside one callback of a dialog that is already open, so
            // opening and closing it are not measured. One round is a click on every root row of
            // the tree.
            for (auto _ : state) {
                for (TreeItem* item : tree.GetRoots()) {
                    // Moves the harness clock on, so that clicks on successive rows do not fall on
                    // the same moment.
                    bench.harness.Advance(1000);
                    bench.harness.Click(tree.m_hWnd, Centre(item->rowRect));
                }
            }
            bench.harness.Click(dialog.m_hWnd, Centre(dialog.CancelRect()));
        },
        [&] { return dialog.m_hWnd && os::IsWindowVisible(dialog.m_hWnd); });
    dialog.RunModal(true);
}
BENCHMARK(BM_PublicStyleElevenTags)->Unit(benchmark::kMillisecond);

// Reference: eleven loads of a bare font tab over a shared-font handle.
void BM_ElevenFontTabLoadsReference(benchmark::State& state)
{
    BenchPage bench;
    for (int kind : {5, 17, 21})
        bench.page.pageFonts[kind].size = 20;
    const wchar_t kHostClass[] = L"StyleEditorBenchHost";
    CUIBaseWnd::RegisterWndClass(kHostClass);
    os::CWnd host;
    host.CreateEx(0, kHostClass, L"host", os::WS_POPUP | os::WS_VISIBLE, os::RECT{0, 0, 700, 500}, nullptr, 0);
    // Declared before the tab, which keeps a pointer to it, so it is destroyed after the tab.
    CStylePublicFontHandle handle;
    CNTabStyleFont tab;
    tab.SetHandle(&handle);
    tab.Create(&host, os::RECT{0, 0, 469, 284}, 1263);
    for (auto _ : state) {
        for (int i = 0; i < CNDialogPublicStyle::kTagCount; ++i) {
            const int kind = CNDialogPublicStyle::TagKindCode(CNDialogPublicStyle::TagAt(i));
            // The lookup uses find because indexing would add an entry for each missing kind. A
            // kind without a font passes null instead.
            const auto found = bench.page.pageFonts.find(kind);
            handle.SetPublicFont(found == bench.page.pageFonts.end() ? nullptr : &found->second, 1, 0);
            handle.SetFontKey(kind, &bench.page.pageFonts);
            // No element is bound, since the font comes from the page's shared map. The handle is
            // fully set up before the tab loads from it.
            handle.BindPage(nullptr, &bench.view);
            tab.CTabLoad();
        }
        bench.harness.Pump();
    }
    // The tab is a child of the host, so it is taken down first.
    tab.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ElevenFontTabLoadsReference)->Unit(benchmark::kMillisecond);

}
