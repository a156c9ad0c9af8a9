/*
 * Moves a pane between a berth and its own popup by destroying the pane's window and creating a
 * new one under the other parent, while the object and its id live on. LoadLayout has to run
 * before AttachToBerth, because the loaded state_ decides which parent the pane gets. Hiding and
 * showing change state_ first and then send PaneLayoutChanged to the parent, so the berth lays out
 * from the new state. The caption menu answers later, through the PopupDone message. Closing only
 * hides the pane and lists it in the toolkit's closedPanes.
 */
#include "uikit/docking/CUIDockPane.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"
#include "uikit/docking/CUIBerth.h"
#include "uikit/docking/CUIFloating.h"
#include "uikit/docking/CUILayoutSettings.h"

#include <algorithm>

namespace {

constexpr float kCaptionFontSize = 13.0f;
constexpr int kButtonSize = 14;
constexpr int kButtonRightGap = 10;
constexpr int kButtonTop = 10;
constexpr int kTextLeft = 10;
constexpr int kMenuWidth = 80;
constexpr int kMenuIconSize = 18;
constexpr int kNoIcon = -1;

CUIDropOption MenuOption(const wchar_t* text, int value, int icon, int hover, int disabled, bool enabled)
{
    CUIDropOption option;
    option.text = text;
    option.value = value;
    option.icon = icon;
    option.hoverIcon = hover;
    option.disabledIcon = disabled;
    option.enabled = enabled ? 1 : 0;
    return option;
}

}

CUIDockPane::CUIDockPane()
{
    textFont_.size = kCaptionFontSize;
    textFont_.colour = kTextColour;
}

CUIDockPane::~CUIDockPane()
{
    // closedPanes holds raw pointers, so the entry must go before the object does. The pane's
    // window is destroyed before floating_, whose window is its parent while it floats.
    std::erase_if(UIToolkit().closedPanes, [this](const auto& entry) { return entry.second == this; });
    captionMenu_.reset();
    if (m_hWnd)
        DestroyWindow();
    floating_.reset();
}

void CUIDockPane::LoadLayout(const std::wstring& paneName)
{
    paneName_ = paneName;
    const CUILayoutSettings::PaneRecord* record = UIToolkit().GetLayoutSettings().GetPaneRecord(paneName, false);
    if (!record)
        return;
    state_ = record->Type;
    closed_ = record->C;
    width_ = record->W;
    height_ = record->H;
    if (state_ == kFloating) {
        floatingRect_ = record->rect;
        floatingSize_ = os::SIZE{floatingRect_.Width(), floatingRect_.Height()};
        floatingCollapsed_ = record->HC;
        heightBeforeCollapse_ = record->HH;
    }
}

void CUIDockPane::AttachToBerth(CUIBerth* berth, os::UINT id, const std::wstring& className, bool existing)
{
    dockHost_ = berth;
    // A floating pane still joins the berth's list, so Dock has only to recreate the window there.
    // Its menu is built when Float reaches Create, hence the early return.
    if (state_ == kFloating) {
        berth->AddPane(this);
        Float(id);
        return;
    }
    if (!existing) {
        os::SIZE preferred;
        GetPreferredSize(&preferred);
        Create(berth, {0, 0, berth->GetContentWidth(), preferred.cy}, id, className);
        berth->AddPane(this);
    }
    BuildCaptionMenu();
    SetResizeEdges(0, 0);
}

bool CUIDockPane::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id, const std::wstring& className)
{
    CUControls::Create(parent, rect, id, className);
    BuildCaptionMenu();
    return true;
}

// Derives the options from state_, so a move between docked and floating must set state_ before it
// calls Create. An open menu was given the address of menuOptions_; FloatPane and Dock close it
// before this rebuilds the list.
void CUIDockPane::BuildCaptionMenu()
{
    menuOptions_.clear();
    if (state_ == kFloating) {
        menuOptions_.push_back(MenuOption(L"停靠", kMenuDock, 2, 6, kNoIcon, true));
        menuOptions_.push_back(MenuOption(L"关闭", kMenuClose, 10, 11, kNoIcon, true));
    } else {
        menuOptions_.push_back(MenuOption(L"隐藏", kMenuHide, 0, 4, 15, state_ != kCollapsed));
        menuOptions_.push_back(MenuOption(L"显示", kMenuShow, 8, 9, 16, state_ != kExpanded));
        menuOptions_.push_back(MenuOption(L"浮动", kMenuFloat, 3, 7, kNoIcon, true));
    }
    CreateResources();
    CreateContent();
}

void CUIDockPane::CreateResources()
{
    bandBrush_ = CreateSolidBrush(os::RGB(239, 239, 239));
    linePen_ = CreatePen(os::RGB(229, 229, 229), 1.0f);
    arrowBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    arrowHoverBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    buttonHoverBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    borderPen_ = CreatePen(os::RGB(185, 185, 185), 1.0f);
}

void CUIDockPane::GetFloatingSize(os::SIZE* out)
{
    if (floatingSize_)
        *out = *floatingSize_;
    else
        GetPreferredSize(out);
}

void CUIDockPane::GetPreferredSize(os::SIZE* out)
{
    *out = {GetWidth(), state_ == kCollapsed ? kCaptionHeight : GetDefaultHeight()};
}

void CUIDockPane::SetResizeEdges(int edges, int live)
{
    if (edges == 0)
        return;
    sizer_.Attach(this, m_hWnd, edges, live != 0);
}

bool CUIDockPane::MoveTo(int x, int y, int cx, int cy)
{
    // The old size must be read before MoveWindow changes it. A pane of 230 by 300 moved to 230 by
    // 35 returns false.
    const os::RECT before = GetClientRect();
    MoveWindow({x, y, x + cx, y + cy}, true);
    return before.Width() == cx && before.Height() == cy;
}

// Does nothing while the popup exists, so a floating pane keeps kFloating. For a docked pane it
// keeps the menu in step, with just one of hide and show enabled. The caller has to request the
// new layout.
void CUIDockPane::SetExpanded(bool expand)
{
    if (floating_)
        return;
    for (CUIDropOption& option : menuOptions_) {
        if (option.value == kMenuHide)
            option.enabled = expand ? 1 : 0;
        else if (option.value == kMenuShow)
            option.enabled = expand ? 0 : 1;
    }
    state_ = expand ? kExpanded : kCollapsed;
}

// If pane A is collapsed and pane B is about to be, A is expanded first. Only states change here;
// the berth acts on them when the caller sends its notification.
void CUIDockPane::ExpandOtherPanes()
{
    auto* berth = dynamic_cast<CUIBerth*>(dockHost_);
    if (floating_ || !berth)
        return;
    for (os::CWnd* window : berth->GetPanes())
        if (auto* pane = dynamic_cast<CUIDockPane*>(window); pane && pane != this && pane->state_ == kCollapsed)
            pane->SetExpanded(true);
}

void CUIDockPane::Draw(gfx::Graphics* g)
{
    if (!captionShown_)
        return;
    const int width = clientSize_.cx;
    // The mouse handlers test against this rectangle, so they use the width of the last drawing.
    // At a width of 230 it spans x 206 to 220 and y 10 to 24.
    buttonRect_ = {width - kButtonSize - kButtonRightGap, kButtonTop, width - kButtonRightGap, kButtonTop + kButtonSize};
    g->FillRectangle(*bandBrush_, 0.0f, 0.0f, float(width), float(kCaptionHeight - 1));
    g->DrawLine(*linePen_, 0.0f, float(kCaptionHeight - 1), float(width), float(kCaptionHeight - 1));
    if (textBrush_) {
        const gfx::Font font(textFont_.face, textFont_.size, gfx::FontStyleBold);
        const float top = float(kCaptionHeight - textSize_.cy) / 2;
        g->DrawString(text_, font, {float(kTextLeft), top, float(std::max(0, width - kTextLeft)), float(textSize_.cy)},
                      gfx::StringFormat::GenericTypographic(), *textBrush_);
    }
    if (rightBorder_ && state_ != kFloating)
        g->DrawLine(*borderPen_, float(width - 1), 0.0f, float(width - 1), float(clientSize_.cy));

    const float l = float(buttonRect_.left);
    const float t = float(buttonRect_.top);
    const float r = float(buttonRect_.right);
    const float b = float(buttonRect_.bottom);
    if (buttonHovered_)
        g->FillRectangle(*buttonHoverBrush_, l, t, r - l, b - t);
    gfx::PointF arrow[3];
    // Collapsed, the triangle points up; otherwise it points down. Adding 7 to l centres the tip
    // in the 14-pixel button.
    if (state_ == kCollapsed)
        arrow[0] = {l + 7, t + 3}, arrow[1] = {l + 3, b - 3}, arrow[2] = {r - 3, b - 3};
    else
        arrow[0] = {l + 3, t + 3}, arrow[1] = {r - 3, t + 3}, arrow[2] = {l + 7, b - 3};
    const gfx::SmoothingMode before = g->GetSmoothingMode();
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    g->FillPolygon(buttonHovered_ ? *arrowHoverBrush_ : *arrowBrush_, arrow, 3);
    g->SetSmoothingMode(before);
}

void CUIDockPane::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    SetLayoutDirty();
    LayoutContent();
    sizer_.Refresh();
    Invalidate(false);
}

void CUIDockPane::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    sizer_.OnMouseMove(point);
    const int hovered = buttonRect_.Contains(point) ? 1 : 0;
    if (hovered != buttonHovered_) {
        buttonHovered_ = hovered;
        InvalidateRect(&buttonRect_, false);
    }
}

void CUIDockPane::OnMouseLeave()
{
    SetCursorKind(kCursorArrow, false);
    if (buttonHovered_) {
        buttonHovered_ = 0;
        InvalidateRect(&buttonRect_, false);
    }
}

void CUIDockPane::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    // The sizer gets the press first. If it starts a resize, pressedInPane_ is not set here, so
    // the release does not count as a caption click.
    if (!sizer_.BeginDrag(point, true)) {
        pressedInPane_ = 1;
        if (state_ == kFloating && point.y < kCaptionHeight && !buttonRect_.Contains(point))
            BeginCaptionDrag(point);
    }
    DefaultHandling();
}

// Clears pressedInPane_ so that the release ending the drag is not taken for a click. The message
// is posted, not sent, so this press handler can finish before the popup starts moving.
void CUIDockPane::BeginCaptionDrag(os::POINT point)
{
    pressedInPane_ = 0;
    if (floating_)
        floating_->PostMessage(ToolkitMsg::FloatingDragStart, 0, os::MAKELPARAM(point.x, point.y));
}

// Acts only on a click that began in the pane. The button opens the menu, the rest of a docked
// pane's caption toggles between expanded and collapsed, and a floating caption does nothing here.
void CUIDockPane::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    sizer_.EndDrag();
    if (!pressedInPane_) {
        DefaultHandling();
        return;
    }
    pressedInPane_ = 0;
    if (buttonRect_.Contains(point)) {
        OpenCaptionMenu();
    } else if (point.y < kCaptionHeight && state_ != kFloating) {
        if (state_ == kExpanded) {
            ExpandOtherPanes();
            SetExpanded(false);
        } else {
            SetExpanded(true);
        }
        Invalidate(false);
        NotifyLayoutChanged();
    }
    DefaultHandling();
}

void CUIDockPane::OpenCaptionMenu()
{
    CloseCaptionMenu();
    captionMenu_ = std::make_unique<CUIDrop>();
    captionMenu_->SetItems(&menuOptions_);
    captionMenu_->SetSheetIcon(kMenuIconSize, kMenuIconSize, kMenuIconRow);
    captionMenu_->SetPadding(5, 5, 5, 5);
    captionMenu_->SetItemPadding(3, 5, 3, 5);
    captionMenu_->Show(this, kMenuWidth, textSize_.cy, buttonRect_.left, buttonRect_.bottom);
}

void CUIDockPane::CloseCaptionMenu()
{
    if (captionMenu_ && captionMenu_->m_hWnd)
        captionMenu_->DestroyWindow();
    captionMenu_.reset();
}

void CUIDockPane::OnLButtonDblClk(os::MouseFlags flags, os::POINT point)
{
    if (state_ == kFloating && floating_ && point.y < kCaptionHeight)
        ToggleFloatingCollapse();
    DefaultHandling();
}

// Moves only the popup's bottom edge. With the top at 100 and a height of 300, collapsing stores
// 300 and sets the bottom to 135; expanding sets it back to 400. The base SetExpanded returns
// early here, so that call matters only to overrides.
void CUIDockPane::ToggleFloatingCollapse()
{
    floatingCollapsed_ = floatingCollapsed_ ? 0 : 1;
    SetExpanded(!floatingCollapsed_);
    os::RECT rect = floating_->GetWindowRect();
    if (floatingCollapsed_) {
        heightBeforeCollapse_ = rect.Height();
        rect.bottom = rect.top + kCaptionHeight;
    } else {
        rect.bottom = rect.top + heightBeforeCollapse_;
    }
    floating_->MoveTo(rect, true);
}

void CUIDockPane::NotifyLayoutChanged()
{
    if (os::CWnd* parent = GetParent())
        parent->SendMessage(ToolkitMsg::PaneLayoutChanged, 0, 0);
}

os::LRESULT CUIDockPane::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::EditTab: MoveFocusAfter(reinterpret_cast<const os::CWnd*>(lParam)); return 0;
    // lParam points at the sender's SIZE, so this message must be sent, not posted, for the
    // pointer to be valid here.
    case ToolkitMsg::PaneSized: OnPaneSized(wParam, *reinterpret_cast<const os::SIZE*>(lParam)); return 0;
    case ToolkitMsg::PopupDone: OnMenuResult(wParam); return 0;
    case ToolkitMsg::AttachWindow:
        if (state_ == kFloating && floating_)
            floating_->PostMessage(message, wParam, lParam);
        return 0;
    default: return CUControls::OnUserMessage(message, wParam, lParam);
    }
}

// Wraps around: with edits a, b and c, the one after c is a. An edit missing from the list, or an
// empty list, moves nothing.
void CUIDockPane::MoveFocusAfter(const os::CWnd* edit)
{
    auto found = std::find(tabOrder_.begin(), tabOrder_.end(), edit);
    if (found == tabOrder_.end())
        return;
    ++found;
    os::CWnd* next = found == tabOrder_.end() ? tabOrder_.front() : *found;
    next->SendMessage(ToolkitMsg::EditTakeFocus, 0, 0);
}

void CUIDockPane::OnPaneSized(os::WPARAM live, const os::SIZE& size)
{
    // A live value of 1 only updates the size that GetFloatingSize reports. Otherwise the size
    // goes to ResizeWidth and ResizeHeight, which do nothing unless overridden, and the parent is
    // notified.
    if (live == 1) {
        floatingSize_ = size;
        return;
    }
    ResizeWidth(size.cx);
    ResizeHeight(size.cy);
    NotifyLayoutChanged();
}

void CUIDockPane::OnMenuResult(os::WPARAM chosen)
{
    const CUIDropOption* option = captionMenu_ && chosen == 1 ? captionMenu_->GetChosenItem() : nullptr;
    // A menu closed without a choice gives -1 and reaches the default case. The value is copied
    // out because option belongs to a menu that the cases below may destroy.
    const int value = option ? option->value : -1;
    switch (value) {
    case kMenuHide:
        ExpandOtherPanes();
        SetExpanded(false);
        NotifyLayoutChanged();
        break;
    case kMenuShow:
        SetExpanded(true);
        NotifyLayoutChanged();
        break;
    case kMenuFloat:
        // Set before FloatPane, so that the berth is notified and the new menu is built with the
        // floating state already in place.
        state_ = kFloating;
        FloatPane();
        return;
    case kMenuDock: Dock(); return;
    case kMenuClose: Close(); break;
    default: break;
    }
    buttonHovered_ = 0;
    CloseCaptionMenu();
    Invalidate(false);
}

void CUIDockPane::CreateFloatingWindow()
{
    if (!floating_)
        floating_ = std::make_unique<CUIFloating>();
}

// Restores a pane that the stored layout had floating. An empty rectangle becomes null, which
// centres the popup. A closed pane gets its windows too, but hidden, and is listed under its id.
void CUIDockPane::Float(os::UINT id)
{
    CreateFloatingWindow();
    floating_->Create(this, id, !closed_, floatingRect_.IsEmpty() ? nullptr : &floatingRect_);
    if (closed_)
        UIToolkit().closedPanes[int(id)] = this;
    if (floatingCollapsed_)
        SetExpanded(false);
}

// The berth has to be notified while it is still the window's parent, so this comes before
// DestroyWindow. The null rectangle centres the popup, wherever the pane floated before.
void CUIDockPane::FloatPane()
{
    const os::UINT id = id_;
    NotifyLayoutChanged();
    CloseCaptionMenu();
    DestroyWindow();
    CreateFloatingWindow();
    floating_->Create(this, id, true, nullptr);
}

void CUIDockPane::Dock()
{
    if (!dockHost_) {
        UIToolkit().ShowAlert(L"无法停靠，无法找到属性面板！", os::kPromptOk);
        return;
    }
    // Assigned directly, since SetExpanded returns early as long as floating_ exists, and before
    // Create, which builds the menu from it.
    state_ = kExpanded;
    const os::UINT id = id_;
    const os::RECT rect = dockHost_->GetClientRect();
    CloseCaptionMenu();
    DestroyWindow();
    UIToolkit().closedPanes.erase(int(id));
    Create(dockHost_, rect, id, L"CUIPropertyStopNear");
    SetResizeEdges(CUIPaneSizer::kLeft, 0);
    // The berth is notified only now that the pane has a window in it. The popup goes last, after
    // the pane's window has left it.
    dockHost_->SendMessage(ToolkitMsg::PaneLayoutChanged, 0, 0);
    floating_.reset();
}

// The windows stay for Reopen. closed_ has to change before FollowClosedInBerth, which reads it to
// show or hide a docked pane.
void CUIDockPane::Close()
{
    CUIToolkit& app = UIToolkit();
    app.closedPanes[int(id_)] = this;
    if (floating_) {
        app.floatingPanes.erase(floating_->m_hWnd);
        floating_->ShowPopup(os::SW_HIDE);
    }
    closed_ = 1;
    FollowClosedInBerth();
    OnShowChanged(false);
}

void CUIDockPane::Reopen()
{
    CUIToolkit& app = UIToolkit();
    closed_ = 0;
    if (floating_) {
        floating_->ShowPopup(os::SW_SHOWNOACTIVATE);
        app.floatingPanes.insert(floating_->m_hWnd);
    }
    FollowClosedInBerth();
    OnShowChanged(true);
    app.closedPanes.erase(int(id_));
}

void CUIDockPane::FollowClosedInBerth()
{
    auto* berth = dynamic_cast<CUIBerth*>(dockHost_);
    if (floating_ || !berth || !m_hWnd)
        return;
    ShowWindow(closed_ ? os::SW_HIDE : os::SW_SHOW);
    berth->Relayout();
}

void CUIDockPane::SaveLayout()
{
    CUILayoutSettings::PaneRecord* record = UIToolkit().GetLayoutSettings().GetPaneRecord(paneName_, true);
    record->Type = state_;
    record->name = paneName_;
    record->C = closed_;
    record->W = width_;
    record->H = height_;
    // For a docked pane the record keeps whatever floating rectangle and collapse values it
    // already had.
    if (state_ == kFloating && floating_ && floating_->m_hWnd) {
        record->rect = floating_->GetWindowRect();
        record->HH = heightBeforeCollapse_;
        record->HC = floatingCollapsed_;
    }
}
