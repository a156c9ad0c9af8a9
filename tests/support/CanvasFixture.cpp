/*
 * Puts a GDI canvas with one page into a host window and drives it with input from the test
 * harness. Open has to run first, since it makes the canvas that the fixture's other methods work
 * on. AddBox fills the page, and the mouse helpers turn page points into screen points through
 * WindowOf before they press or move.
 */
#include "support/CanvasFixture.h"

#include "canvas/draw/GDIDraw.h"
#include "model/CActionHistory.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "platform/os/WindowApi.h"

namespace tavrotest {

using namespace os;

namespace {

constexpr std::uint64_t kApartMs = 1000;

}

CanvasHost::CanvasHost(const RECT& rect)
{
    if (!IsClassRegistered(L"CanvasFixtureHost")) {
        WNDCLASS cls;
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = L"CanvasFixtureHost";
        RegisterClass(cls);
    }
    CreateEx(0, L"CanvasFixtureHost", L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
}

CanvasHost::~CanvasHost()
{
    if (m_hWnd)
        DestroyWindow();
}

CanvasFixture::CanvasFixture() : harness_({1600, 900}) {}

CanvasFixture::~CanvasFixture()
{
    // Open can fail before a page view is bound, hence both checks. The history is reached through
    // that view, so it is cleared before the canvas goes.
    if (canvas_ && canvas_->GetPageView())
        canvas_->GetPageView()->GetHistory().Clear();
    canvas_.reset();
}

void CanvasFixture::Open(int width, int height, int zoom, const std::function<void()>& build)
{
    canvas_ = std::make_unique<CGDIWorkView>();
    canvas_->SetDraw(std::make_unique<GDIDraw>());
    ASSERT_GT(canvas_->CreateView(&host_, RECT{0, 0, 800, 600}, nullptr), 0);
    canvas_->BindPageView(std::make_unique<CPageView>());
    canvas_->CreateRenderTarget();
    CPageData& page = *canvas_->GetPageData();
    page.width = width;
    page.height = height;
    page.zoom = zoom;
    // By now the page exists and has its size, so build can call AddBox; AttachPage then gets a
    // page that already holds the boxes.
    if (build)
        build();
    canvas_->AttachPage();
    canvas_->UpdateExtents(true);
    canvas_->Show(true);
    canvas_->ReloadPage(0);
    harness_.Pump();
}

CElemeBaseAttrModel* CanvasFixture::AddBox(int left, int top, int width, int height, CElemeBaseAttrModel* parent)
{
    auto* element = new CElemeBaseAttrModel();
    // 28 fixed characters and four digits make 32. The first box ends in 1001, and the length
    // holds for 8999 boxes.
    element->elementId = L"0123456789abcdef0123456789ab" + std::to_wstring(1000 + ++count_);
    element->kind = ElemeKind::Div;
    element->SetRect(left, top, left + width, top + height);
    element->ResetLocalRect();
    element->page = canvas_->GetPageData();
    element->GetStyleTable(true)->backgroundColor = CColorRGBA::FromRGBA(255, 0, 0, 255);
    if (parent) {
        // The rect is in page coordinates, the offset relative to the parent: left 120 inside a
        // parent at 100 gives 20.
        element->offsetInParent = {float(left - parent->GetLeft()), float(top - parent->GetTop())};
        element->AttachAsChild(parent);
    } else {
        element->offsetInParent = {float(left), float(top)};
        canvas_->GetElements()->push_back(element);
    }
    return element;
}

POINT CanvasFixture::WindowOf(int pageX, int pageY) const
{
    const CIntRect page = canvas_->GetPageRect();
    const POINT scroll = canvas_->GetScroll();
    const float zoom = canvas_->GetZoomFactor();
    // With the page at left 40, scroll 10 and zoom 1.5, page x 20 gives 40 - 10 + 30 = 60.
    return {page.left - scroll.x + int(float(pageX) * zoom), page.top - scroll.y + int(float(pageY) * zoom)};
}

POINT CanvasFixture::ScreenOf(int pageX, int pageY) const
{
    return ScreenOfWindow(WindowOf(pageX, pageY));
}

POINT CanvasFixture::ScreenOfWindow(POINT window) const
{
    return harness_.ScreenPoint(canvas_->m_hWnd, window);
}

void CanvasFixture::DragPage(int pageX, int pageY, int dx, int dy, int steps)
{
    const POINT from = ScreenOf(pageX, pageY);
    // Two presses at one place in quick succession would be a double click.
    harness_.Advance(kApartMs);
    harness_.MoveTo(from);
    harness_.Press(from);
    // Multiplying before dividing makes the last move land exactly on the release point: dx 10 in
    // 3 steps gives 3, 6, 10.
    for (int i = 1; i <= steps; ++i)
        harness_.MoveTo({from.x + dx * i / steps, from.y + dy * i / steps});
    harness_.Release({from.x + dx, from.y + dy});
    harness_.Pump();
}

void CanvasFixture::ClickPage(int pageX, int pageY)
{
    const POINT at = ScreenOf(pageX, pageY);
    harness_.Advance(kApartMs);
    harness_.MoveTo(at);
    harness_.ClickAt(at);
    harness_.Pump();
}

void CanvasFixture::CanvasKey(int vk)
{
    // Sent straight to the canvas window, so the key does not depend on which window has the
    // focus.
    SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyDown, WPARAM(vk), 0);
    SendMessage(canvas_->m_hWnd, CUWrokEventView::kForwardedKeyUp, WPARAM(vk), 0);
    harness_.Pump();
}

}
