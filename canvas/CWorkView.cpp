/*
 * Runs the design canvas of one page: places the scaled page in a larger scrollable area, keeps
 * zoom and scroll offset in step between the selection, the guides, the text editor and the scroll
 * bars, and paints through painter_. CreateView makes the window and binds the page view;
 * AttachPage, which needs that view, hands the renderer, zoom and colours to the objects that
 * draw. UpdateExtents computes pageRect_, which the selection and the painter are given by
 * address. Repaints go through the Invalidate methods, and the panes learn of changes through a
 * message the canvas posts to itself.
 */
#include "canvas/CWorkView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "canvas/CUOleDropTarget.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "model/helpers/StyleMerge.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/DragDrop.h"
#include "platform/os/WindowApi.h"
#include "store/CConfigColors.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "uikit/base/CommandMessages.h"

namespace {

// The margin of working area around the scaled page.
constexpr int kAreaMargin = 400;
constexpr int kMinPageOffset = 200;
constexpr os::UINT kScrollPositionMessage = 0x1433;
// Posted to itself: the panes re-read the selection after a change.
constexpr os::UINT kPanelRefreshMessage = 0x1450;
constexpr wchar_t kSizeLabel[] = L"宽高：";

}

CWorkView::CWorkView() = default;

CWorkView::~CWorkView()
{
    if (dropTarget_ && m_hWnd)
        os::RevokeDragDrop(m_hWnd);
    // The target holds a reference to this canvas, so it goes while the canvas is still whole. The
    // base destructor then finds no target and does not revoke a second time.
    dropTarget_.reset();
    if (CPageView* view = GetPageView()) {
        // The page view lives until the base destructor, after painter_ is gone, so it has to let
        // go of the painter here.
        view->SetPainter(nullptr);
        view->GetSelection().Clear(false);
    }
}

CPageData* CWorkView::GetPageData()
{
    return GetPageView() ? &GetPageView()->GetPageData() : nullptr;
}

CElementList* CWorkView::GetMasterElements()
{
    return GetPageView() ? &GetPageView()->GetDocument().GetMasterContent() : nullptr;
}

CElementList* CWorkView::GetElements()
{
    return GetPageView() ? &GetPageView()->GetElements() : nullptr;
}

int CWorkView::CreateView(os::CWnd* parent, const os::RECT& rect, std::unique_ptr<CPageView> view)
{
    // When the window cannot be made, the view passed in is destroyed on return and nothing has
    // been bound.
    if (!Create(parent, rect, kControlId, L"CWorkView"))
        return 0;
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), os::SWP_NOMOVE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    BindPageView(std::move(view));
    // Takes the renderer set at this moment; HandDrawToObjects attaches the editor again when
    // another one is handed out.
    textEditor_.Attach(GetDraw(), m_hWnd);
    textEditor_.SetOrigin(scrollX_, scrollY_, false);
    scrollBars_.Attach(this, 0);
    SetCursorKind(kCursorArrow, true);
    dropTarget_ = std::make_unique<CUOleDropTarget>(*this);
    // The registration gets a bare pointer and dropTarget_ stays the owner, which is why the
    // destructor revokes it before the reset.
    os::RegisterDragDrop(m_hWnd, dropTarget_.get());
    return 1;
}

void CWorkView::BindPageView(std::unique_ptr<CPageView> view)
{
    // A null view is ignored there, so the calls below then wire the view that was bound before,
    // if there is one.
    AdoptPageView(std::move(view));
    if (CPageView* page = GetPageView()) {
        page->SetOwnerWindow(this);
        page->SetWorkView(this);
        page->SetPainter(&painter_);
        textEditor_.SetPageView(page);
    }
}

void CWorkView::AttachPage()
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    // Points into the configuration instead of copying it, so the colours must outlive the
    // canvas's use of them.
    look_ = &CanvasServices().GetConfig().colors;
    CPageData& page = view->GetPageData();
    // A stored zoom outside the slider's range would divide by zero or
    // make a page no screen can hold.
    page.zoom = std::clamp(page.zoom, kMinZoom, kMaxZoom);
    CPageSelection& selection = view->GetSelection();
    selection.SetHistory(&view->GetHistory());
    selection.SetPageView(view);
    // Read after the clamp above. The selection takes a factor and the guides further down take
    // the percentage: at 150 percent they get 1.5 and 150.
    selection.SetZoom(GetZoomFactor());
    selection.SetMoveStyle(look_);
    selection.SetOrigin(&pageRect_);
    selection.SetDraw(GetDraw());
    view->SetOverlayColors(*look_);
    view->SetOutlineStyle(look_->defaultBorderColor, look_->defaultBorderStyle);
    view->SetDraw(GetDraw());
    painter_.SetContext(&page, &pageRect_, &view->GetElements(), &selection);
    painter_.SetOptions(look_);
    painter_.SetPageView(view);
    painter_.SetProject(CanvasServices().GetCurrentProject());
    // Given by address; OnSize writes each new client size into the same member.
    painter_.SetViewSize(&clientSize_);
    painter_.SetDraw(GetDraw());
    painter_.RebuildFontTable();
    CPageAuxiliaryLines& guides = view->GetGuides();
    guides.SetZoom(page.zoom);
    // The callback captures this canvas, so the guides must not call it once the canvas is gone.
    guides.SetLook(look_, &view->GetHistory(), [this](int kind, bool force) { SetCursorKind(kind, force); });
    guides.SetOwnerView(view);
    guides.SetDraw(GetDraw());
    guides.SetAreaSize(clientWidth_, clientHeight_);
}

void CWorkView::ReloadPage(int)
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    CanvasServices().Notify<kNotifySelectionEmpty>(view);
    pageReady_ = 1;
    // The rebuild comes before SyncMasterAndFont, which reads the master's data and font.
    if (view->GetPageData().pageType == PageType::Normal)
        view->GetDocument().GetMasterPageContent().Rebuild();
    SyncMasterAndFont();
    view->GetSelection().RecomputeBounds();
    InvalidatePage();
}

void CWorkView::AttachMasterContent()
{
    CPageView* view = GetPageView();
    if (view && view->GetPageData().pageType == PageType::Normal)
        view->GetDocument().GetMasterPageContent().Rebuild();
}

// Works out pageFont_, the font DrawPage gives to the painter. A normal page with a master takes
// the master's font, updated from the project's default; any other page merges that default with
// its own font. Without an open project the base is a plain CFontStyle.
void CWorkView::SyncMasterAndFont()
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    CPageData& page = view->GetPageData();
    CFontStyle base;
    if (const CProjectModel* project = CanvasServices().GetCurrentProject())
        base = project->defaultFont;
    CMasterPageContent& master = view->GetDocument().GetMasterPageContent();
    if (page.pageType == PageType::Normal && master.GetMasterData()) {
        // The master's font changed since this page last showed it: every
        // text of the page is measured again.
        const std::wstring& masterKey = master.GetMasterData()->storedText;
        // The page keeps the master's key it last saw, compared without regard to case. Storing
        // the new key below means the next call with the same master does not ask for another
        // measuring or mark the page modified again.
        if (!IsSameTextNoCase(page.storedText, masterKey)) {
            view->GetQueue().SetRemeasurePending(true);
            view->SetModified(true);
            page.storedText = masterKey;
        }
        master.UpdateFont(base);
        pageFont_ = master.GetFont();
    } else {
        pageFont_ = MergeFontStyle(base, page.font.get());
    }
    if (page.pageType != PageType::Template)
        painter_.RefreshPageStyle();
}

// Turns the page's percentage into a factor, 150 into 1.5, and gives 1.0 without a view. The
// const_cast is there for reading the zoom and changes nothing.
float CWorkView::GetZoomFactor() const
{
    const CPageView* view = GetPageView();
    const int percent = view ? const_cast<CPageView*>(view)->GetPageData().zoom : 100;
    return float(percent) / 100.0f;
}

os::POINT CWorkView::GetScrollInPageUnits() const
{
    const float zoom = GetZoomFactor();
    // The casts cut towards zero: an offset of 301 at 150 percent gives 200.
    return {int(float(scrollX_) / zoom), int(float(scrollY_) / zoom)};
}

// ---- Geometry ----

void CWorkView::UpdateExtents(bool fit)
{
    const CPageData* page = GetPageData();
    if (!page)
        return;
    const float zoom = GetZoomFactor();
    const int w = int(float(page->width) * zoom);
    const int h = int(float(page->height) * zoom);
    // The area is at least one and a half screens, or the scaled page plus the margin if that is
    // larger. On a screen 1920 wide, a page scaled to 1000 gives max(2880, 1400), which is 2880.
    extentWidth_ = std::max(os::GetSystemMetrics(os::SM_CXSCREEN) * 3 / 2, w + kAreaMargin);
    extentHeight_ = std::max(os::GetSystemMetrics(os::SM_CYSCREEN) * 3 / 2, h + kAreaMargin);
    const int areaWidth = std::max(extentWidth_, clientWidth_);
    const int areaHeight = std::max(extentHeight_, clientHeight_);
    // Centres the page in the area but keeps it at least 200 from the left and top. In an area of
    // 2880 a page of 1000 starts at 940.
    pageRect_.left = std::max((areaWidth - w) / 2, kMinPageOffset);
    pageRect_.top = std::max((areaHeight - h) / 2, kMinPageOffset);
    pageRect_.right = pageRect_.left + w;
    pageRect_.bottom = pageRect_.top + h;
    if (fit) {
        const int bar = os::GetSystemMetrics(os::SM_CXVSCROLL);
        // Centres a page that fits in the client area less one bar. With a client width of 1400
        // and a bar of 20, the page above gets 940 - (1380 - 1000) / 2, which is 750. A page that
        // does not fit is scrolled to one pixel inside its left or top edge.
        scrollX_ = w < clientWidth_ - bar ? pageRect_.left - ((clientWidth_ - bar) - w) / 2 : pageRect_.left + 1;
        scrollY_ = h < clientHeight_ - bar ? pageRect_.top - ((clientHeight_ - bar) - h) / 2 : pageRect_.top + 1;
    }
    if (CPageView* view = GetPageView())
        view->GetGuides().SetPageOrigin(pageRect_.left, pageRect_.top);
    UpdateScrollBars(clientWidth_, clientHeight_);
    scrollBars_.SetPositions(scrollX_, scrollY_);
    NotifyScrollOrigin();
}

void CWorkView::UpdateScrollBars(int width, int height)
{
    // While scrolling is deferred, or before the window exists, the bars are left alone. The
    // members still change, and ApplyDeferredScroll passes on their latest values.
    if (deferredScroll_ != 0 || !m_hWnd)
        return;
    scrollBars_.SetViewSize({width, height});
    scrollBars_.Update(extentWidth_, extentHeight_);
}

void CWorkView::ApplyDeferredScroll()
{
    if (deferredScroll_ == 0)
        return;
    // Cleared first, because UpdateScrollBars returns at once while it is set.
    deferredScroll_ = 0;
    UpdateScrollBars(clientWidth_, clientHeight_);
    scrollBars_.SetPositions(scrollX_, scrollY_);
}

void CWorkView::SetZoomPercent(int percent)
{
    CPageData* page = GetPageData();
    if (!page)
        return;
    const int clamped = std::clamp(percent, kMinZoom, kMaxZoom);
    // An unchanged zoom ends here, so another step at either limit causes no repaint and no
    // notification.
    if (clamped == page->zoom)
        return;
    page->zoom = clamped;
    ApplyZoom();
}

void CWorkView::ApplyZoom()
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    // The snapshot was taken at the old zoom, so it cannot be used for the next frame.
    painter_.DropSnapshot();
    // With false the scroll offset stays as it is, while the extents and pageRect_ follow the new
    // zoom.
    UpdateExtents(false);
    view->GetGuides().SetZoom(view->GetPageData().zoom);
    CanvasServices().Notify<kNotifyZoomChanged>();
    view->GetSelection().SetZoom(GetZoomFactor());
    if (view->GetSelection().HasSelection())
        view->GetSelection().RecomputeBounds();
    InvalidatePage();
}

// Passes the same offset on in two units: page units for the selection, unscaled pixels for the
// guides.
void CWorkView::NotifyScrollOrigin()
{
    const os::POINT origin = GetScrollInPageUnits();
    if (CPageView* view = GetPageView()) {
        view->GetSelection().SetScrollOrigin(origin.x, origin.y);
        view->GetGuides().SetScroll(scrollX_, scrollY_);
    }
}

// ---- Repaint ----

void CWorkView::InvalidatePage()
{
    if (m_hWnd)
        InvalidateRect(nullptr, true);
}

void CWorkView::InvalidatePageRect(const CIntRect& rect)
{
    BaseDraw* draw = GetDraw();
    // An empty or inverted rectangle repaints the whole page; it does not mean that there is
    // nothing to paint. The same holds for a renderer without partial redraw.
    if ((draw && !draw->SupportsPartialRedraw()) || rect.left >= rect.right || rect.top >= rect.bottom) {
        InvalidatePage();
        return;
    }
    if (!m_hWnd)
        return;
    // Out to whole pixels: a zoomed edge inside a pixel still paints it.
    const float zoom = GetZoomFactor();
    // The left and top edges round down and the right and bottom edges round up. With the page at
    // 200 and a zoom of 150 percent, 3 to 7 becomes 204.5 to 210.5 and then 204 to 211.
    const os::RECT window{int(std::floor(float(pageRect_.left) + float(rect.left) * zoom)),
                          int(std::floor(float(pageRect_.top) + float(rect.top) * zoom)),
                          int(std::ceil(float(pageRect_.left) + float(rect.right) * zoom)),
                          int(std::ceil(float(pageRect_.top) + float(rect.bottom) * zoom))};
    InvalidateRect(&window, true);
}

void CWorkView::InvalidateSelection(int dx, int dy)
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    // The margins are added on both sides and are in page units, since InvalidatePageRect scales
    // them: a margin of 4 covers 8 pixels at 200 percent.
    CIntRect bounds = view->GetSelection().GetBounds();
    bounds.left -= dx;
    bounds.right += dx;
    bounds.top -= dy;
    bounds.bottom += dy;
    InvalidatePageRect(bounds);
}

void CWorkView::Redraw()
{
    InvalidatePage();
    if (m_hWnd)
        UpdateWindow();
}

// ---- Paint ----

void CWorkView::OnPaint()
{
    PaintView();
}

void CWorkView::PaintView()
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    CTEventQueue& queue = view->GetQueue();
    // Queued work runs as part of painting. When Run reports true the page is invalidated for
    // another paint, and layoutSettled can change only in a pass where it did not, so it is not
    // set while queued work is still changing the page.
    const bool ran = queue.PendingCount() > 0 && queue.Run();
    if (ran)
        InvalidatePage();
    else if (view->layoutSettled == 0)
        view->layoutSettled = view->IsLayoutIdle() ? 1 : 0;
}

void CWorkView::DrawPage(int, int, bool withOverlays)
{
    CPageView* view = GetPageView();
    if (!view)
        return;
    painter_.SetScroll(scrollX_, scrollY_);
    // The order here is the stacking: the page, the pending object, the overlays if asked for, and
    // the edited text on top.
    painter_.Paint(&pageFont_);
    PaintPendingObject();
    const os::POINT origin = GetScrollInPageUnits();
    view->GetSelection().SetScrollOrigin(origin.x, origin.y);
    if (withOverlays)
        PaintInputOverlays();
    textEditor_.Paint(GetZoomFactor());
}

// These objects hold bare pointers to the renderer, so they have to be given the new one before
// they draw again.
void CWorkView::HandDrawToObjects(BaseDraw* draw)
{
    painter_.SetDraw(draw);
    textEditor_.Attach(draw, m_hWnd);
    if (CPageView* view = GetPageView()) {
        view->GetSelection().SetDraw(draw);
        view->SetDraw(draw);
        if (look_)
            view->SetOutlineStyle(look_->defaultBorderColor, look_->defaultBorderStyle);
    }
    CElementList* elements = GetElements();
    if (!elements)
        return;
    // Walks the element tree with a stack of its own instead of recursion. The order of visits
    // does not matter, as each object gets the same pointer.
    std::vector<CElemeBaseAttrModel*> pending(elements->begin(), elements->end());
    while (!pending.empty()) {
        CElemeBaseAttrModel* element = pending.back();
        pending.pop_back();
        // An element for which Of gives null is passed over, but its children are still visited.
        if (CPageDraw* object = CPageDraw::Of(element->GetDrawObject()))
            object->SetDraw(draw);
        pending.insert(pending.end(), element->children.begin(), element->children.end());
    }
}

// ---- Messages ----

void CWorkView::OnSize(int width, int height)
{
    // Stored before the other steps, because code called from them may read the client size from
    // these members.
    clientWidth_ = width;
    clientHeight_ = height;
    clientSize_ = {width, height};
    if (CPageView* view = GetPageView())
        view->GetGuides().SetAreaSize(width, height);
    ResizeRenderTarget(width, height);
    textEditor_.RenewLiveEdit();
    CUWrokEventView::OnSize(width, height);
    UpdateScrollBars(width, height);
}

os::LRESULT CWorkView::OnMouseWheel(os::MouseFlags flags, int delta, os::POINT)
{
    painter_.DropSnapshot();
    CPageData* page = GetPageData();
    if (!page)
        return DefaultHandling();
    if (!flags.control) {
        scrollBars_.Wheel(delta);
        NotifyScrollOrigin();
        return DefaultHandling();
    }
    // One message moves the zoom by one step however large delta is, and SetZoomPercent keeps the
    // result in range.
    if (delta != 0)
        SetZoomPercent(page->zoom + (delta > 0 ? kZoomStep : -kZoomStep));
    return DefaultHandling();
}

void CWorkView::OnScrollPosition(bool vertical, int position)
{
    if (vertical) {
        scrollY_ = position;
        CanvasServices().Notify<kNotifyScrolledY>(position);
    } else {
        scrollX_ = position;
        CanvasServices().Notify<kNotifyScrolledX>(position);
    }
    // Runs after the new position is stored, since it reads both offsets from the members.
    NotifyScrollOrigin();
    textEditor_.SetOrigin(scrollX_, scrollY_, true);
    InvalidatePage();
}

void CWorkView::SchedulePanelRefresh()
{
    // Several changes in a row share one message: ten calls before the message is handled post it
    // once. The flag stays set until OnPanelRefresh clears it.
    if (panelRefreshPosted_ || !m_hWnd)
        return;
    panelRefreshPosted_ = true;
    os::PostMessage(m_hWnd, kPanelRefreshMessage, 0, 0);
}

void CWorkView::OnPanelRefresh()
{
    // Cleared before the work starts, so a change made during the refresh can post another
    // message.
    panelRefreshPosted_ = false;
    CPageView* view = GetPageView();
    // A page in a background tab is told again when it is activated.
    if (!view || CanvasServices().GetCurrentView() != view)
        return;
    CTEventQueue& queue = view->GetQueue();
    // Pending work runs before the panes are told, so they read the page as it is afterwards.
    if (queue.PendingCount() > 0 && queue.Run())
        InvalidatePage();
    const bool selected = view->GetSelection().HasSelection();
    if (selected) {
        view->NotifySelection(CPageSide::kSelectionChanged);
        // A size the status line shows follows the change.
        if (statusText_.find(kSizeLabel) != std::wstring::npos)
            SendSelectionStatus(lastPoint_);
        return;
    }
    // The panes then show the page font: the one the canvas draws with is
    // brought up to date first.
    SyncMasterAndFont();
    view->NotifySelection(CPageSide::kSelectionEmptied);
}

os::LRESULT CWorkView::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages are answered before the canvas's own. What the switch does not know, the
    // forwarded keys among them, goes to the base class.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    // A non-zero wParam means the vertical bar, and lParam is the new position.
    case kScrollPositionMessage: OnScrollPosition(wParam != 0, int(lParam)); return 0;
    case kPanelRefreshMessage: OnPanelRefresh(); return 0;
    // lParam holds the option's address, so the sender must keep the option alive until this
    // message has been answered.
    case kAlignStateMessage: OnAlignState(reinterpret_cast<CUIDropOption*>(lParam)); return 1;
    case kAlignCommandMessage: OnAlignCommand(reinterpret_cast<const CUIDropOption*>(lParam)); return 1;
    default: return CUWrokEventView::OnUserMessage(message, wParam, lParam);
    }
}
