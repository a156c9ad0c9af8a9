#pragma once
// The visible top-level window the canvas benchmarks put their canvas in,
// and the opening and showing of a canvas's page around the elements a
// benchmark adds.
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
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

// The size of a grid of positioned DIVs and the page pixels between them.
struct BenchGrid {
    int count;
    int columns;
    int stepX;
    int stepY;
    int width;
    int height;
};

// Adds the grid's boxes to the canvas's page, row by row.
inline void AddBenchGrid(CWorkView& canvas, CPageData& page, const BenchGrid& grid)
{
    for (int i = 0; i < grid.count; ++i) {
        auto* element = new CElemeBaseAttrModel();
        element->elementId = L"0123456789abcdef0123456789a" + std::to_wstring(100000 + i);
        element->kind = ElemeKind::Div;
        const int left = (i % grid.columns) * grid.stepX;
        const int top = (i / grid.columns) * grid.stepY;
        element->SetRect(left, top, left + grid.width, top + grid.height);
        element->ResetLocalRect();
        element->offsetInParent = {float(left), float(top)};
        element->page = &page;
        element->positioned = 1;
        canvas.GetElements()->push_back(element);
    }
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

// The window point of a page point: the page's place in the canvas less its
// scroll.
inline os::POINT BenchPagePoint(const CWorkView& canvas, int x, int y)
{
    const CIntRect page = canvas.GetPageRect();
    const os::POINT scroll = canvas.GetScroll();
    return {page.left - scroll.x + x, page.top - scroll.y + y};
}
