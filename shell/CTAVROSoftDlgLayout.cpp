// The main window's geometry: bars, berths, tool column and document area
// for every client size, and the berths' drag, resize and limit callbacks.
#include "shell/CTAVROSoftDlg.h"

#include "editors/panes/CUIElemeProperty.h"
#include "editors/panes/CUIFileProperty.h"
#include "editors/panes/CUILayer.h"
#include "editors/panes/CUIPageModule.h"
#include "editors/panes/CUITagModule.h"
#include "model/CElemeBaseAttrModel.h"
#include "platform/os/WindowApi.h"
#include "shell/CFilePaneLink.h"
#include "shell/CHubFunction.h"
#include "shell/CLayerPaneLink.h"
#include "shell/CPageModulePaneLink.h"
#include "shell/CTagModuleSlot.h"
#include "shell/CTAVROSoftApp.h"

#include <cstdint>

namespace {

// Thickness of the drag bar that OnBerthSplitter lays along a berth's inner edge.
constexpr int kSplitterSize = 5;

// Converts only the top left corner and adds the size back, which is enough because screen and
// client coordinates differ by a shift alone. A 250 by 400 rectangle at screen (300, 200), in a
// window whose client area starts at (100, 50), becomes {200, 150, 450, 550}.
os::RECT ToClient(os::HWND hwnd, const os::RECT& screen)
{
    os::POINT topLeft{screen.left, screen.top};
    os::ScreenToClient(hwnd, &topLeft);
    return {topLeft.x, topLeft.y, topLeft.x + screen.Width(), topLeft.y + screen.Height()};
}

}

// Works from clientWidth_ and clientHeight_, so OnSize must have stored a size first. The links
// between the panels come last, since the window handles they pass on exist only after Create.
void CTAVROSoftDlg::LayoutPanels()
{
    const int w = clientWidth_;
    const int h = clientHeight_;
    head_.Create(this, {0, kToolBarHeight, w, kHeaderBottom});
    toolBar_.Create(this, {0, 0, w, kToolBarHeight});
    // Comes before toolInset_ is read below, so that a margin set through SetLeftMargin during
    // this call already shifts the left berth, the bottom berth and the document area.
    if (toolColumn_.GetDockType() == CUIToolChild::kPinned)
        toolColumn_.ApplyPinned(h);
    leftBerth_.SetType(CUIBerth::kLeft);
    rightBerth_.SetType(CUIBerth::kRight);
    bottomBerth_.SetType(CUIBerth::kBottom);
    const int l = leftBerth_.GetDefaultSize();
    const int r = rightBerth_.GetDefaultSize();
    const int b = bottomBerth_.GetDefaultSize();
    const int i = toolInset_;
    SetUpBerth(leftBerth_, kLeftBerthId, L"Left", {i, kHeaderBottom, i + l, h});
    SetUpBerth(rightBerth_, kRightBerthId, L"Right", {w - r, kHeaderBottom, w, h});
    // The bottom berth spans only the gap between the side berths, while those run down to the
    // window's lower edge.
    SetUpBerth(bottomBerth_, kBottomBerthId, L"Bottom", {i + l, h - b, w - r, h});
    mainView_.Create(this, {i + l, kHeaderBottom, w - r, h - b});
    mainView_.SetToolBar(toolBar_.m_hWnd);
    toolBar_.SetMainView(mainView_.m_hWnd);
    TheApp().SetHubPanel(HubPanel::MainView, &mainView_);
    TheApp().SetHubPanel(HubPanel::Head, &head_);
    TheApp().SetNoticeBar(&toolBar_);
    ConnectToolWindows();
    ShowPanels(false);
    // Without a page: only "新建" and no zoom.
    head_.RefreshItemStates();
    toolBar_.UpdateZoomEnabled();
}

// The application is handed raw pointers; the slots stay owned by this window and their lambdas
// capture it, so notices may reach them only while the window object lives.
void CTAVROSoftDlg::ConnectToolWindows()
{
    toolBarSlot_ = std::make_unique<CHubFunction>(toolBar_.m_hWnd, [this](HubAction action, HubArgument& argument) {
        if (action == HubAction::EnableForView) {
            const CElemeBaseAttrModel* element = argument.element;
            // A notice without an element passes false, just like one whose element is not
            // blocked.
            toolBar_.EnableForView(element && element->IsEditBlocked());
        } else if (action == HubAction::UpdateZoomEnabled) {
            toolBar_.UpdateZoomEnabled();
        }
        return 0;
    });
    // This slot is made without a window. The lambda looks at the column's m_hWnd at each
    // MarkTool, so a mark sent while the column has no window is dropped.
    toolBoxSlot_ = std::make_unique<CHubFunction>(nullptr, [this](HubAction action, HubArgument& argument) {
        if (action == HubAction::MarkTool && toolColumn_.m_hWnd)
            toolColumn_.SelectTool(int(argument.value));
        return 0;
    });
    TheApp().SetHubPanel(HubPanel::ToolBar, toolBarSlot_.get());
    TheApp().SetHubPanel(HubPanel::ToolColumn, toolBoxSlot_.get());
    TheApp().SetPane(CUIToolChild::kId, &toolColumn_);
}

void CTAVROSoftDlg::CreateDockPanes()
{
    // fileProperty_ doubles as the mark that the panes exist. Without this return a second call
    // would destroy panes and links whose pointers the application was given.
    if (fileProperty_)
        return;
    fileProperty_ = std::make_unique<CUIFileProperty>();
    fileProperty_->AttachToBerth(&leftBerth_, CUIFileProperty::kPaneId, L"CUIFileProperty", false);
    fileLink_ = std::make_unique<CFilePaneLink>(*fileProperty_);
    TheApp().SetPane(CUIFileProperty::kPaneId, fileProperty_.get());
    TheApp().SetHubPanel(HubPanel::FileProperty, fileLink_.get());
    tagModule_ = std::make_unique<CUITagModule>();
    tagModule_->AttachToBerth(&leftBerth_, CUITagModule::kPaneId, L"TagModule", false);
    tagModuleSlot_ = std::make_unique<CTagModuleSlot>(*tagModule_);
    TheApp().SetPane(CUITagModule::kPaneId, tagModule_.get());
    TheApp().SetHubPanel(HubPanel::TagModule, tagModuleSlot_.get());
    leftBerth_.Relayout();
    CreateLayerPane();
    CreateElementPropertyHost();
}

void CTAVROSoftDlg::CreateElementPropertyHost()
{
    elemeProperty_ = std::make_unique<CUIElemeProperty>();
    elemeProperty_->Create(&rightBerth_, CUIElemeProperty::kId);
    CUIElemeProperty& host = *elemeProperty_;
    // The lambda refers to the host, so the slot must not outlive it: elemePropertySlot_ is
    // declared after elemeProperty_ and is therefore destroyed first. It answers 1 even to actions
    // it ignores, where the lambdas in ConnectToolWindows answer 0.
    elemePropertySlot_ = std::make_unique<CHubFunction>(host.m_hWnd, [&host](HubAction action, HubArgument& argument) {
        switch (action) {
        case HubAction::SetElement: host.SetElement(argument.element); break;
        case HubAction::SetPage: host.SetPage(argument.view); break;
        case HubAction::ShowFont: host.ShowSelectionFont(argument.view); break;
        case HubAction::RefreshPicture: host.RefreshObject(); break;
        default: break;
        }
        return 1;
    });
    TheApp().SetHubPanel(HubPanel::ElementProperty, elemePropertySlot_.get());
    TheApp().SetPane(CUICommonProperty::kPaneId, &host.Common());
    TheApp().SetPane(CUIObjectProperty::kPaneId, &host.Object());
    TheApp().SetPane(CUIFontProperty::kPaneId, &host.Font());
    rightBerth_.Relayout();
    // The slot hears only notices sent from now on, so a page that is already current is handed
    // over directly.
    host.SetPage(TheApp().GetCurrentView());
}

void CTAVROSoftDlg::CreateLayerPane()
{
    layer_ = std::make_unique<CUILayer>();
    layer_->AttachToBerth(&bottomBerth_, CUILayer::kPaneId, L"WndLayer", false);
    layerLink_ = std::make_unique<CLayerPaneLink>(*layer_);
    TheApp().SetPane(CUILayer::kPaneId, layer_.get());
    TheApp().SetHubPanel(HubPanel::Layer, layerLink_.get());
    // The tree is built when the active view is announced, which both
    // callers of CreateDockPanes do next: building it here as well built
    // every item of a big page twice.
    CreatePageModulePane();
    bottomBerth_.Relayout();
}

// Leaves the berth's relayout to CreateLayerPane, which calls this before its own Relayout, so
// both bottom panes are placed in one go.
void CTAVROSoftDlg::CreatePageModulePane()
{
    pageModule_ = std::make_unique<CUIPageModule>();
    pageModule_->AttachToBerth(&bottomBerth_, CUIPageModule::kPaneId, L"PageModule", false);
    pageModuleLink_ = std::make_unique<CPageModulePaneLink>(*pageModule_);
    TheApp().SetPane(CUIPageModule::kPaneId, pageModule_.get());
    TheApp().SetHubPanel(HubPanel::PageModule, pageModuleLink_.get());
    pageModule_->SetPage(TheApp().GetCurrentView());
}

void CTAVROSoftDlg::SetUpBerth(CUIBerth& berth, os::UINT id, const wchar_t* name, const os::RECT& rect)
{
    // The callbacks go in before Create, so one fired during creation already finds its target.
    // ArrangeBerths may then run while a berth is still missing; its check of all three windows
    // covers that.
    berth.SetLayoutCallback([this](int) { ArrangeBerths(); });
    berth.SetDragCallback([this](int begin, int type, CUIBerthDragBar* out) { OnBerthSplitter(begin != 0, type, out); });
    berth.SetExpandCallback([this](CUIBerth* resized) { OnBerthResized(*resized); });
    berth.SetSizeLimitCallback([this](int type, os::SIZE* limit) { GetBerthLimit(type, limit); });
    berth.Create(this, rect, id);
    berth.SetWindowText(name);
}

void CTAVROSoftDlg::OnSize(int cx, int cy)
{
    // Stored even when nothing can be moved yet, because LayoutPanels takes its sizes from these
    // fields.
    clientWidth_ = cx;
    clientHeight_ = cy;
    // Both sides must be below 1 for the size to be skipped: 0 by 0 moves nothing, 0 by 600 is
    // still laid out.
    if (!head_.m_hWnd || (cx < 1 && cy < 1))
        return;
    toolBar_.MoveWindow({0, 0, cx, kToolBarHeight}, true);
    head_.MoveWindow({0, kToolBarHeight, cx, kHeaderBottom}, true);
    if (toolColumn_.GetDockType() == CUIToolChild::kPinned && toolColumn_.m_hWnd)
        toolColumn_.MoveWindow({0, kHeaderBottom, kToolColumnWidth, cy}, true);
    ArrangeBerths();
}

int CTAVROSoftDlg::BerthWidth(const CUIBerth& berth) const
{
    os::SIZE size;
    berth.GetBerthSize(&size);
    return size.cx;
}

int CTAVROSoftDlg::BerthHeight(const CUIBerth& berth) const
{
    os::SIZE size;
    berth.GetBerthSize(&size);
    return size.cy;
}

void CTAVROSoftDlg::ArrangeBerths()
{
    if (!leftBerth_.m_hWnd || !rightBerth_.m_hWnd || !bottomBerth_.m_hWnd)
        return;
    const int w = clientWidth_;
    const int h = clientHeight_;
    const int i = toolInset_;
    int l = BerthWidth(leftBerth_);
    int r = BerthWidth(rightBerth_);
    int b = BerthHeight(bottomBerth_);
    // The document area keeps its minimum; the berths give way evenly.
    if (l + r + kMinDocumentWidth > w - i) {
        // Both side berths get the same width here, whichever of them was too wide. Only the local
        // copies change.
        l = (w - kMinDocumentWidth) / 2;
        r = l;
    }
    // kMinDocumentHeight includes the two bars: 385 less kHeaderBottom, 30 + 55 = 85, leaves 300
    // for the document. At a client height of 768 a bottom berth of 450 is cut to 383, and the
    // document area gets 768 - 383 - 85 = 300.
    if (b + kMinDocumentHeight > h)
        b = h - kMinDocumentHeight;
    // Shared by the bottom berth and the document area so that their side edges line up.
    // MoveWindow takes edges, MoveTo a position with width and height.
    const int middle = w - l - r - i;
    leftBerth_.MoveWindow({i, kHeaderBottom, i + l, h}, true);
    rightBerth_.MoveWindow({w - r, kHeaderBottom, w, h}, true);
    bottomBerth_.MoveWindow({i + l, h - b, i + l + middle, h}, true);
    mainView_.MoveTo(i + l, kHeaderBottom, middle, h - b - kHeaderBottom);
}

void CTAVROSoftDlg::OnGetMinMaxInfo(os::MINMAXINFO* info) const
{
    const os::RECT area = os::GetWorkArea();
    info->ptMaxSize = {area.Width(), area.Height()};
    info->ptMaxPosition = {0, 0};
    info->ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
    // Dragging the border cannot make the window larger than maximising does.
    info->ptMaxTrackSize = info->ptMaxSize;
}

void CTAVROSoftDlg::OnBerthSplitter(bool show, int side, CUIBerthDragBar* out)
{
    // The old bar goes first on show and hide alike, so there is at most one, and the pointer
    // handed out below is good only until the next call.
    if (splitter_) {
        splitter_->DestroyWindow();
        splitter_.reset();
    }
    if (!show)
        return;
    const CUIBerth& berth = side == CUIBerth::kLeft ? leftBerth_ : side == CUIBerth::kRight ? rightBerth_ : bottomBerth_;
    const os::RECT rect = ToClient(m_hWnd, berth.GetWindowRect());
    // The bar lies inside the berth, on the edge facing the document: a left berth ending at x 250
    // gets a bar from 245 to 250.
    const os::RECT bar = side == CUIBerth::kLeft ? os::RECT{rect.right - kSplitterSize, rect.top, rect.right, rect.bottom}
                         : side == CUIBerth::kRight ? os::RECT{rect.left, rect.top, rect.left + kSplitterSize, rect.bottom}
                                                    : os::RECT{rect.left, rect.top, rect.right, rect.top + kSplitterSize};
    splitter_ = std::make_unique<CUIMoveSplit>(this);
    splitter_->Create();
    splitter_->MoveWindow(bar, true);
    splitter_->ShowWindow(os::SW_SHOWNOACTIVATE);
    if (out)
        *out = {splitter_.get(), bar.left, bar.top, bar.Width(), bar.Height()};
}

// Applies the size the berth reports to its window, keeping the outer edge fixed: at client width
// 1200 a right berth of 300 runs from 900 to 1200. ArrangeBerths then fits the neighbours to it.
void CTAVROSoftDlg::OnBerthResized(CUIBerth& berth)
{
    os::SIZE size;
    berth.GetBerthSize(&size);
    os::RECT rect = ToClient(m_hWnd, berth.GetWindowRect());
    switch (berth.GetType()) {
    case CUIBerth::kLeft: rect.right = rect.left + size.cx; break;
    case CUIBerth::kBottom: rect = {rect.left, clientHeight_ - size.cy, rect.right, clientHeight_}; break;
    default: rect = {clientWidth_ - size.cx, rect.top, clientWidth_, rect.bottom}; break;
    }
    berth.MoveWindow(rect, true);
    ArrangeBerths();
}

// Fills only the axis the berth is dragged along, cx for a side berth and cy for the bottom one;
// the other stays as the caller set it. With a client width of 1200 and a right berth of 250, the
// left limit is 1200 - 250 - 400 = 550.
void CTAVROSoftDlg::GetBerthLimit(int side, os::SIZE* out) const
{
    const int l = leftBerth_.GetWindowRect().Width();
    const int r = rightBerth_.GetWindowRect().Width();
    if (side == CUIBerth::kLeft)
        out->cx = clientWidth_ - r - kMinDocumentWidth;
    else if (side == CUIBerth::kRight)
        out->cx = clientWidth_ - l - kMinDocumentWidth;
    else
        out->cy = clientHeight_ - kBottomLimitMargin;
}
