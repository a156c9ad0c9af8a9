// The background tab opened on a box whose background is a 4000 x 3000
// JPEG (decoding the picture and the first paint of its preview) against
// decoding that file alone; and the pointer crossing the border tab's four
// side labels (hit tests and repaints) against one plain repaint of the tab.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/draw/GDIDraw.h"
#include "editors/style/CNTabStyleBackGround.h"
#include "editors/style/CNTabStyleBorder.h"
#include "editors/style/CStyleModelHandle.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIBaseWnd.h"

#include "ScratchFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr os::UINT kTabId = 12378;
constexpr os::RECT kTabRect{0, 0, 510, 255};

// A visible top-level window for the tabs to be children of. At 600 x 300 it holds the whole 510 x
// 255 tab rectangle, so no part of a tab is clipped away from the paints being timed.
class Parent : public os::CWnd {
public:
    Parent()
    {
        CUIBaseWnd::RegisterWndClass(L"BenchStyleTabsParent");
        CreateEx(0, L"BenchStyleTabsParent", L"", os::WS_POPUP | os::WS_VISIBLE, {0, 0, 600, 300}, nullptr, 0);
    }
};

// A project whose HTML folder holds the 4000 x 3000 JPEG, and a page view
// without a window with one box showing it as its background.
struct BenchSite {
    // Members are built in this order and destroyed in reverse. The harness therefore exists
    // before the parent window is created and outlives it, and draw and page outlive the view,
    // which is given plain pointers to both.
    os::TestHarness harness;
    fs::path folder = ScratchPath("-style-tabs");
    fs::path picture = folder / "HTML" / "Images" / "big.jpg";
    GDIDraw draw;
    CPageData page;
    CPageView view;
    CElemeBaseAttrModel* box = nullptr;
    Parent parent;

    BenchSite()
    {
        // Creates HTML and Images in one call, because the JPEG is saved below and needs its
        // folder to exist.
        fs::create_directories(picture.parent_path());
        gfx::Bitmap big(4000, 3000);
        big.Fill(0xFF3366CCu);
        gfx::ImageFile::Save(big, picture, "image/jpeg");
        auto project = std::make_unique<CProjectModel>();
        project->folder = os::FromUtf8(folder.string());
        TheApp().SetCurrentProject(std::move(project));
        page.width = 800;
        page.height = 600;
        view.GetDocument().SetPageData(&page);
        view.SetDraw(&draw);
        // The view's document frees its elements, so box is a borrowed pointer that is good only
        // while the view lives.
        box = new CElemeBaseAttrModel();
        auto drawObject = std::make_unique<CPageDraw>();
        drawObject->width = 200;
        drawObject->height = 100;
        box->SetDrawObject(std::move(drawObject));
        box->page = &page;
        box->positioned = 1;
        // The path is relative to the project's HTML folder: with folder as the project folder it
        // names folder/HTML/Images/big.jpg, the file saved above. Change the two together, or the
        // tab has no picture to decode.
        box->GetStyleTable(true)->backgroundImage = L"Images\\big.jpg";
        view.GetElements().push_back(box);
        TheApp().AddView(&view);
        TheApp().SetActiveView(&view);
    }
    // The application was given a pointer to the view member, so the view is taken out before the
    // members are destroyed. The project is dropped before its folder is deleted.
    ~BenchSite()
    {
        TheApp().RemoveView(&view);
        TheApp().SetCurrentProject(nullptr);
        fs::remove_all(folder);
    }
};

// The site and the handle are set up once, outside the timing. The tab is new in each iteration,
// so no state of an earlier tab object can spare it work. Creating and destroying its window are
// timed as well.
void BM_BackgroundTabOpenOnBigJpeg(benchmark::State& state)
{
    BenchSite site;
    CStyleModelHandle handle;
    handle.BindPage(site.box, &site.view);
    for (auto _ : state) {
        CNTabStyleBackGround tab;
        tab.SetHandle(&handle);
        tab.Create(&site.parent, kTabRect, kTabId);
        tab.ShowWindow(os::SW_SHOW);
        // Paints at once instead of leaving the paint to a later message. Without it the window
        // would be destroyed again before its first paint was measured.
        tab.UpdateWindow();
        benchmark::DoNotOptimize(tab.Preview());
        tab.DestroyWindow();
    }
}
BENCHMARK(BM_BackgroundTabOpenOnBigJpeg)->Unit(benchmark::kMillisecond);

// Reference: decoding the same file.
void BM_ImageFileLoadReference(benchmark::State& state)
{
    BenchSite site;
    for (auto _ : state) {
        gfx::Bitmap decoded = gfx::ImageFile::Load(site.picture);
        benchmark::DoNotOptimize(decoded.Width());
    }
}
BENCHMARK(BM_ImageFileLoadReference)->Unit(benchmark::kMillisecond);

// A border tab that is already shown and painted once, so the loops using it time only later
// repaints. The tab is declared last and is destroyed first, while the handle and the site it
// works on still exist.
struct BorderTabOnBox {
    BenchSite site;
    CStyleModelHandle handle;
    CNTabStyleBorder tab;

    BorderTabOnBox()
    {
        handle.BindPage(site.box, &site.view);
        tab.SetHandle(&handle);
        tab.Create(&site.parent, kTabRect, kTabId);
        tab.ShowWindow(os::SW_SHOW);
        tab.UpdateWindow();
    }
};

void BM_BorderTabPointerCrossesFourLabels(benchmark::State& state)
{
    BorderTabOnBox bench;
    for (auto _ : state) {
        // The pointer goes to the middle of one label after another: a label from x = 10 to x = 50
        // would be hit at x = 30.
        for (const auto& item : bench.tab.SideItems()) {
            const os::RECT& r = item->labelRect;
            bench.site.harness.MoveTo(bench.tab.m_hWnd, os::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            // Painting after each move keeps the repaints apart. Left to the end, the invalid
            // areas of several moves would merge into one paint.
            bench.tab.UpdateWindow();
        }
        // Parks the pointer at the same corner point at the end, so that each later iteration
        // starts from the same place and enters the first label anew.
        bench.site.harness.MoveTo(bench.tab.m_hWnd, os::POINT{2, 2});
        bench.tab.UpdateWindow();
    }
}
BENCHMARK(BM_BorderTabPointerCrossesFourLabels)->Unit(benchmark::kMicrosecond);

// Reference: one plain repaint of the same tab.
void BM_BorderTabRepaintReference(benchmark::State& state)
{
    BorderTabOnBox bench;
    for (auto _ : state) {
        // UpdateWindow paints only if some area is invalid, so the whole tab is marked first. The
        // false leaves out erasing the background.
        bench.tab.Invalidate(false);
        bench.tab.UpdateWindow();
    }
}
BENCHMARK(BM_BorderTabRepaintReference)->Unit(benchmark::kMicrosecond);

}
