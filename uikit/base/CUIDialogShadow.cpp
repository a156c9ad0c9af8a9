/*
 * Runs a frameless dialog that draws its own caption, close box and button bar around the content
 * of a derived dialog. RunModal disables the floating panes and enters the modal loop,
 * OnInitDialog lays out the frame, and OnDestroy enables the panes again. The bar buttons are not
 * windows: the dialog window holds the keyboard focus and focusedButton_ says which button it
 * stands for. Mouse and key handlers feed the buttons' behaviour objects, repaint what changed and
 * finish a click in OnOK or OnCancel. Attached popups are listed in the toolkit under ownHwnd_ and
 * told when the dialog moves.
 */
#include "uikit/base/CUIDialogShadow.h"

#include "uikit/controls/CUIEdit.h"

#include "platform/os/ItemSink.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/BufferedPaint.h"
#include "uikit/base/CUIDialgBackGround.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/FocusRing.h"
#include "uikit/base/ToolkitMessages.h"

#include <algorithm>

namespace {

// Derived dialogs set height_ for their content alone; LayoutFrame adds this much for caption and
// button bar.
constexpr int kFrameExtra = CUIDialogShadow::kCaptionHeight + CUIDialogShadow::kButtonBarHeight;
constexpr int kButtonGap = 10;
constexpr int kTitleLeft = 10;
constexpr int kCrossInset = 8;
constexpr os::DWORD kHoverTimeMs = 1;
// How far the focus frame of a bar button lies outside its box.
constexpr int kFocusMargin = 3;

gfx::RectF ToRectF(const os::RECT& r)
{
    return {float(r.left), float(r.top), float(r.Width()), float(r.Height())};
}

bool IsInside(os::HWND ancestor, os::HWND window)
{
    // The walk starts at the window's parent, so the ancestor itself and a null window both give
    // false.
    for (os::HWND up = window ? os::GetParent(window) : nullptr; up; up = os::GetParent(up))
        if (up == ancestor)
            return true;
    return false;
}

os::RECT Inflated(const os::RECT& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

}

CUIDialogShadow::CUIDialogShadow() : TypedWnd(kEmptyPopupTemplate, nullptr)
{
    bodyFace_ = UIToolkit().GetResourceManager().DefaultFace();
    ok_.caption = L"确定";
    cancel_.caption = L"取消";
}

CUIDialogShadow::~CUIDialogShadow() = default;

int CUIDialogShadow::RunModal(bool overBackdrop)
{
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    resources.GetWorkArea(&workArea_.cx, &workArea_.cy);
    // A modal loop disables just the dialog's owner, so the floating panes have to be disabled
    // separately to keep input out of them.
    DisableFloatingPanes();
    os::RECT main;
    if (overBackdrop && resources.GetMainWindowRect(&main)) {
        // The veil runs this dialog from its own modal loop and passes on OK or Cancel. When there
        // is no main window rectangle to cover, the dialog runs directly.
        CUIDialgBackGround backdrop(this, main, UIToolkit().mainWindow);
        return backdrop.DoModal();
    }
    return DoModal();
}

void CUIDialogShadow::DisableFloatingPanes()
{
    for (os::HWND pane : UIToolkit().floatingPanes) {
        // Only panes found enabled are remembered. A dialog opened from another dialog finds them
        // disabled already and leaves it to the outer one to enable them.
        if (os::IsWindow(pane) && os::IsWindowEnabled(pane)) {
            os::EnableWindow(pane, false);
            disabledFloatingPanes_.push_back(pane);
        }
    }
}

bool CUIDialogShadow::OnInitDialog()
{
    TypedWnd::OnInitDialog();
    // Kept as the key under which OnAttachWindow lists popups and OnDestroy removes the list.
    ownHwnd_ = m_hWnd;
    // Comes before the shadow and the close box, because it completes height_ and gives the window
    // its final place and size.
    LayoutFrame();
    shadow_.Create(m_hWnd, true);
    UIToolkit().MeasureText(m_hWnd, title_, bodyFace_, bodySize_, &titleSize_, true, false);
    titleTop_ = (kCaptionHeight - titleSize_.cy) / 2;
    closeBox_ = {width_ - kCaptionHeight, 0, width_, kCaptionHeight};
    // Once the subclass has made its fields, the first one takes the keys
    // unless the dialog gave the focus elsewhere itself.
    PostMessage(kFocusFirstField);
    return true;
}

void CUIDialogShadow::CollectEdits(os::HWND parent, std::vector<CUIEdit*>& edits)
{
    for (os::HWND child = os::GetWindow(parent, os::GW_CHILD); child; child = os::GetWindow(child, os::GW_HWNDNEXT)) {
        // A hidden or disabled child is skipped together with everything inside it, so a field on
        // a hidden page cannot be chosen.
        if (!os::IsWindowVisible(child) || !os::IsWindowEnabled(child))
            continue;
        if (auto* edit = dynamic_cast<CUIEdit*>(os::CWnd::FromHandlePermanent(child)))
            edits.push_back(edit);
        CollectEdits(child, edits);
    }
}

void CUIDialogShadow::FocusFirstField()
{
    const os::HWND focus = os::GetFocus();
    // Focus on a child at any depth counts as given by the dialog. Focus on the dialog window
    // itself does not, and the first field still takes it.
    for (os::HWND up = focus; up && focus != m_hWnd; up = os::GetParent(up))
        if (up == m_hWnd) {
            SelectFocusedText(focus);
            return;
        }
    std::vector<CUIEdit*> edits;
    CollectEdits(m_hWnd, edits);
    // The first field is the top-most, then the left-most one.
    const auto first = std::min_element(edits.begin(), edits.end(), [](CUIEdit* a, CUIEdit* b) {
        const os::RECT ra = a->GetWindowRect();
        const os::RECT rb = b->GetWindowRect();
        // Fields share a row only when their tops are equal to the pixel: tops of 100 and 101 are
        // ordered by height, whatever their left edges are.
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    if (first != edits.end()) {
        (*first)->SetFocus();
        (*first)->SelectAllText();
    }
}

// A default text in the field the dialog opens on is selected, so typing
// replaces it.
void CUIDialogShadow::SelectFocusedText(os::HWND focus)
{
    if (auto* edit = dynamic_cast<CUIEdit*>(os::CWnd::FromHandlePermanent(focus)))
        edit->SelectAllText();
}

// The order of this list defines the indexes that FocusedDrawnStop returns and FocusDrawnStop
// takes: with both buttons shown, OK is 0 and Cancel is 1. A hidden bar has no stops.
std::vector<CUIDialogShadow::Button*> CUIDialogShadow::BarStops()
{
    std::vector<Button*> stops;
    if (!buttonBarShown_)
        return stops;
    for (Button* button : {&ok_, &cancel_})
        if (button->shown)
            stops.push_back(button);
    return stops;
}

int CUIDialogShadow::DrawnStopCount()
{
    return int(BarStops().size());
}

int CUIDialogShadow::FocusedDrawnStop()
{
    const std::vector<Button*> buttons = BarStops();
    const auto focused = std::find(buttons.begin(), buttons.end(), focusedButton_);
    // -1 stands for no focused button, and also for one that is not among the shown ones.
    return focused == buttons.end() ? -1 : int(focused - buttons.begin());
}

void CUIDialogShadow::FocusDrawnStop(int index)
{
    // The index must lie between 0 and DrawnStopCount() - 1, since the vector access does not
    // check it.
    FocusBarButton(BarStops()[std::size_t(index)]);
}

void CUIDialogShadow::FocusBarButton(Button* button)
{
    // Moving from one button to the other leaves the window's focus where it is, so no kill-focus
    // message would remove the old button's frame.
    if (focusedButton_ && focusedButton_ != button)
        RepaintIfChanged(focusedButton_->behaviour.OnKillFocus(), focusedButton_->rect);
    // Set before the focus moves, because OnSetFocus acts on the button it finds here. When the
    // window already has the focus that message does not come, and the behaviour is told directly.
    focusedButton_ = button;
    if (os::GetFocus() == m_hWnd)
        RepaintIfChanged(button->behaviour.OnSetFocus(), button->rect);
    else
        os::SetFocus(m_hWnd);
}

bool CUIDialogShadow::HasButtonFocus(const Button& button) const
{
    // focusedButton_ stays set while an outside window borrows the focus, so the real focus is
    // checked as well.
    return focusedButton_ == &button && m_hWnd && os::GetFocus() == m_hWnd;
}

void CUIDialogShadow::PressBarButton(const Button& button)
{
    if (&button == &cancel_)
        OnCancel();
    else
        OnOK();
}

// Escape and Enter reach the dialog's own handler only from a focused bar
// button, or from a control that keeps every key and passes its keys up (a
// grid): there they end the dialog as they do from any other control.
void CUIDialogShadow::OnKeyDown(int vk, os::KeyFlags)
{
    if (focusedButton_) {
        const os::CButtonBehavior::Outcome outcome = focusedButton_->behaviour.OnKeyDown(vk);
        RepaintIfChanged(outcome, focusedButton_->rect);
        // Pressing comes after the repaint because it may end the dialog.
        if (outcome.clicked)
            PressBarButton(*focusedButton_);
        return;
    }
    if (vk == os::VK_ESCAPE || vk == os::VK_RETURN) {
        // Standard dialog handling of Enter and Escape sends this same command, so both ways
        // arrive at one handler.
        SendMessage(os::WM_COMMAND, os::WPARAM(vk == os::VK_RETURN ? os::IDOK : os::IDCANCEL), 0);
        return;
    }
    DefaultHandling();
}

void CUIDialogShadow::OnKeyUp(int vk, os::KeyFlags)
{
    if (!focusedButton_) {
        DefaultHandling();
        return;
    }
    // Both key handlers look for a click, since it is the behaviour that decides whether the press
    // or the release completes it.
    const os::CButtonBehavior::Outcome outcome = focusedButton_->behaviour.OnKeyUp(vk);
    RepaintIfChanged(outcome, focusedButton_->rect);
    if (outcome.clicked)
        PressBarButton(*focusedButton_);
}

void CUIDialogShadow::OnSetFocus(os::HWND)
{
    if (focusedButton_)
        RepaintIfChanged(focusedButton_->behaviour.OnSetFocus(), focusedButton_->rect);
    DefaultHandling();
}

// A control of the dialog taking the focus ends the button's turn; a window
// outside (a question) only borrows it, and the button has it again after.
void CUIDialogShadow::OnKillFocus(os::HWND gaining)
{
    if (focusedButton_) {
        RepaintIfChanged(focusedButton_->behaviour.OnKillFocus(), focusedButton_->rect);
        // A null handle is not inside the dialog, so the button also keeps its turn when no window
        // is named as gaining the focus.
        if (IsInside(m_hWnd, gaining))
            focusedButton_ = nullptr;
    }
    DefaultHandling();
}

// With a drawn button focused, Enter is the button's (it presses it, as
// Space does); Escape still cancels the dialog.
os::LRESULT CUIDialogShadow::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_GETDLGCODE && focusedButton_ && os::GetFocus() == m_hWnd)
        return os::CButtonBehavior::DialogCode(wParam);
    return TypedWnd::OnOtherMessage(message, wParam, lParam);
}

void CUIDialogShadow::MeasureButton(Button& button)
{
    UIToolkit().MeasureText(m_hWnd, button.caption, bodyFace_, bodySize_, &button.captionSize, true, false);
}

void CUIDialogShadow::LayoutFrame()
{
    const int w = width_;
    // Adds the frame to height_ in place. A second call would add it again, so the layout may run
    // only once for each content height a dialog sets.
    const int h = height_ += kFrameExtra;
    // Centred on the main window, or on the screen's work area without one
    // (the start page, the tests' own windows).
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    os::RECT around{0, 0, 0, 0};
    // An empty rectangle, and a dialog that is itself the main window, also fall back to the work
    // area.
    if (!resources.GetMainWindowRect(&around) || around.Width() <= 0 || around.Height() <= 0
        || UIToolkit().GetMainHwnd() == m_hWnd) {
        resources.GetWorkArea(&workArea_.cx, &workArea_.cy);
        around = {0, 0, workArea_.cx, workArea_.cy};
    }
    // For a main window at 100 that is 1000 wide and a dialog 400 wide, x is 100 + (1000 - 400) /
    // 2 = 400.
    const int x = around.left + (around.Width() - w) / 2;
    const int y = around.top + (around.Height() - h) / 2;
    MeasureButton(ok_);
    if (buttonMode_ == kBothButtons)
        MeasureButton(cancel_);
    // Half the bar height left over by the caption and its padding, which centres the buttons
    // vertically. The caption of OK sets the height for both buttons.
    const int inset = (kButtonBarHeight - ok_.captionSize.cy - buttonPadding_.top - buttonPadding_.bottom) / 2;
    const int horizontalPadding = buttonPadding_.left + buttonPadding_.right;
    // Buttons are placed from the right edge inwards. In a dialog 300 wide Cancel ends at 290; if
    // it is 60 wide it starts at 230, and OK ends at 220. Without Cancel, OK itself ends at 290.
    int right = w - kButtonGap;
    if (buttonMode_ == kBothButtons) {
        cancel_.rect = {right - cancel_.captionSize.cx - horizontalPadding, h - kButtonBarHeight + inset, right, h - inset};
        cancel_.shown = 1;
        right = cancel_.rect.left - kButtonGap;
    }
    if (buttonMode_ == kBothButtons || buttonMode_ == kOkOnly) {
        ok_.rect = {right - ok_.captionSize.cx - horizontalPadding, h - kButtonBarHeight + inset, right, h - inset};
        ok_.shown = 1;
    }
    MoveWindow({x, y, x + w, y + h});
}

os::RECT CUIDialogShadow::GetContentRect() const
{
    // Right only after LayoutFrame has run, since height_ does not include the frame before that.
    return {0, kCaptionHeight, width_, height_ - kButtonBarHeight};
}

void CUIDialogShadow::SetBodyFont(os::COLORREF colour, const std::wstring& face, int size)
{
    const std::wstring used = face.empty() ? UIToolkit().GetResourceManager().DefaultFace() : face;
    os::SIZE measured;
    UIToolkit().MeasureText(m_hWnd, L"我", used, size, &measured, true, false);
    // Line height, brush and font are replaced as one object, so they cannot come from different
    // settings.
    bodyFont_.reset(new BodyFont{measured.cy, gfx::SolidBrush(gfx::Color::FromColorRef(colour)),
                                 gfx::Font(used, float(size))});
}

void CUIDialogShadow::ResetBodyFont()
{
    SetBodyFont(os::RGB(57, 57, 57), L"", 12);
}

void CUIDialogShadow::OnPaint()
{
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, width_, height_, backColour_, [this](gfx::Graphics* g) { Draw(g); });
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIDialogShadow::DrawButtonBar(gfx::Graphics* g, bool force)
{
    // With force the strip is filled even while the buttons are hidden; Draw passes false.
    if (force || buttonBarShown_)
        g->FillRectangle(buttonBarBrush_, 0, float(height_ - kButtonBarHeight), float(width_), float(kButtonBarHeight));
}

void CUIDialogShadow::DescribeItems(os::ItemSink& sink) const
{
    sink.Text(title_);
    // The close box carries the same id as Cancel because a click on either ends in OnCancel.
    sink.Item({.text = L"×", .rect = closeBox_, .id = os::IDCANCEL, .selected = close_.IsHovered()});
    if (!buttonBarShown_)
        return;
    if (ok_.shown)
        sink.Item({.text = ok_.caption,
                   .rect = ok_.rect,
                   .id = os::IDOK,
                   .selected = ok_.behaviour.IsHovered(),
                   .focused = HasButtonFocus(ok_)});
    if (cancel_.shown)
        sink.Item({.text = cancel_.caption,
                   .rect = cancel_.rect,
                   .id = os::IDCANCEL,
                   .selected = cancel_.behaviour.IsHovered(),
                   .focused = HasButtonFocus(cancel_)});
}

void CUIDialogShadow::Draw(gfx::Graphics* g)
{
    const gfx::Font font(bodyFace_, float(bodySize_));
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    g->FillRectangle(captionBrush_, 0, 0, float(width_), float(kCaptionHeight));
    g->DrawString(title_, font, {float(kTitleLeft), float(titleTop_), float(titleSize_.cx), float(titleSize_.cy)}, format,
                  bodyTextBrush_);
    // Drawn before the close box and the button bar, which therefore cover content that reaches
    // into their areas.
    DrawContent(g);

    if (close_.IsHovered())
        g->FillRectangle(closeHoverBrush_, ToRectF(closeBox_));
    const gfx::Pen& cross = close_.IsHovered() ? crossHoverPen_ : crossPen_;
    const os::RECT& c = closeBox_;
    // Smoothing is meant for the diagonal strokes of the cross and is switched off again before
    // the rectangles below.
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    g->DrawLine(cross, float(c.left + kCrossInset), float(c.top + kCrossInset), float(c.right - kCrossInset),
                float(c.bottom - kCrossInset));
    g->DrawLine(cross, float(c.right - kCrossInset), float(c.top + kCrossInset), float(c.left + kCrossInset),
                float(c.bottom - kCrossInset));
    g->SetSmoothingMode(gfx::SmoothingMode::None);

    DrawButtonBar(g, false);
    if (!buttonBarShown_)
        return;
    auto drawButton = [&](const Button& button, const gfx::SolidBrush& normal) {
        if (!button.shown)
            return;
        g->FillRectangle(button.behaviour.IsHovered() ? hoverButtonBrush_ : normal, ToRectF(button.rect));
        g->DrawString(button.caption, font,
                      {float(button.rect.left + buttonPadding_.left), float(button.rect.top + buttonPadding_.top),
                       float(button.captionSize.cx), float(button.captionSize.cy)},
                      format, buttonTextBrush_);
        // Outside the box: the accent frame would vanish on 确定's own blue.
        if (button.behaviour.ShowsFocus())
            focusring::Draw(*g, Inflated(button.rect, kFocusMargin));
    };
    drawButton(cancel_, buttonBrush_);
    // OK has its own brush only beside Cancel; alone it looks like a plain button.
    drawButton(ok_, cancel_.shown ? okBrush_ : buttonBrush_);
}

void CUIDialogShadow::RepaintIfChanged(os::CButtonBehavior::Outcome outcome, const os::RECT& rect)
{
    if (!outcome.changed)
        return;
    // The focus frame lies outside the button, so the area is widened to keep remnants of it from
    // staying on screen. A button from 230 to 290 repaints 227 to 293.
    const os::RECT withFocusFrame = Inflated(rect, kFocusMargin);
    InvalidateRect(&withFocusFrame, false);
}

void CUIDialogShadow::OnMouseMove(os::MouseFlags, os::POINT point)
{
    if (!trackingArmed_) {
        // Requests one leave message; OnMouseLeaveMessage clears the flag, so the next entry
        // requests another.
        os::TRACKMOUSEEVENT track{os::TME_HOVER | os::TME_LEAVE, m_hWnd, kHoverTimeMs};
        trackingArmed_ = os::TrackMouseEvent(&track);
    }
    RepaintIfChanged(close_.OnMouseMove(m_hWnd, point, closeBox_), closeBox_);
    for (Button* button : {&ok_, &cancel_})
        if (button->shown && buttonBarShown_)
            RepaintIfChanged(button->behaviour.OnMouseMove(m_hWnd, point, button->rect), button->rect);
    // Moves over the caption and the button bar end here; those over the content go on to the
    // default handling.
    if (point.y > kCaptionHeight && point.y <= height_ - kButtonBarHeight)
        DefaultHandling();
}

void CUIDialogShadow::OnMouseLeaveMessage()
{
    trackingArmed_ = 0;
    RepaintIfChanged(close_.OnMouseLeave(), closeBox_);
    for (Button* button : {&ok_, &cancel_})
        RepaintIfChanged(button->behaviour.OnMouseLeave(), button->rect);
    OnMouseLeaveHook();
    DefaultHandling();
}

void CUIDialogShadow::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    DefaultHandling();
    OnLButtonDownHook(point.x, point.y);
}

void CUIDialogShadow::OnLButtonDownHook(int x, int y)
{
    const os::POINT point{x, y};
    // The caption is drawn in the client area, so Windows does not know it as one. Posting a
    // non-client press on HTCAPTION starts the system's own window move; that message takes screen
    // coordinates, hence the conversion.
    if (y < kCaptionHeight && !closeBox_.Contains(point)) {
        os::POINT screen = point;
        ClientToScreen(&screen);
        PostMessage(os::WM_NCLBUTTONDOWN, os::WPARAM(os::HTCAPTION), os::LParamFromPoint(screen));
        return;
    }
    RepaintIfChanged(close_.OnLButtonDown(m_hWnd, point, closeBox_), closeBox_);
    for (Button* button : {&ok_, &cancel_})
        if (button->shown && buttonBarShown_)
            RepaintIfChanged(button->behaviour.OnLButtonDown(m_hWnd, point, button->rect), button->rect);
}

void CUIDialogShadow::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    // The click may end the dialog and destroy its window, so the handle is kept in a local and
    // default handling runs only if that same window still exists. The check reads m_hWnd, so the
    // dialog object must outlive the click.
    const os::HWND self = m_hWnd;
    OnLButtonUpHook(point.x, point.y);
    if (os::IsWindow(self) && m_hWnd == self)
        DefaultHandling();
}

void CUIDialogShadow::OnLButtonUpHook(int x, int y)
{
    const os::POINT point{x, y};
    // The release goes to the close box and the shown buttons before any action is taken, so a
    // press begun on one of them is finished even if another action ends the dialog. Closing and
    // cancelling go before confirming.
    const bool closed = close_.OnLButtonUp(m_hWnd, point, closeBox_).clicked;
    const bool cancelled = cancel_.shown && cancel_.behaviour.OnLButtonUp(m_hWnd, point, cancel_.rect).clicked;
    const bool confirmed = ok_.shown && ok_.behaviour.OnLButtonUp(m_hWnd, point, ok_.rect).clicked;
    Invalidate(false);
    if (closed || cancelled)
        OnCancel();
    else if (confirmed)
        OnOK();
}

void CUIDialogShadow::OnCaptureChanged(os::HWND gaining)
{
    // The capture can be lost while a button is held down, and the release may then never arrive
    // here, so all three behaviours are told.
    close_.OnCaptureChanged(m_hWnd, gaining);
    ok_.behaviour.OnCaptureChanged(m_hWnd, gaining);
    cancel_.behaviour.OnCaptureChanged(m_hWnd, gaining);
    DefaultHandling();
}

void CUIDialogShadow::OnDestroy()
{
    CUIToolkit& app = UIToolkit();
    app.attachedWindows.erase(ownHwnd_);
    // Done on destruction so that it happens whichever button or key ended the dialog. A pane may
    // have been closed in the meantime, hence the window check.
    for (os::HWND pane : disabledFloatingPanes_)
        if (os::IsWindow(pane))
            os::EnableWindow(pane, true);
    disabledFloatingPanes_.clear();
    DefaultHandling();
}

os::LRESULT CUIDialogShadow::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::AttachWindow: return OnAttachWindow(reinterpret_cast<os::HWND>(lParam));
    case ToolkitMsg::ShadowOwnerMoved: return OnOwnerMoved();
    case ToolkitMsg::EditChanged:
        // A notice with wParam 1 confirms the dialog as the OK button does; other values are
        // answered with 1 and have no effect here.
        if (wParam == 1)
            OnOK();
        return 1;
    case kFocusFirstField:
        FocusFirstField();
        return 0;
    default: return DefaultHandling();
    }
}

os::LRESULT CUIDialogShadow::OnAttachWindow(os::HWND popup)
{
    CUIToolkit& app = UIToolkit();
    hasAttachedWindows_ = 1;
    app.attachedWindows[ownHwnd_].push_back(popup);
    // From here on this dialog reports its moves to the popup, so the popup is taken off the
    // resource manager's followers.
    app.GetResourceManager().RemoveFollower(popup);
    os::RECT own = GetWindowRect();
    // Each attached popup, the new one included, receives the dialog's current corner, left in
    // wParam and top in lParam. OnOwnerMoved later sends the new corner in the same form.
    for (os::HWND attached : app.attachedWindows[ownHwnd_])
        os::SendMessage(attached, ToolkitMsg::OwnerDragBegins, os::WPARAM(own.left), os::LPARAM(own.top));
    return 1;
}

os::LRESULT CUIDialogShadow::OnOwnerMoved()
{
    CUIToolkit& app = UIToolkit();
    // Looked up with find, because operator[] would create an empty list for a dialog without
    // popups.
    auto entry = app.attachedWindows.find(ownHwnd_);
    if (!hasAttachedWindows_ || entry == app.attachedWindows.end())
        return 1;
    os::RECT own = GetWindowRect();
    // Windows parks a minimised window far out at negative coordinates, and the popups must not
    // follow it there. A dialog partly past the left edge, from -50 to 250, still passes.
    if (own.left < 0 && own.right < 0)
        return 1;
    // Posted and not sent, so moving the dialog does not wait for each popup to handle the
    // message.
    for (os::HWND attached : entry->second)
        os::PostMessage(attached, ToolkitMsg::OwnerMoved, os::WPARAM(own.left), os::LPARAM(own.top));
    return 1;
}
