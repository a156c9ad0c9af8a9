/*
 * Shows the faces in a popup, follows the row under the pointer and reports a choice or a
 * dismissal to the owner. Show sizes and places the window and gives it the focus, whose loss
 * later dismisses it. Moves set hot_, a press turns that row into the chosen entry, and
 * NotifyOwner sends the result. The owner may destroy the popup while handling that message, so no
 * member may be touched after it.
 */
#include "uikit/controls/CUIFontTextDrop.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIDrop.h"

#include <algorithm>

namespace {

constexpr os::COLORREF kListBack = os::RGB(231, 232, 236);
constexpr gfx::Color kNameColour = gfx::Color::FromRgb(57, 57, 57);
constexpr int kRowTextTop = 5;

}

CUIFontTextDrop::CUIFontTextDrop() = default;

CUIFontTextDrop::~CUIFontTextDrop() = default;

void CUIFontTextDrop::Show(os::CWnd* owner, int stripWidth, int stripHeight, int x, int y)
{
    owner_ = owner;
    // Created hidden, so that it appears only once it has its size and its place on the screen.
    Create(owner, os::SW_HIDE);
    os::POINT at{x, y};
    if (owner)
        owner->ClientToScreen(&at);
    contentHeight_ = stripHeight + padding_.top + padding_.bottom;
    // contentHeight_ keeps the full height while the window may be cut to the limit; the wheel
    // scrolls only when the two differ.
    const int height = std::min(contentHeight_, CUIDrop::HeightLimit(os::GetSystemMetrics(os::SM_CYSCREEN)));
    const int width = stripWidth + kExtraWidth + padding_.left + padding_.right;
    stripSize_ = {stripWidth, stripHeight};
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    // Until the catalogue is ready both strips stay null, and Draw writes the names itself.
    if (resources.IsCatalogReady()) {
        normalStrip_ = resources.GetPng(CUIResourceManager::kNormalStripId);
        selectedStrip_ = resources.GetPng(CUIResourceManager::kSelectedStripId);
    }
    highlight_ = CreateSolidBrush(os::RGB(57, 57, 57));
    os::RECT rect{at.x, at.y, at.x + width, at.y + height};
    FitRectToScreen(&rect);
    SetFocus();
    MoveTo(rect, false);
    ShowPopup(os::SW_SHOW);
}

void CUIFontTextDrop::OnSize(int width, int height)
{
    CUIWndShadow::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
}

void CUIFontTextDrop::OnPaint()
{
    SetScrollRange(clientWidth_, clientHeight_);
    os::PAINTSTRUCT ps;
    if (cairo_t* hdc = os::BeginPaint(m_hWnd, &ps)) {
        gfx::DC dc(hdc);
        PaintBuffered(dc, clientWidth_, clientHeight_, kListBack);
    }
    os::EndPaint(m_hWnd, &ps);
}

void CUIFontTextDrop::Draw(gfx::Graphics* g)
{
    const float x = float(padding_.left + kStripLeft);
    // The whole strip is drawn shifted up by the scroll offset, and rows are placed relative to
    // its top.
    const float y0 = float(padding_.top) - vPos_;
    if (normalStrip_) {
        g->DrawImage(*normalStrip_, x, y0);
    } else if (entries_) {
        // Without strips (the catalogue is still being built) the names are
        // written in the default face.
        gfx::SolidBrush brush(kNameColour);
        const gfx::Font font(UIToolkit().GetResourceManager().DefaultFace(), float(CUIResourceManager::kNameSize));
        for (const Entry& entry : *entries_)
            g->DrawString(entry.displayName, font, {x, y0 + float(entry.row.top + kRowTextTop), 0, 0},
                          gfx::StringFormat::GenericTypographic(), brush);
    }
    if (!entries_ || hot_ < 0 || hot_ >= int(entries_->size()))
        return;
    // The hot row is cut from the second strip at the same height, so both strips must share one
    // row layout. With row.top 40, vPos_ 30 and padding 5, y0 is -25: the row appears at 15 and is
    // copied from 40. The bar is painted first because it reaches 5 pixels under the strip.
    const os::RECT& row = (*entries_)[std::size_t(hot_)].row;
    if (highlight_)
        g->FillRectangle(*highlight_, float(padding_.left), y0 + float(row.top), float(kHotBarWidth), float(row.Height()));
    if (selectedStrip_)
        g->DrawImage(*selectedStrip_, gfx::RectF{x, y0 + float(row.top), float(stripSize_.cx), float(row.Height())},
                     gfx::RectF{0, float(row.top), float(stripSize_.cx), float(row.Height())});
}

void CUIFontTextDrop::OnMouseMove(os::MouseFlags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    if (!entries_)
        return;
    // The reverse of the offset in Draw, giving a position within the strip. Only y counts, so the
    // whole width of a row is live.
    const int y = point.y - padding_.top + int(vPos_);
    // Both edges count as inside. Where two rows share an edge, the row already hot keeps it, as
    // it is tested first; otherwise the upper entry in the list wins.
    auto contains = [y](const Entry& entry) { return y >= entry.row.top && y <= entry.row.bottom; };
    if (hot_ >= 0 && hot_ < int(entries_->size()) && contains((*entries_)[std::size_t(hot_)]))
        return;
    const int before = hot_;
    hot_ = -1;
    for (int i = 0; i < int(entries_->size()); ++i) {
        if (contains((*entries_)[std::size_t(i)])) {
            hot_ = i;
            break;
        }
    }
    if (hot_ != before)
        Invalidate(false);
}

void CUIFontTextDrop::OnLButtonDown(os::MouseFlags, os::POINT)
{
    chosen_ = nullptr;
    if (!entries_ || hot_ < 0 || hot_ >= int(entries_->size())) {
        DefaultHandling();
        return;
    }
    // Set before the report, because the owner calls GetChosenFont while handling it.
    chosen_ = &(*entries_)[std::size_t(hot_)];
    NotifyOwner(1);
}

void CUIFontTextDrop::OnMouseLeave()
{
    if (closeOnLeave_)
        NotifyOwner(0);
}

void CUIFontTextDrop::OnKillFocus(os::HWND)
{
    // Default handling has to come first, since this object may be gone once NotifyOwner returns.
    DefaultHandling();
    if (closeOnFocusLoss_)
        NotifyOwner(0);
}

void CUIFontTextDrop::NotifyOwner(os::WPARAM chosen)
{
    // The owner destroys the list in answer: one report only.
    if (!closeOnFocusLoss_ && chosen == 0)
        return;
    // Cleared before sending: the owner takes the focus back while handling a choice, and the
    // resulting OnKillFocus must not report a dismissal on top of it.
    closeOnFocusLoss_ = false;
    closeOnLeave_ = false;
    if (owner_)
        owner_->SendMessage(ToolkitMsg::PopupDone, chosen, reinterpret_cast<os::LPARAM>(this));
}
