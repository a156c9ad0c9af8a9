/*
 * Gives style tabs their common frame: creation order, drawing resources, and side labels placed
 * around a box and lit under the mouse. Create makes the window, then the resources, then lets the
 * derived tab build its controls through CTabBuild. Labels are added with AddSideItem and laid out
 * by PlaceSideItem, which depends on boxRect_. HitTestSideLabel and OnMouseLeave maintain
 * hoverIndex_, and DrawSideLabel reads it to choose the text colour, so the index passed for
 * drawing must be the item's position in sideItems_.
 */
#include "editors/style/CNTabStyleBase.h"

#include "canvas/CCanvasServices.h"
#include "platform/gfx/StringFormat.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <algorithm>

namespace {

const wchar_t kClassName[] = L"CNTabStyleBase";
const wchar_t kSetAllSameText[] = L"设置全部相同";
constexpr int kSetAllSameTextSize = 12;
constexpr int kLabelMargin = 10;
constexpr os::COLORREF kHoverText = os::RGB(238, 83, 21);

// The right and bottom edges are outside: a rectangle from 10 to 20 holds 19 but not 20, so
// touching rectangles never both match.
bool Holds(const os::RECT& rect, os::POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}

CNTabStyleBase::CNTabStyleBase() = default;

// Defined here because the header only forward-declares CUIImageTextButton, and deleting it
// through the unique_ptr needs the full type. The button's window is destroyed while the button
// object still exists.
CNTabStyleBase::~CNTabStyleBase()
{
    FreeResources();
    sideItems_.clear();
    if (setAllButton_ && setAllButton_->m_hWnd)
        setAllButton_->DestroyWindow();
}

bool CNTabStyleBase::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, kClassName);
    view_ = CanvasServices().GetCurrentView();
    // The label brush takes backColour_ and the font takes textFont_ as they are now, so both
    // should be set before Create.
    CreateResources();
    CTabBuild();
    return created;
}

void CNTabStyleBase::CreateResources()
{
    labelBackBrush_ = std::make_unique<gfx::SolidBrush>(gfx::Color::FromColorRef(backColour_, kLabelBackAlpha));
    hoverTextBrush_ = CreateSolidBrush(kHoverText);
    labelFont_ = std::make_unique<gfx::Font>(textFont_.face.empty() ? DefaultFace() : textFont_.face,
                                             float(kLabelSize));
}

void CNTabStyleBase::FreeResources()
{
    // Resetting an empty pointer does nothing, so this may run repeatedly. DrawSideLabel tolerates
    // the missing objects: without a font it draws no text.
    labelFont_.reset();
    labelBackBrush_.reset();
    hoverTextBrush_.reset();
}

CStyleSideItem& CNTabStyleBase::AddSideItem(int side)
{
    auto item = std::make_unique<CStyleSideItem>();
    item->side = side;
    sideItems_.push_back(std::move(item));
    // The reference stays valid when the vector grows, because the items live on the heap and only
    // their pointers move.
    return *sideItems_.back();
}

void CNTabStyleBase::CreateSetAllButton()
{
    setAllButton_ = std::make_unique<CUIImageTextButton>();
    // Centres the button in the box as it is at this moment, so boxRect_ must be set first. A box
    // from 0 to 300 puts it at (300 - 100) / 2 = 100, up to 200.
    const int x = (boxRect_.left + boxRect_.right - kSetAllSameWidth) / 2;
    const int y = (boxRect_.top + boxRect_.bottom - kSetAllSameHeight) / 2;
    setAllButton_->SetText(kSetAllSameText, 0, L"", kTextColour, kSetAllSameTextSize);
    setAllButton_->Create(this, {x, y, x + kSetAllSameWidth, y + kSetAllSameHeight}, kSetAllSameId);
}

void CNTabStyleBase::PlaceSideItem(CStyleSideItem& item)
{
    // Comes before measuring, as it may change the label's text and with it the size.
    CTabUpdateSideItem(item);
    os::SIZE measured{};
    // Measured at the size the labels are drawn at.
    UIToolkit().MeasureText(m_hWnd, item.label, textFont_.face, kLabelSize, &measured, true, textFont_.style == 1);
    const int w = measured.cx + kLabelMargin;
    const int h = measured.cy + kLabelMargin;
    const int middleY = (boxRect_.top + boxRect_.bottom) / 2;
    const int middleX = (boxRect_.left + boxRect_.right) / 2;
    os::RECT& r = item.labelRect;
    switch (item.side) {
    case CStyleSideItem::kLeft: {
        // The label is centred on the box's left edge, then kept inside the control. With the edge
        // at 20 and a width of 50 it would start at -5 and is moved to 0.
        int left = boxRect_.left - w / 2;
        if (left < 0)
            left = 0;
        // Adding h to the halved top keeps the full height when h is odd: with middle 100 and h 25
        // it runs from 88 to 113.
        r = {left, middleY - h / 2, left + w, middleY - h / 2 + h};
        break;
    }
    case CStyleSideItem::kTop:
        r = {middleX - w / 2, boxRect_.top - h, middleX - w / 2 + w, boxRect_.top};
        break;
    case CStyleSideItem::kRight: {
        int left = boxRect_.right - w / 2;
        const int width = GetClientRect().Width();
        // In a control 300 wide, a label of 50 on an edge at 290 would run from 265 to 315, so it
        // is shifted to 250.
        if (left + w > width)
            left = width - w;
        r = {left, middleY - h / 2, left + w, middleY - h / 2 + h};
        break;
    }
    default:
        r = {middleX - w / 2, boxRect_.bottom, middleX - w / 2 + w, boxRect_.bottom + h};
        break;
    }
    // Runs last, so a derived tab can still move the finished rectangle.
    CTabAdjustLabelRect(item.side, r);
}

void CNTabStyleBase::HitTestSideLabel(os::POINT point)
{
    // Only the first four items react to the mouse, even if more were added.
    const int count = std::min<int>(4, int(sideItems_.size()));
    // While the pointer stays on the lit label nothing is repainted. The range test guards against
    // an index left over from a longer list.
    if (hoverIndex_ >= 0 && hoverIndex_ < count && Holds(sideItems_[std::size_t(hoverIndex_)]->labelRect, point))
        return;
    for (int i = 0; i < count; ++i) {
        const CStyleSideItem& item = *sideItems_[std::size_t(i)];
        if (item.enabled && Holds(item.labelRect, point)) {
            hoverIndex_ = i;
            SetCursorKind(kCursorHand, false);
            Invalidate(false);
            return;
        }
    }
    // Repaints only if a label was lit, so moving over empty space causes no drawing.
    if (hoverIndex_ != kNoHover)
        Invalidate(false);
    hoverIndex_ = kNoHover;
    SetCursorKind(kCursorArrow, false);
}

void CNTabStyleBase::DrawSideLabel(gfx::Graphics* g, const CStyleSideItem& item, int index) const
{
    const os::RECT& r = item.labelRect;
    const gfx::RectF rect{float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
    // These labels straddle the box's edge, and the back dims the line behind the text. Top and
    // bottom labels are placed outside the box.
    if ((item.side == CStyleSideItem::kLeft || item.side == CStyleSideItem::kRight) && labelBackBrush_)
        g->FillRectangle(*labelBackBrush_, rect);
    if (!labelFont_)
        return;
    const gfx::SolidBrush normal(gfx::Color::FromColorRef(kTextColour));
    const gfx::SolidBrush disabled(gfx::Color::FromColorRef(kDisabledText));
    const gfx::Brush* brush = &normal;
    // Disabled wins over hover, and textBrush_ replaces the default colour only when it exists.
    if (!item.enabled)
        brush = &disabled;
    else if (index == hoverIndex_ && hoverTextBrush_)
        brush = hoverTextBrush_.get();
    else if (textBrush_)
        brush = textBrush_.get();
    gfx::StringFormat format;
    format.SetAlignment(gfx::StringAlignment::Center);
    format.SetLineAlignment(gfx::StringAlignment::Center);
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    g->DrawString(item.label, *labelFont_, rect, format, *brush);
}

void CNTabStyleBase::OnMouseLeave()
{
    // The pointer left the tab: no label stays lit.
    if (hoverIndex_ == kNoHover)
        return;
    hoverIndex_ = kNoHover;
    Invalidate(false);
}

os::LRESULT CNTabStyleBase::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The sender is not examined, so a tab with other buttons must catch this message in its own
    // override first.
    if (message == ToolkitMsg::ButtonClicked) {
        CTabSetAllSame();
        return 1;
    }
    return CUControls::OnUserMessage(message, wParam, lParam);
}
