// The designer's first screen and its document tabs, on the headless
// screen: the main window up to its start page against one empty window
// painted once with Cairo; switching between two open pages against showing
// and hiding two plain windows; bringing back 1, 20 and 200 remembered
// pages against loading the same page files into window-less page views.
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowApi.h"
#include "shell/CNTabOSProject.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CTAVROSoftDlg.h"
#include "store/CPageLoader.h"
#include "store/CProjectModel.h"
#include "store/CProjectSerializer.h"
#include "support/ScriptedPrompts.h"
#include "support/TempDir.h"
#include "uikit/base/ToolkitMessages.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// A private data folder and a project whose BIN holds the pages.
struct BenchProject {
    // Writes the page files to disk first and then makes the finished model the current project,
    // so a benchmark can open the pages as soon as the constructor returns.
    explicit BenchProject(int pages)
    {
        // The folder has to exist before the first CreatePageFile call below writes into it.
        std::filesystem::create_directories(dir.Path() / "BIN");
        auto model = std::make_unique<CProjectModel>();
        model->name = L"bench";
        model->folder = os::FromUtf8(dir.Path().string());
        model->projectFilePath = model->folder + L"\\site.tpro";
        for (int i = 0; i < pages; ++i) {
            CPageData page;
            page.name = L"p" + std::to_wstring(i);
            page.width = 800;
            page.height = 600;
            page.filePath = model->folder + L"\\BIN\\" + page.name + L".qel";
            CProjectSerializer().CreatePageFile(page);
            // Each page is recorded twice: the model remembers it relative to the project folder,
            // as "\BIN\p1.qel" for the second page, while paths keeps the same name with the
            // folder in front.
            model->lastOpenPages.push_back(L"\\BIN\\" + page.name + L".qel");
            paths.push_back(page.filePath);
        }
        // Calling front() on an empty list is undefined, so a project without pages leaves
        // lastActivePage as it was constructed.
        if (pages > 0)
            model->lastActivePage = model->lastOpenPages.front();
        // Ownership passes to the application here and the local pointer is null afterwards, so
        // the model must be complete by this point.
        TheApp().SetCurrentProject(std::move(model));
    }
    // The body runs before the members are destroyed, so the project is let go while its folder
    // object still exists.
    ~BenchProject() { TheApp().SetCurrentProject(nullptr); }

    tavrotest::TempDir dir;
    std::vector<std::wstring> paths;
};

// The order of the members matters: env reads the path of data, so data must be declared first. In
// destruction the variable's scope ends before the folder object goes.
struct Quiet {
    tavrotest::TempDir data;
    tavrotest::ScopedEnv env{"TAVRO_DATA_DIR", data.Path().string()};
    tavrotest::ScriptedPrompts prompts{os::PromptAnswer::Ok};
};

// Runs the body inside the main window once its start page has been left.
void WithMainWindow(os::TestHarness& harness, const std::function<void(CTAVROSoftDlg&)>& body)
{
    // DoModal does not return until the window has ended, so both steps are queued beforehand and
    // run from inside it. Their captures by reference stay valid because this function is still
    // waiting in DoModal.
    CTAVROSoftDlg window;
    harness.WhenIdle([&] {
        // Active() is looked up when the callback runs, not when it is queued; the window does not
        // exist yet at that time.
        os::SendMessage(harness.Active(), CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginRequestMade, 0);
    });
    harness.WhenIdle([&] {
        body(window);
        // Without this call after the body, DoModal would go on running and the benchmark would
        // not come back.
        window.EndDialog(os::IDCANCEL);
    });
    window.DoModal();
}

void BM_MainWindowUpToItsStartPage(benchmark::State& state)
{
    Quiet quiet;
    os::TestHarness harness;
    for (auto _ : state) {
        // A new window is built in every round, so its construction and destruction are part of
        // the measured time.
        CTAVROSoftDlg window;
        // The start page is shown; closing it ends the main window too.
        harness.WhenIdle([&] {
            os::SendMessage(harness.Active(), CNTabOSProject::kLoginMessage, CNTabOSProject::kLoginCancel, 0);
        });
        benchmark::DoNotOptimize(window.DoModal());
    }
}
BENCHMARK(BM_MainWindowUpToItsStartPage)->Unit(benchmark::kMillisecond);

void BM_OneEmptyWindowPaintedOnce(benchmark::State& state)
{
    os::TestHarness harness;
    // Two benchmarks share this class name and either may be entered more than once, so it is
    // registered only when it is not there yet.
    if (!os::IsClassRegistered(L"BenchPlain")) {
        os::WNDCLASS cls;
        cls.lpfnWndProc = os::DefWindowProc;
        cls.lpszClassName = L"BenchPlain";
        os::RegisterClass(cls);
    }
    for (auto _ : state) {
        os::HWND window =
            os::CreateWindowEx(0, L"BenchPlain", L"plain", os::WS_POPUP | os::WS_VISIBLE, 0, 0, 1600, 900, nullptr, 0);
        os::PAINTSTRUCT ps;
        // The window is marked as needing paint and then painted directly between BeginPaint and
        // EndPaint, without waiting for a paint message.
        os::InvalidateRect(window, nullptr, true);
        cairo_t* cr = os::BeginPaint(window, &ps);
        cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
        cairo_paint(cr);
        os::EndPaint(window, &ps);
        // Messages still queued are handled inside the timed round, before the window goes.
        harness.Pump();
        os::DestroyWindow(window);
    }
}
BENCHMARK(BM_OneEmptyWindowPaintedOnce)->Unit(benchmark::kMillisecond);

void BM_SwitchBetweenTwoOpenPages(benchmark::State& state)
{
    Quiet quiet;
    BenchProject project(2);
    os::TestHarness harness;
    WithMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& view = window.GetMainView();
        for (const std::wstring& path : project.paths) {
            auto page = std::make_unique<CPageData>();
            page->filePath = path;
            view.OpenDocument(std::move(page), false);
        }
        int next = 1;
        // The loop runs inside the idle callback of the open main window. Timing starts with the
        // loop, so starting the window and opening the two documents are not counted.
        for (auto _ : state) {
            CUITabTitles::Tab* tab = view.Tabs().GetTab(next);
            view.Tabs().SelectTab(next);
            // The tab notice is sent to the view by hand after the selection, with the tab as its
            // argument.
            view.SendMessage(ToolkitMsg::TabTitleNotice, 1, reinterpret_cast<os::LPARAM>(tab));
            harness.Pump();
            // Alternates between the two tabs: 1, 0, 1, 0.
            next = 1 - next;
        }
        view.CloseAllDocuments();
    });
}
BENCHMARK(BM_SwitchBetweenTwoOpenPages)->Unit(benchmark::kMicrosecond);

void BM_ShowAndHideTwoPlainWindows(benchmark::State& state)
{
    os::TestHarness harness;
    if (!os::IsClassRegistered(L"BenchPlain")) {
        os::WNDCLASS cls;
        cls.lpfnWndProc = os::DefWindowProc;
        cls.lpszClassName = L"BenchPlain";
        os::RegisterClass(cls);
    }
    os::HWND top = os::CreateWindowEx(0, L"BenchPlain", L"top", os::WS_POPUP | os::WS_VISIBLE, 0, 0, 1600, 900, nullptr, 0);
    os::HWND first = os::CreateWindowEx(0, L"BenchPlain", L"", os::WS_CHILD | os::WS_VISIBLE, 220, 140, 810, 460, top, 1);
    // Created without WS_VISIBLE, which matches firstShown starting as true: exactly one of the
    // two children is marked visible at any start of a round.
    os::HWND second = os::CreateWindowEx(0, L"BenchPlain", L"", os::WS_CHILD, 220, 140, 810, 460, top, 2);
    bool firstShown = true;
    for (auto _ : state) {
        os::ShowWindow(firstShown ? first : second, os::SW_HIDE);
        os::ShowWindow(firstShown ? second : first, os::SW_SHOW);
        harness.Pump();
        firstShown = !firstShown;
    }
    os::DestroyWindow(top);
}
BENCHMARK(BM_ShowAndHideTwoPlainWindows)->Unit(benchmark::kMicrosecond);

void BM_ReopenRememberedPages(benchmark::State& state)
{
    Quiet quiet;
    BenchProject project(int(state.range(0)));
    os::TestHarness harness;
    WithMainWindow(harness, [&](CTAVROSoftDlg& window) {
        window.ShowPanels(true);
        CMainView& view = window.GetMainView();
        for (auto _ : state) {
            // The list is handed over again in every round, since ReopenDocuments takes no
            // argument and works from what was prepared.
            view.PrepareDocuments(TheApp().GetCurrentProject()->lastOpenPages);
            view.ReopenDocuments();
            harness.Pump();
            // Closing the documents is kept out of the timing, but it has to happen so that the
            // next round starts with none open.
            state.PauseTiming();
            view.CloseAllDocuments();
            state.ResumeTiming();
        }
    });
}
BENCHMARK(BM_ReopenRememberedPages)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_LoadPagesWithoutWindows(benchmark::State& state)
{
    Quiet quiet;
    BenchProject project(int(state.range(0)));
    os::TestHarness harness;
    for (auto _ : state) {
        // The list lives inside the loop body, so destroying the views belongs to the round too.
        std::vector<std::unique_ptr<CPageView>> views;
        for (const std::wstring& path : project.paths) {
            auto view = std::make_unique<CPageView>();
            // LoadPage takes the address of a pointer, hence the local variable. The file path is
            // set through it before the load.
            CPageData* page = &view->GetPageData();
            page->filePath = path;
            CPageLoader(view.get()).LoadPage(&page);
            // Only the owning pointer moves; the view stays where it is on the heap, so the page
            // data inside it keeps its address.
            views.push_back(std::move(view));
        }
        benchmark::DoNotOptimize(views.data());
    }
}
BENCHMARK(BM_LoadPagesWithoutWindows)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}
