/*
 * Shows the four sides of a border as the edges of a box diagram and lets each be edited through a
 * modal pop-up. CTabLoad copies the handle's border into edited_, and labels, pens and pop-ups
 * work from that copy. A changed pop-up result goes through SetSide back into the copy, and the
 * handle hears of it only in CTabCommit. CTabIsModified also writes to the copy: it restores the
 * default-border flags when no side is left, so a commit made after it carries those flags.
 */
#include "editors/style/CNTabStyleBorder.h"

#include "editors/style/CStyleHandle.h"
#include "editors/style/CUBorderPanle.h"
#include "model/CStyleTable.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

const wchar_t kNone[] = L"None";
constexpr os::COLORREF kUnsetEdge = os::RGB(57, 57, 57);

// Each call makes a new pen, so a dash style set later on one edge's pen cannot change another
// edge.
std::unique_ptr<gfx::Pen> UnsetPen()
{
    auto pen = CUIBaseWnd::CreatePen(kUnsetEdge, 1.0f);
    pen->SetDashStyle(gfx::DashStyle::DashDot);
    return pen;
}

// Converts only the top-left corner and carries the size over. With the client origin at (300,
// 400), {10, 20, 110, 70} becomes {310, 420, 410, 470}.
os::RECT ToScreen(const os::CWnd& wnd, const os::RECT& rect)
{
    os::POINT corner{rect.left, rect.top};
    wnd.ClientToScreen(&corner);
    return {corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
}

}

// The order matters: the edges take their end points from the box, and CTabLoad goes through the
// side items, so it comes last.
void CNTabStyleBorder::CTabBuild()
{
    const os::RECT client = GetClientRect();
    // A client area of 400 by 300 gives the box {60, 50, 340, 240}; the raise moves only the top
    // edge.
    SetBoxRect({kInset, kInset - kBoxRaise, client.Width() - kInset, client.Height() - kInset});
    CreateSideItems();
    CreateSetAllButton();
    CTabLoad();
}

void CNTabStyleBorder::CreateSideItems()
{
    const os::RECT& b = BoxRect();
    struct Edge {
        int side;
        os::POINT start;
        os::POINT end;
    };
    const Edge edges[] = {
        {CStyleSideItem::kLeft, {b.left, b.top}, {b.left, b.bottom}},
        {CStyleSideItem::kTop, {b.left, b.top}, {b.right, b.top}},
        {CStyleSideItem::kRight, {b.right, b.top}, {b.right, b.bottom}},
        {CStyleSideItem::kBottom, {b.left, b.bottom}, {b.right, b.bottom}},
    };
    for (const Edge& edge : edges) {
        CStyleSideItem& item = AddSideItem(edge.side);
        item.start = edge.start;
        item.end = edge.end;
        // A placeholder until the side's own colour and style are known.
        item.pen = UnsetPen();
    }
}

void CNTabStyleBorder::CTabLoad()
{
    // loaded_ is borrowed from the handle and never freed here, so the record must stay alive
    // until the next load.
    loaded_ = handle_ ? handle_->GetStyleRecord() : nullptr;
    // Starting from a fresh border keeps sides of an earlier record from showing when there is no
    // handle or no record.
    edited_ = CBorderStyle();
    if (loaded_)
        CopyBorderStyle(&edited_, &loaded_->border);
    for (auto& item : sideItems_)
        PlaceSideItem(*item);
    if (m_hWnd)
        Invalidate(false);
}

bool CNTabStyleBorder::CTabIsModified()
{
    // IsAllUnset reports the result of this last check; SetSide does not refresh it.
    allUnset_ = IsBorderUnset(&edited_) ? 1 : 0;
    // With no side left the box goes back to the canvas's default border.
    if (allUnset_) {
        edited_.allSides = 0;
        edited_.defaultBorder = 1;
    }
    return IsSameBorder(&edited_, loaded_ ? &loaded_->border : nullptr);
}

void CNTabStyleBorder::CTabCommit()
{
    if (handle_)
        handle_->SetBorder(&edited_);
}

// An unknown code falls through to the bottom side, so SetSide must deal with code 0, meaning all
// sides, before it calls this.
CBorderSide& CNTabStyleBorder::SideOf(int code)
{
    switch (code) {
    case CStyleSideItem::kLeft:
        return edited_.left;
    case CStyleSideItem::kTop:
        return edited_.top;
    case CStyleSideItem::kRight:
        return edited_.right;
    default:
        return edited_.bottom;
    }
}

std::wstring CNTabStyleBorder::FormatBorderSide(const CBorderSide& side)
{
    if (side.IsNone())
        return kNone;
    std::wstring text = side.width.ToCssText() + L" ";
    // A negative style means none was chosen; the text then goes straight from the width to the
    // colour.
    if (side.style >= 0)
        text += BorderStyleName(side.style) + L" ";
    return text + FormatCssColor(side.color);
}

void CNTabStyleBorder::CTabUpdateSideItem(CStyleSideItem& item)
{
    const CBorderSide& side = SideOf(item.side);
    item.label = FormatBorderSide(side);
    item.hasValue = side.IsNone() ? 0 : 1;
    // A side without a border stops here, so no pen is made from its colour and width.
    if (side.IsNone()) {
        item.pen = UnsetPen();
        return;
    }
    item.pen = CreatePenRGBA(side.color, side.width.pixel);
    // If no pen could be made, the edge falls back to the unset look instead of vanishing from the
    // diagram. The style code is cast straight to gfx::DashStyle, so the two numberings must stay
    // in step.
    if (!item.pen)
        item.pen = UnsetPen();
    else
        item.pen->SetDashStyle(side.style < 0 ? gfx::DashStyle::DashDot : gfx::DashStyle(side.style));
}

void CNTabStyleBorder::SetSide(const CBorderSide& side, int code)
{
    // A side the user sets makes the border the box's own; the handle
    // stores nothing for a border still marked as the default one.
    edited_.defaultBorder = 0;
    // Cleared for a single side even if its new value happens to match the other three.
    edited_.allSides = 0;
    if (code == 0) {
        edited_.allSides = 1;
        edited_.left = edited_.top = edited_.right = edited_.bottom = side;
        for (auto& item : sideItems_)
            PlaceSideItem(*item);
    } else {
        SideOf(code) = side;
        for (auto& item : sideItems_) {
            if (item->side == code)
                PlaceSideItem(*item);
        }
    }
    Invalidate(false);
}

// Leaves result untouched when the pop-up is cancelled or confirmed without a change. The callers
// then skip SetSide, so merely opening the pop-up does not clear the default-border flag.
bool CNTabStyleBorder::RunPanel(const os::RECT& anchor, const CBorderSide& start, CBorderSide& result)
{
    CUBorderPanle panel;
    panel.SetAnchorRect(anchor, nullptr);
    panel.Side() = start;
    if (panel.DoModal() != os::IDOK || panel.Side().Equals(start))
        return false;
    result = panel.Side();
    return true;
}

void CNTabStyleBorder::CTabSetAllSame()
{
    // The anchor comes from the button's window, so there is nothing to place the pop-up by until
    // that window exists.
    if (!setAllButton_ || !setAllButton_->m_hWnd)
        return;
    const os::RECT button = setAllButton_->GetWindowRect();
    // The button's rectangle is already in screen coordinates. The top is measured from the
    // button's bottom but the bottom from its top: a button from 100 to 130 gives an anchor from
    // 130 to 280.
    const os::RECT anchor{button.left, button.bottom, button.left + CUBorderPanle::kWidth, button.top + kAllPanelReach};
    // The top side can speak for all four because SetSide stores one value in each when it sets
    // allSides. Without the flag the pop-up starts blank.
    const CBorderSide start = edited_.allSides ? edited_.top : CBorderSide();
    CBorderSide side;
    if (RunPanel(anchor, start, side))
        SetSide(side, 0);
}

void CNTabStyleBorder::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    HitTestSideLabel(point);
    CNTabStyleBase::OnMouseMove(flags, point);
}

void CNTabStyleBorder::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    // A negative hoverIndex_ means no label is under the mouse.
    if (hoverIndex_ >= 0 && hoverIndex_ < int(sideItems_.size())) {
        const CStyleSideItem& item = *sideItems_[std::size_t(hoverIndex_)];
        const os::RECT& label = item.labelRect;
        const os::RECT anchor{label.left, label.bottom, label.left + CUBorderPanle::kWidth,
                              label.bottom + kSidePanelHeight};
        CBorderSide side;
        if (RunPanel(ToScreen(*this, anchor), SideOf(item.side), side))
            SetSide(side, item.side);
    }
    CNTabStyleBase::OnLButtonUp(flags, point);
}

void CNTabStyleBorder::Draw(gfx::Graphics* g)
{
    // Edges are drawn in a first pass and labels in a second, so no edge can cross a label.
    for (std::size_t i = 0; i < sideItems_.size(); ++i) {
        const CStyleSideItem& item = *sideItems_[i];
        if (item.pen)
            g->DrawLine(*item.pen, float(item.start.x), float(item.start.y), float(item.end.x), float(item.end.y));
    }
    for (std::size_t i = 0; i < sideItems_.size(); ++i)
        DrawSideLabel(g, *sideItems_[i], int(i));
}
