/*
 * Shows four side lengths as strips along a box, each scaled against the largest, and edits them
 * through a modal pop-up. CTabLoad copies the sides into edited_, which stays null when the target
 * has none; SetSide creates it on the first change. Labels, strips and pop-up start values are all
 * looked up through SideOf, so they must cope with that null. The source of the sides, the strip
 * geometry and the right to edit are virtual, so the margin tab can reuse the rest. The handle is
 * written to only in CTabCommit.
 */
#include "editors/style/CNTabStylePadding.h"

#include "editors/style/CStyleHandle.h"
#include "editors/style/CUElemeSizePanle.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/StyleCompare.h"
#include "model/helpers/StyleCopy.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <algorithm>

namespace {

const wchar_t kNone[] = L"None";
constexpr os::COLORREF kOutline = os::RGB(57, 57, 57);
constexpr os::COLORREF kStrip = os::RGB(237, 137, 144);

const wchar_t* SideName(int code)
{
    switch (code) {
    case CStyleSideItem::kLeft:
        return L"Left";
    case CStyleSideItem::kTop:
        return L"Top";
    case CStyleSideItem::kRight:
        return L"Right";
    default:
        return L"Bottom";
    }
}

os::RECT ToScreen(const os::CWnd& wnd, const os::RECT& rect)
{
    os::POINT corner{rect.left, rect.top};
    wnd.ClientToScreen(&corner);
    return {corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
}

}

CNTabStylePadding::CNTabStylePadding() = default;

CNTabStylePadding::~CNTabStylePadding() = default;

// Reads inset_, so a derived class must set it before calling this. The box comes before the side
// items, whose strips are cut from it, and the load comes last because it places those items.
void CNTabStylePadding::CTabBuild()
{
    const os::RECT client = GetClientRect();
    SetBoxRect({inset_, inset_ - kBoxRaise, client.Width() - inset_, client.Height() - inset_});
    outlinePen_ = CreatePen(kOutline, 1.0f);
    stripBrush_ = CreateSolidBrush(kStrip);
    CTabCreateSideItems();
    CreateSetAllButton();
    CTabLoad();
}

void CNTabStylePadding::CTabCreateSideItems()
{
    const os::RECT& b = BoxRect();
    const int t = kStripThickness;
    // These are the strips at full thickness; ScaleStrip shrinks them when drawing. The offsets of
    // 1 on the left and top keep the fill off the outline.
    AddSideItem(CStyleSideItem::kLeft).strip = {b.left + 1, b.top + 1, b.left + t, b.bottom};
    AddSideItem(CStyleSideItem::kTop).strip = {b.left + 1, b.top + 1, b.right, b.top + t};
    AddSideItem(CStyleSideItem::kRight).strip = {b.right - t, b.top + 1, b.right, b.bottom};
    AddSideItem(CStyleSideItem::kBottom).strip = {b.left + 1, b.bottom - t, b.right, b.bottom};
}

const CBoxSides* CNTabStylePadding::CTabGetSides()
{
    return handle_ ? handle_->GetPadding() : nullptr;
}

void CNTabStylePadding::CTabLoad()
{
    // Dropped first, so a target without sides leaves edited_ null, which is kept distinct from
    // four sides that are present but unset.
    edited_.reset();
    loaded_ = CTabGetSides();
    if (loaded_) {
        edited_ = std::make_unique<CBoxSides>();
        CopyBoxSides(edited_.get(), loaded_);
    }
    for (auto& item : sideItems_)
        PlaceSideItem(*item);
    // Has to follow the copy and precede the repaint, as the strips are scaled by this maximum.
    UpdateMaxSide();
    if (m_hWnd)
        Invalidate(false);
}

bool CNTabStylePadding::CTabIsModified()
{
    return IsSameBoxSides(loaded_, edited_.get());
}

// The pointer passed on is null when the target had no sides and none was set.
void CNTabStylePadding::CTabCommit()
{
    if (handle_)
        handle_->SetPadding(edited_.get());
}

// Null while there are no sides at all. The pointer leads into edited_, so it must not be kept
// across a CTabLoad, which replaces that object.
CUnitValue* CNTabStylePadding::SideOf(int code) const
{
    if (!edited_)
        return nullptr;
    switch (code) {
    case CStyleSideItem::kLeft:
        return &edited_->left;
    case CStyleSideItem::kTop:
        return &edited_->top;
    case CStyleSideItem::kRight:
        return &edited_->right;
    default:
        return &edited_->bottom;
    }
}

void CNTabStylePadding::CTabUpdateSideItem(CStyleSideItem& item)
{
    const CUnitValue* length = SideOf(item.side);
    // No sides at all gives the bare word, while a side that is merely unset keeps its name, as in
    // "Margin-Left: None".
    if (!length) {
        item.label = kNone;
        item.hasValue = 0;
        return;
    }
    item.hasValue = length->IsUnset() ? 0 : 1;
    item.label = std::wstring(LabelPrefix()) + L"-" + SideName(item.side) + L": " +
                 (item.hasValue ? length->ToCssText() : std::wstring(kNone));
}

void CNTabStylePadding::UpdateMaxSide()
{
    // Starting at 0 keeps negative sides out of the scale: -5, 10, 20 and an unset side give 20.
    largestSideValue_ = 0;
    if (!edited_)
        return;
    for (const CUnitValue* side : {&edited_->left, &edited_->top, &edited_->right, &edited_->bottom}) {
        if (!side->IsUnset())
            largestSideValue_ = std::max(largestSideValue_, side->value);
    }
}

os::RECT CNTabStylePadding::CTabScaleSideStrip(const CStyleSideItem& item) const
{
    return ScaleStrip(item, false);
}

// Shrinks a strip across its thickness only; its length along the box edge stays. With a largest
// side of 20, a side of 10 has a ratio of 0.5, so a left strip 30 wide becomes 15 wide.
os::RECT CNTabStylePadding::ScaleStrip(const CStyleSideItem& item, bool outward) const
{
    const CUnitValue* length = SideOf(item.side);
    const float value = length && !length->IsUnset() ? length->value : 0.0f;
    // The empty rectangle is also the answer when the largest value is 0, which keeps the ratio
    // below from dividing by zero.
    os::RECT r = item.strip;
    // A negative side (margins may be negative) has no strip to show.
    if (value < 0 || largestSideValue_ <= 0)
        return {r.left, r.top, r.left, r.top};
    const float ratio = value / largestSideValue_;
    const int w = int(float(r.right - r.left) * ratio);
    const int h = int(float(r.bottom - r.top) * ratio);
    // Inside the box a strip keeps to the box's inner edge, outside to its
    // outer edge.
    const bool horizontal = item.side == CStyleSideItem::kLeft || item.side == CStyleSideItem::kRight;
    // The comparison flips the fixed edge for strips outside the box. A right strip inside keeps
    // its right edge and moves its left one; outside it keeps its left edge, the one next to the
    // box.
    const bool farEdge = (item.side == CStyleSideItem::kRight || item.side == CStyleSideItem::kBottom) != outward;
    if (horizontal && farEdge)
        r.left = r.right - w;
    else if (horizontal)
        r.right = r.left + w;
    else if (farEdge)
        r.top = r.bottom - h;
    else
        r.bottom = r.top + h;
    return r;
}

void CNTabStylePadding::SetSide(const CUnitValue& value, int code)
{
    // Needed before the loop, which writes through SideOf without a null check. The sides not
    // being set start out with their default values.
    if (!edited_)
        edited_ = std::make_unique<CBoxSides>();
    CUnitValue stored = value;
    if (stored.IsUnset())
        ResetUnitValue(&stored, UnitCode::Unset);
    for (auto& item : sideItems_) {
        // Code 0 matches every item, so one loop serves both a single side and all four.
        if (code == 0 || item->side == code) {
            *SideOf(item->side) = stored;
            PlaceSideItem(*item);
        }
    }
    // Done once all values are stored. A new maximum changes the scale of the other strips too, so
    // the whole window is repainted and not just the edited side.
    UpdateMaxSide();
    Invalidate(false);
}

// Reports true only for a confirmed and different length. On any other outcome result is untouched
// and the callers skip SetSide, so edited_ is not created just by opening the pop-up.
bool CNTabStylePadding::RunPanel(const os::RECT& anchor, const CUnitValue& start, CUnitValue& result)
{
    CUElemeSizePanle panel;
    panel.SetAnchorRect(anchor, nullptr);
    panel.Length() = start;
    if (panel.DoModal() != os::IDOK || panel.Length().Equals(start))
        return false;
    result = panel.Length();
    return true;
}

void CNTabStylePadding::CTabSetAllSame()
{
    // Besides needing the button's window for the anchor, this refuses when the sides may not be
    // edited.
    if (!setAllButton_ || !setAllButton_->m_hWnd || !CTabSidesEditable())
        return;
    const os::RECT button = setAllButton_->GetWindowRect();
    const os::RECT anchor{button.left, button.bottom, button.left + CUElemeSizePanle::kWidth,
                          button.top + CUElemeSizePanle::kHeight};
    CUnitValue start;
    // The pop-up starts with a length only if all four agree: 5, 5, 5, 5 offers 5, while 5, 5, 5,
    // 8 starts unset.
    if (edited_ && edited_->left.Equals(edited_->top) && edited_->left.Equals(edited_->right) &&
        edited_->left.Equals(edited_->bottom))
        start = edited_->left;
    CUnitValue value;
    if (RunPanel(anchor, start, value))
        SetSide(value, 0);
}

void CNTabStylePadding::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    HitTestSideLabel(point);
    CNTabStyleBase::OnMouseMove(flags, point);
}

void CNTabStylePadding::OnLButtonUp(os::MouseFlags flags, os::POINT point)
{
    // The range tests must stay ahead of the element access, since hoverIndex_ is negative when no
    // label is hovered. A disabled side ignores the click.
    if (hoverIndex_ >= 0 && hoverIndex_ < int(sideItems_.size()) && sideItems_[std::size_t(hoverIndex_)]->enabled) {
        const CStyleSideItem& item = *sideItems_[std::size_t(hoverIndex_)];
        const os::RECT& label = item.labelRect;
        const os::RECT anchor{label.left, label.bottom, label.left + CUElemeSizePanle::kWidth,
                              label.bottom + CUElemeSizePanle::kHeight};
        // Null until the target has sides; the pop-up then starts from an unset length.
        const CUnitValue* current = SideOf(item.side);
        const CUnitValue start = current ? *current : CUnitValue();
        CUnitValue value;
        if (RunPanel(ToScreen(*this, anchor), start, value))
            SetSide(value, item.side);
    }
    CNTabStyleBase::OnLButtonUp(flags, point);
}

void CNTabStylePadding::Draw(gfx::Graphics* g)
{
    const os::RECT& b = BoxRect();
    if (outlinePen_)
        g->DrawRectangle(*outlinePen_, float(b.left), float(b.top), float(b.right - b.left), float(b.bottom - b.top));
    for (const auto& item : sideItems_) {
        // Goes through the virtual method, so the margin tab can anchor its strips outside the
        // box.
        const os::RECT strip = CTabScaleSideStrip(*item);
        const gfx::Brush* brush = item->enabled ? static_cast<const gfx::Brush*>(stripBrush_.get())
                                                : static_cast<const gfx::Brush*>(disabledBackBrush_.get());
        // Skips sides without a value and strips scaled to nothing, such as those of zero or
        // negative lengths.
        if (item->hasValue && brush && strip.right > strip.left && strip.bottom > strip.top)
            g->FillRectangle(*brush, float(strip.left), float(strip.top), float(strip.right - strip.left),
                             float(strip.bottom - strip.top));
    }
    // Labels come last so that the strips cannot cover them.
    for (std::size_t i = 0; i < sideItems_.size(); ++i)
        DrawSideLabel(g, *sideItems_[i], int(i));
}
