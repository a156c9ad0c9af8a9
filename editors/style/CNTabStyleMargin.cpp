/*
 * Turns the padding tab into a margin tab by overriding its hooks: where the sides come from and
 * go to, where the strips and labels lie, and whether editing is allowed. Loading, pop-ups and
 * drawing stay in the base class, working on its edited copy.
 */
#include "editors/style/CNTabStyleMargin.h"

#include "editors/style/CStyleHandle.h"
#include "uikit/controls/CUIImageTextButton.h"

void CNTabStyleMargin::CTabBuild()
{
    // Must be set before the base build, which computes the box from it.
    inset_ = kMarginInset;
    CNTabStylePadding::CTabBuild();
    if (setAllButton_)
        setAllButton_->Enable(CTabSidesEditable(), true);
}

void CNTabStyleMargin::CTabCommit()
{
    if (handle_)
        handle_->SetMargin(GetEdited());
}

// Shifts a label by its own height to the other side of its edge: a top label at 40 to 60 moves to
// 60 to 80.
void CNTabStyleMargin::CTabAdjustLabelRect(int side, os::RECT& rect)
{
    const int height = rect.bottom - rect.top;
    if (side == CStyleSideItem::kTop) {
        rect.top += height;
        rect.bottom += height;
    } else if (side == CStyleSideItem::kBottom) {
        rect.top -= height;
        rect.bottom -= height;
    }
}

const CBoxSides* CNTabStyleMargin::CTabGetSides()
{
    return handle_ ? handle_->GetMargin() : nullptr;
}

void CNTabStyleMargin::CTabCreateSideItems()
{
    const os::RECT& b = BoxRect();
    const int t = kStripThickness;
    const int editable = CTabSidesEditable() ? 1 : 0;
    AddSideItem(CStyleSideItem::kLeft).strip = {b.left - t, b.top, b.left, b.bottom};
    AddSideItem(CStyleSideItem::kTop).strip = {b.left, b.top - t, b.right, b.top};
    AddSideItem(CStyleSideItem::kRight).strip = {b.right + 1, b.top, b.right + t, b.bottom};
    AddSideItem(CStyleSideItem::kBottom).strip = {b.left + 1, b.bottom + 1, b.right, b.bottom + t};
    for (auto& item : sideItems_)
        item->enabled = editable;
}

os::RECT CNTabStyleMargin::CTabScaleSideStrip(const CStyleSideItem& item) const
{
    return ScaleStrip(item, true);
}

bool CNTabStyleMargin::CTabSidesEditable()
{
    return handle_ && handle_->IsPositioned();
}
