#pragma once
// The visible top-level window the canvas benchmarks put their canvas in,
// and the opening and showing of a canvas's page around the elements a
// benchmark adds.
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "model/CPageData.h"
#include "platform/os/TypedWnd.h"
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"

class CanvasBenchHost : public os::TypedWnd<os::CWnd> {
public:
    CanvasBenchHost(int width, int height)
    {
        if (!os::IsClassRegistered(L"CanvasBenchHost")) {
            os::WNDCLASS cls;
            cls.lpfnWndProc = os::DefWindowProc;
            cls.lpszClassName = L"CanvasBenchHost";
            os::RegisterClass(cls);
        }
        CreateEx(0, L"CanvasBenchHost", L"host", os::WS_POPUP | os::WS_VISIBLE | os::WS_CLIPCHILDREN,
                 os::RECT{0, 0, width, height}, nullptr, 0);
    }
    ~CanvasBenchHost() override { DestroyWindow(); }
};

// Creates the canvas (its draw already set) over the whole host with an
// empty page of the size; the benchmark then adds its elements to it.
inline CPageData& OpenBenchPage(CWorkView& canvas, CanvasBenchHost& host, int width, int height,
                                int pageWidth, int pageHeight)
{
    canvas.CreateView(&host, os::RECT{0, 0, width, height}, nullptr);
    canvas.BindPageView(std::make_unique<CPageView>());
    canvas.CreateRenderTarget();
    CPageData& page = *canvas.GetPageData();
    page.width = pageWidth;
    page.height = pageHeight;
    return page;
}

// Shows the page once its elements are in, and paints it.
inline void ShowBenchPage(CWorkView& canvas)
{
    canvas.AttachPage();
    canvas.UpdateExtents(true);
    canvas.Show(true);
    canvas.ReloadPage(0);
    os::WindowSystem::Instance().PumpPending();
}
