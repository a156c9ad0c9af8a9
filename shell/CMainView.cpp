/*
 * Keeps the open pages under a tab strip: a tab's key leads to its canvas in views_, and active_
 * points at the canvas shown. Opening first looks for a tab with the same path, then loads the
 * page into a new canvas and adds the tab only when that worked. Closing goes through the tab
 * strip to OnTabClosing, which may ask the user, takes the canvas out of the map and destroys it;
 * closeConfirmed_ marks a close already agreed to. Reloads wait for a posted message. Rulers,
 * zoom, keys and recovery copies follow the same canvases.
 */
#include "shell/CMainView.h"

#include "canvas/CD2DWorkView.h"
#include "canvas/CGDIWorkView.h"
#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/ToolChoice.h"
#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CD2DLoader.h"
#include "canvas/draw/DirectDraw.h"
#include "canvas/draw/GDIDraw.h"
#include "model/CHubRecord.h"
#include "model/CPageData.h"
#include "model/NotifyIds.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserActionGuard.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "store/CPageLoader.h"
#include "store/CRecoveryCopyOwner.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRulerLength = 1900;
constexpr os::UINT_PTR kRecoveryTimer = 0x5EC0;
constexpr wchar_t kCloseQuestion[] = L"当前文档尚未保存，确定要关闭？";

// The file's own name, for a page whose record names nothing.
std::wstring FileNameOf(const std::wstring& path)
{
    // Both separators count and the last one wins: in "C:\p\a.qel" it is at index 4, so the name
    // starts at 5 and is "a.qel". A path without a separator is returned whole.
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}

CMainView::CMainView() = default;

CMainView::~CMainView()
{
    // The application's current view is cleared only when it is this window's page. Both steps run
    // before the members are destroyed, since the canvases in views_ still own the page views
    // handed to RemoveView.
    if (TheApp().GetCurrentView() && GetActivePageView() == TheApp().GetCurrentView())
        TheApp().SetActiveView(nullptr);
    for (auto& [key, canvas] : views_)
        TheApp().RemoveView(canvas->GetPageView());
}

bool CMainView::Create(os::CWnd* parent, const os::RECT& rect)
{
    if (!CUControls::Create(parent, rect, kControlId, L"CMainView"))
        return false;
    placeRect_ = rect;
    SetTimer(kRecoveryTimer, CRecoveryCopies::kCheckIntervalMs);
    const int cx = rect.Width();
    const int cy = rect.Height();
    hRuler_.SetHorizontalRange(0, kRulerLength);
    vRuler_.SetVerticalRange(0, kRulerLength);
    hRuler_.Create(this, {kRulerSize, kTabHeight, cx, kCanvasTop}, CUIMeasurementView::kHorizontal);
    vRuler_.Create(this, {0, kCanvasTop, kRulerSize, cy}, CUIMeasurementView::kVertical);
    // The palette is made when the tools first show, with a project.
    os::POINT offset;
    tools_.GetSavedOffset(&offset);
    tools_.PlaceWhenNeeded(this, offset, kPaletteWidth, kPaletteHeight);
    tabs_.SetPadding(5, 0, 5, 1);
    return tabs_.Create(this, {0, 0, cx, kTabHeight}, kTabStripId);
}

void CMainView::MoveTo(int x, int y, int cx, int cy)
{
    if (m_hWnd && tools_.m_hWnd) {
        // placeRect_ still holds the old corner here and is replaced only at the end. For a move
        // from (0, 0) to (200, 0) the palette gets both points; updating first would make them
        // equal and hide the move from it.
        tools_.FollowOwner({placeRect_.left, placeRect_.top}, {x, y});
        if (os::HWND main = TheApp().GetMainHwnd()) {
            os::RECT frame;
            os::GetWindowRect(main, &frame);
            tools_.SendMessage(ToolkitMsg::OwnerDragBegins, os::WPARAM(frame.left), os::LPARAM(frame.top));
        }
    }
    if (m_hWnd)
        MoveWindow({x, y, x + cx, y + cy}, true);
    placeRect_ = {x, y, x + cx, y + cy};
}

void CMainView::OnSize(int width, int height)
{
    if (size_.cx == width && size_.cy == height)
        return;
    // Stored before the base call and the layout, because CanvasRect and Relayout read the size
    // from here. The layout waits until both rulers have windows, as a size can arrive while
    // Create is still running.
    size_ = {width, height};
    CUControls::OnSize(width, height);
    if (hRuler_.m_hWnd && vRuler_.m_hWnd)
        Relayout();
}

os::RECT CMainView::CanvasRect() const
{
    return {kRulerSize, kCanvasTop, size_.cx, size_.cy};
}

void CMainView::Relayout()
{
    hRuler_.MoveWindow({kRulerSize, kTabHeight, size_.cx, kCanvasTop}, true);
    vRuler_.MoveWindow({0, kCanvasTop, kRulerSize, size_.cy}, true);
    if (tabs_.m_hWnd)
        tabs_.MoveWindow({0, 0, size_.cx, kTabHeight}, true);
    for (auto& [key, canvas] : views_) {
        canvas->MoveWindow(CanvasRect(), true);
        if (canvas.get() != active_)
            canvas->Show(false);
    }
    Invalidate(true);
}

std::unique_ptr<CWorkView> CMainView::CreateCanvas(const os::RECT& rect)
{
    std::unique_ptr<CWorkView> canvas;
    // Direct2D is used when its loader has a factory, otherwise GDI. The canvas and its draw
    // object are chosen as a pair, and the draw object is set before the window is created.
    CD2DLoader* loader = CD2DLoader::Current();
    if (loader && loader->GetFactory()) {
        canvas = std::make_unique<CD2DWorkView>();
        canvas->SetDraw(std::make_unique<DirectDraw>(loader));
    } else {
        canvas = std::make_unique<CGDIWorkView>();
        canvas->SetDraw(std::make_unique<GDIDraw>());
    }
    canvas->CreateView(this, rect, nullptr);
    // A canvas waits hidden until its page is shown.
    canvas->Show(false);
    return canvas;
}

// Takes the canvas over and frees it on return. The application forgets the view first, then the
// undo steps go, then the window, and last the objects themselves. After a failed load the canvas
// may have no page view yet, hence the test.
void CMainView::DestroyCanvas(std::unique_ptr<CWorkView> canvas)
{
    if (!canvas)
        return;
    if (CPageView* view = canvas->GetPageView()) {
        TheApp().RemoveView(view);
        // Undo steps point into the page's elements: they go first.
        view->GetHistory().Clear();
    }
    if (canvas->m_hWnd)
        canvas->DestroyWindow();
}

// 0 means that the canvas is not in views_. CloseActiveDocument and OnSetTitle take it as "no
// tab", so 0 must not be used as a key.
int CMainView::KeyOf(const CWorkView* canvas) const
{
    for (const auto& [key, view] : views_)
        if (view.get() == canvas)
            return key;
    return 0;
}

// ---- Opening ----

void CMainView::OpenDocument(std::unique_ptr<CPageData> page, bool silent)
{
    if (!page || ActivateIfOpen(*page, false))
        return;
    AttachDocument(CreateCanvas(CanvasRect()), std::move(page), silent);
}

bool CMainView::ActivateIfOpen(const CPageData& page, bool skipActiveTest)
{
    if (!skipActiveTest && active_ && IsSameTextNoCase(active_->GetPageData()->filePath, page.filePath))
        return true;
    for (int index = 0; index < tabs_.Count(); ++index) {
        CUITabTitles::Tab* tab = tabs_.GetTab(index);
        // AttachDocument puts the page's path in the tab's tip, so the tip identifies the open
        // file here and when closing or reloading by path. Case is ignored.
        if (!IsSameTextNoCase(tab->tip, page.filePath))
            continue;
        tabs_.SelectTab(index);
        auto found = views_.find(tab->key);
        if (found != views_.end())
            Activate(found->second.get());
        TheApp().Notify<kNotifyViewActivated>(GetActivePageView());
        return true;
    }
    return false;
}

// The tab and the entry in views_ are made only after loading has succeeded, so a failure has just
// the canvas to undo. The page record gives the path and a spare name; the loaded data lives in
// the canvas's page view, and the record is freed on return.
void CMainView::AttachDocument(std::unique_ptr<CWorkView> canvas, std::unique_ptr<CPageData> page, bool silent)
{
    bool recovered = false;
    const std::wstring failure = L"无法打开页面“" + FileNameOf(page->filePath) + L"”";
    if (!os::RunUserAction(failure, [&] { recovered = LoadIntoCanvas(*canvas, page->filePath); })) {
        // Nothing of the page stays, and the page shown before shows again.
        DestroyCanvas(std::move(canvas));
        if (active_)
            active_->Show(true);
        RefreshRulers();
        return;
    }
    CPageView* view = canvas->GetPageView();
    std::wstring title = view->GetPageData().name;
    if (title.empty())
        title = page->name.empty() ? FileNameOf(page->filePath) : page->name;
    const int key = nextKey_++;
    tabs_.AddTab(title, page->filePath, key, true);
    // Set directly rather than through Activate, since LoadIntoCanvas has already hidden the old
    // canvas and shown this one.
    active_ = canvas.get();
    views_[key] = std::move(canvas);
    TheApp().SetActiveView(view);
    // The recovered edit is not in the page file until the user saves it.
    if (recovered)
        view->SetModified(true);
    if (silent)
        return;
    tabs_.Redraw();
    RefreshRulers();
    TheApp().Notify<kNotifyViewActivated>(view);
}

bool CMainView::LoadIntoCanvas(CWorkView& canvas, const std::wstring& pageFile)
{
    // The page view gets its window and draw object before the canvas takes ownership, and the
    // render target is made after that. The raw pointer is used from then on because the move
    // leaves owned empty.
    auto owned = std::make_unique<CPageView>();
    CPageView* view = owned.get();
    view->SetHostWindow(m_hWnd);
    view->SetDraw(canvas.GetDraw());
    canvas.BindPageView(std::move(owned));
    canvas.CreateRenderTarget();
    CPageData* data = &view->GetPageData();
    data->filePath = pageFile;
    data->pageType = PageKindOfPath(pageFile);
    CPageLoader loader(view);
    // Has to come before LoadPage: accepting the copy points the loader at it, while filePath goes
    // on naming the page file itself.
    const bool recovered = OfferRecoveryCopy(pageFile, loader);
    loader.LoadPage(&data);
    canvas.AttachPage();
    canvas.UpdateExtents(true);
    const CIntRect pageRect = canvas.GetPageRect();
    const os::SIZE extent = canvas.GetExtent();
    hRuler_.SetHorizontalRange(pageRect.left, extent.cx);
    vRuler_.SetVerticalRange(pageRect.top, extent.cy);
    // The old page stays visible until the new one has loaded. active_ still points at it, which
    // lets AttachDocument show it again if a step below fails.
    if (active_)
        active_->Show(false);
    canvas.Show(true);
    canvas.ReloadPage(0);
    return recovered;
}

// True only when the user accepts the copy; AttachDocument then marks the page modified. Declining
// deletes the copy, so the same edits are not offered again.
bool CMainView::OfferRecoveryCopy(const std::wstring& pageFile, CPageLoader& loader)
{
    const std::wstring copy = CRecoveryCopyOwner::RecoveryPathOf(pageFile);
    // Another designer's live edit of the page is its crash protection.
    if (!PathExists(copy) || CRecoveryCopyOwner::IsHeldElsewhere(pageFile))
        return false;
    const std::wstring question = L"页面“" + FileNameOf(pageFile) + L"”有上次退出时未保存的修改，是否恢复？";
    if (TheApp().ShowAlert(question, os::kPromptOkCancel) == os::PromptAnswer::Cancel) {
        CRecoveryCopyOwner::Remove(pageFile);
        return false;
    }
    loader.ReadPageFrom(copy);
    return true;
}

void CMainView::OnTimer(os::UINT_PTR id)
{
    if (id != kRecoveryTimer)
        return CUControls::OnTimer(id);
    std::vector<CPageView*> pages;
    for (const auto& [key, canvas] : views_)
        pages.push_back(canvas->GetPageView());
    recoveryCopies_.Check(pages, os::GetTickCount64());
}

void CMainView::WriteRecoveryCopies()
{
    for (const auto& [key, canvas] : views_) {
        CPageView* view = canvas->GetPageView();
        if (view && view->IsModified())
            CPageLoader(view).SaveRecoveryCopy();
    }
}

// Null is allowed and leaves no page shown, with the application's active view cleared too.
// Nothing happens for the canvas that is already active.
void CMainView::Activate(CWorkView* canvas)
{
    if (canvas == active_)
        return;
    if (active_)
        active_->Show(false);
    active_ = canvas;
    if (active_)
        active_->Show(true);
    TheApp().SetActiveView(GetActivePageView());
}

// ---- Closing ----

bool CMainView::AskToClose(CWorkView& canvas) const
{
    const CPageView* view = canvas.GetPageView();
    if (!view || !view->IsModified())
        return true;
    if (TheApp().ShowAlert(kCloseQuestion, os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return false;
    // The user let the changes go: the next opening has nothing to offer.
    if (const CPageData* page = canvas.GetPageData())
        CRecoveryCopyOwner::Remove(page->filePath);
    return true;
}

void CMainView::RequestClose(int index)
{
    CUITabTitles::Tab* tab = tabs_.GetTab(index);
    if (!tab)
        return;
    auto found = views_.find(tab->key);
    if (found != views_.end() && !AskToClose(*found->second))
        return;
    // The question has been answered, so the flag stops OnTabClosing from asking again while
    // CloseTab runs. Closing erases the entry from views_, so found must not be used after that
    // call.
    closeConfirmed_ = true;
    tabs_.CloseTab(index);
    closeConfirmed_ = false;
}

void CMainView::CloseActiveDocument()
{
    // Without an active page the key is 0 and nothing closes. The loop ends at the match, because
    // closing changes the tabs it counts.
    const int key = KeyOf(active_);
    for (int index = 0; index < tabs_.Count(); ++index)
        if (key && tabs_.GetTab(index)->key == key)
            return RequestClose(index);
}

void CMainView::CloseDocumentByPath(const std::wstring& path)
{
    for (int index = 0; index < tabs_.Count(); ++index)
        if (IsSameTextNoCase(tabs_.GetTab(index)->tip, path))
            return RequestClose(index);
}

// Closes without asking; ConfirmCloseAllDocuments puts the question first.
void CMainView::CloseAllDocuments()
{
    tabs_.RemoveAllTabs();
    active_ = nullptr;
    TheApp().SetActiveView(nullptr);
    // The canvases move to a local map, so a call that comes back here while they are being
    // destroyed finds views_ empty and active_ null.
    std::map<int, std::unique_ptr<CWorkView>> views = std::move(views_);
    views_.clear();
    for (auto& [key, canvas] : views)
        DestroyCanvas(std::move(canvas));
    tabs_.Redraw();
}

void CMainView::ReloadDocumentLater(const std::wstring& path)
{
    // The save that asked runs inside the page's own canvas, which the
    // reload replaces.
    reloads_.push_back(path);
    PostMessage(kReloadDocumentsMessage, 0, 0);
}

void CMainView::ReloadDocuments()
{
    // Takes the waiting paths together: after two requests the first message serves both and the
    // second finds the list empty. A request made during the loop goes into reloads_ for a later
    // message.
    std::vector<std::wstring> paths = std::move(reloads_);
    reloads_.clear();
    for (const std::wstring& path : paths) {
        for (int index = 0; index < tabs_.Count(); ++index) {
            if (!IsSameTextNoCase(tabs_.GetTab(index)->tip, path))
                continue;
            // The user chose the file over the edits: nothing to ask, and
            // no copy of the edits to offer when it opens again.
            closeConfirmed_ = true;
            // The tab has to go before OpenDocument runs, or ActivateIfOpen would find the path
            // and merely select the old page. A path that has no tab is skipped.
            tabs_.CloseTab(index);
            closeConfirmed_ = false;
            CRecoveryCopyOwner::Remove(path);
            auto page = std::make_unique<CPageData>();
            page->filePath = path;
            OpenDocument(std::move(page), false);
            break;
        }
    }
}

bool CMainView::ConfirmCloseAllDocuments()
{
    if (HasModifiedDocuments() && TheApp().ShowAlert(kCloseQuestion, os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return false;
    CloseAllDocuments();
    return true;
}

void CMainView::OnTabNotify(os::WPARAM what, CUITabTitles::Tab* tab)
{
    // 0 announces a tab about to close, which OnTabClosing may still refuse; other values report a
    // change of the active tab, where null means none.
    if (what == 0) {
        if (tab)
            OnTabClosing(*tab);
        return;
    }
    OnActiveTabChanged(tab);
}

void CMainView::OnTabClosing(CUITabTitles::Tab& tab)
{
    auto found = views_.find(tab.key);
    if (found == views_.end())
        return;
    if (!closeConfirmed_ && !AskToClose(*found->second)) {
        tab.closePermitted = 0;
        return;
    }
    // The canvas leaves the map and active_ before it is destroyed, so that no lookup reaches it
    // on its way out. Closing a tab in the background leaves active_ alone.
    std::unique_ptr<CWorkView> canvas = std::move(found->second);
    views_.erase(found);
    if (canvas.get() == active_) {
        active_ = nullptr;
        TheApp().SetActiveView(nullptr);
    }
    DestroyCanvas(std::move(canvas));
    AfterTabChange();
}

void CMainView::OnActiveTabChanged(CUITabTitles::Tab* tab)
{
    if (!tab) {
        Activate(nullptr);
    } else if (auto found = views_.find(tab->key); found != views_.end()) {
        Activate(found->second.get());
    }
    RefreshRulers();
    AfterTabChange();
}

void CMainView::AfterTabChange()
{
    TheApp().Notify<kNotifyViewActivated>(GetActivePageView());
    if (active_) {
        active_->SetFocus();
        return;
    }
    TheApp().Notify<kNotifyInsertToolChanged>(-1);
}

void CMainView::FocusActivePage()
{
    if (active_)
        active_->SetFocus();
}

// ---- Titles, keys and zoom ----

void CMainView::OnSetTitle(const CWorkView* canvas, const std::wstring& title)
{
    const int key = KeyOf(canvas);
    CUITabTitles::Tab* tab = key ? tabs_.FindTab(key) : nullptr;
    if (!tab)
        return;
    // A view that never had a name of its own sends only its mark (or,
    // after a save, nothing): the tab keeps its name and follows the mark.
    const bool marked = title.find(L'*') != std::wstring::npos;
    // For a tab titled "Home*", the message "*" gives an empty name, so "Home" is taken from the
    // tab and becomes "Home*" again; an empty message gives "Home". Stars are dropped from
    // anywhere in the name, because HasModifiedDocuments reads one as the modified mark.
    std::wstring name = title;
    std::erase(name, L'*');
    if (name.empty()) {
        name = tab->title;
        std::erase(name, L'*');
    }
    tabs_.SetTabTitle(*tab, marked ? name + L"*" : name);
}

bool CMainView::PreTranslateMessage(os::MSG* msg)
{
    if (!active_ || !active_->m_hWnd)
        return CUControls::PreTranslateMessage(msg);
    switch (msg->message) {
    case os::WM_KEYDOWN: {
        active_->SendMessage(CUWrokEventView::kForwardedKeyDown, msg->wParam, msg->lParam);
        // active_ is tested again because handling the key may have closed the page.
        if (!active_ || !active_->GetTextEditor().IsEditing())
            return true;
        // While text is typed, only the keys that move or edit by
        // themselves stay with the canvas; the rest make characters.
        const auto key = int(msg->wParam);
        // VK_LEFT to VK_DOWN covers the four arrow keys. A letter returns false, goes on to become
        // WM_CHAR and reaches the canvas through the case below.
        return key == os::VK_RETURN || (key >= os::VK_LEFT && key <= os::VK_DOWN) || key == os::VK_DELETE;
    }
    case os::WM_KEYUP:
        active_->SendMessage(CUWrokEventView::kForwardedKeyUp, msg->wParam, msg->lParam);
        return false;
    case os::WM_CHAR:
        active_->SendMessage(os::WM_CHAR, msg->wParam, msg->lParam);
        return true;
    default:
        return CUControls::PreTranslateMessage(msg);
    }
}

os::LRESULT CMainView::OnZoom(int percent)
{
    if (!active_)
        return 1;
    active_->GetPageData()->zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    active_->ApplyZoom();
    active_->SetFocus();
    return 1;
}

os::LRESULT CMainView::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The tab, text and list behind these pointers are read in place, so the sender has to keep
    // them alive until the message is handled.
    switch (message) {
    case ToolkitMsg::TabTitleNotice:
        OnTabNotify(wParam, reinterpret_cast<CUITabTitles::Tab*>(lParam));
        return 0;
    case CBView::kTitleChangedMessage:
        OnSetTitle(reinterpret_cast<const CWorkView*>(wParam), *reinterpret_cast<const std::wstring*>(lParam));
        return 0;
    case ToolkitMsg::ZoomFromToolBar:
        return OnZoom(int(lParam));
    case kPrepareDocumentsMessage:
        PrepareDocuments(*reinterpret_cast<const std::vector<std::wstring>*>(wParam));
        return 1;
    case kReopenDocumentsMessage:
        ReopenDocuments();
        return 1;
    case kReloadDocumentsMessage:
        ReloadDocuments();
        return 0;
    default:
        return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

// ---- Services ----

CPageView* CMainView::GetActivePageView() const
{
    return active_ ? active_->GetPageView() : nullptr;
}

// Visits in key order, which is the order of opening, and stops as soon as the visitor returns
// true. The visitor must not close a document, as that erases from the map being walked.
void CMainView::ForEachView(const ViewVisitor& visit) const
{
    for (const auto& [key, canvas] : views_)
        if (visit(canvas->GetPageView(), canvas.get() == active_))
            return;
}

bool CMainView::HasModifiedDocuments() const
{
    for (int index = 0; index < tabs_.Count(); ++index)
        if (tabs_.GetTab(index)->title.find(L'*') != std::wstring::npos)
            return true;
    return false;
}

void CMainView::InvalidateFrame()
{
    tabs_.Redraw();
    hRuler_.Invalidate(false);
    vRuler_.Invalidate(false);
}

void CMainView::ShowToolsPalette(bool show)
{
    if (show)
        tools_.Restore();
    else if (tools_.m_hWnd)
        tools_.ShowPopup(os::SW_HIDE);
}

void CMainView::SetRulerOffset(int which, int offset)
{
    // 1 selects the horizontal ruler and any other value the vertical one. A zoom of 150 gives a
    // scale of 1.5; without a page the scale is 1.
    CUIMeasurementView& ruler = which == 1 ? hRuler_ : vRuler_;
    const float scale = active_ ? float(active_->GetPageData()->zoom) / 100.0f : 1.0f;
    ruler.SetScale(scale, offset);
    ruler.Invalidate(false);
    ruler.UpdateWindow();
}

void CMainView::RefreshRulers()
{
    // Without an active page the rulers keep their last range and scale.
    if (!active_)
        return;
    const float scale = float(active_->GetPageData()->zoom) / 100.0f;
    const os::POINT scroll = active_->GetScroll();
    // The ranges first: a new scale renders again only when what the
    // rulers draw from changed.
    const CIntRect pageRect = active_->GetPageRect();
    const os::SIZE extent = active_->GetExtent();
    hRuler_.SetHorizontalRange(pageRect.left, extent.cx);
    vRuler_.SetVerticalRange(pageRect.top, extent.cy);
    hRuler_.SetScale(scale, scroll.x);
    vRuler_.SetScale(scale, scroll.y);
    hRuler_.Invalidate(false);
    vRuler_.Invalidate(false);
    hRuler_.UpdateWindow();
    vRuler_.UpdateWindow();
    if (toolBar_)
        os::SendMessage(toolBar_, ToolkitMsg::ZoomToToolBar, 0, os::LPARAM(int(scale * 100.0f)));
}

int CMainView::OnHubNotice(HubAction action, HubArgument& argument)
{
    switch (action) {
    case HubAction::CloseDocumentByPath:
        if (argument.text)
            CloseDocumentByPath(*argument.text);
        return 0;
    case HubAction::SetHorizontalRulerOffset: SetRulerOffset(1, int(argument.value)); return 0;
    case HubAction::SetVerticalRulerOffset: SetRulerOffset(2, int(argument.value)); return 0;
    case HubAction::RefreshRulers: RefreshRulers(); return 0;
    case HubAction::TakeFocus: FocusActivePage(); return 0;
    case HubAction::CloseAllDocuments: CloseAllDocuments(); return 0;
    case HubAction::BeginDragToCanvas:
        // The active canvas owns the record from here.
        if (!active_ || !argument.dragRecord)
            return 0;
        active_->TakePanelRecord(std::move(argument.dragRecord));
        // Tells the caller that the record's content has been moved out; a return of 0 means it
        // was left untouched, which is why the tests come before the move.
        return CHubRecord::kTaken;
    case HubAction::SelectInsertTool:
        if (!active_ || !argument.toolRecord)
            return 0;
        active_->SetCreateTool(argument.TakeToolChoice());
        return CHubRecord::kTaken;
    case HubAction::DestroyDiscardedCanvases: DestroyDiscardedCanvases(); return 0;
    case HubAction::RefreshPropertyPanes:
        // The property panes show the newly active page's selection, or the page.
        if (CPageView* view = TheApp().GetCurrentView())
            view->NotifySelection(view->GetSelection().HasSelection() ? CPageSide::kSelectionChanged
                                                                      : CPageSide::kSelectionEmptied);
        else
            TheApp().Notify<kNotifySelectionEmpty>(nullptr);
        return 0;
    default: return 0;
    }
}
