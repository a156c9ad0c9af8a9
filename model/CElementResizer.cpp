/*
 * Carries out edits around one element: sizes, offsets, margins, far-edge anchors, the page size,
 * the link and the data refresh. A length edit typically writes the new length into the element,
 * works out the pixel change it means and plays that change through the page's selection as a move
 * or resize drag, so the box follows. Percent lengths are resolved against the container;
 * automatic ones are measured from offsets, children or text. Old pixels must be read before a
 * length is written, because the deltas are differences between the two.
 */
#include "model/CElementResizer.h"

#include <algorithm>
#include <cmath>

#include "model/CActionChangeDataValue.h"
#include "model/CActionChangePositionRightBootom.h"
#include "model/CActionHistory.h"
#include "model/CActionMargin.h"
#include "model/CActionPositionMargin.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CElemeLayoutCalc.h"
#include "model/CElementDraw.h"
#include "model/CPageData.h"
#include "model/CPageDocument.h"
#include "model/CPageGuides.h"
#include "model/CPageSide.h"
#include "model/CSelectionSide.h"
#include "model/CTEventQueue.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TextHelpers.h"

namespace {

const std::wstring kHrefKey = L"href";

// A resize that writes neither the style lengths nor the position offsets.
CDragOptions KeepStyleAndOffsets()
{
    CDragOptions options;
    options.applyToStyle = false;
    options.updatePositionStyle = false;
    return options;
}

bool IsWidthKey(int key)
{
    return key == CElementResizer::EditKey::Left || key == CElementResizer::EditKey::Right ||
        key == CElementResizer::EditKey::Width;
}

// The element's draw object with its text laid out; null without one.
CElementDraw* LaidOutDraw(CElemeBaseAttrModel& element)
{
    CElementDraw* draw = element.GetDrawObject();
    // An existing layout is reused, so after a change of text or font it must have been dropped
    // with InvalidateTextLayout for the new extent to be seen.
    if (draw && !draw->HasTextLayout())
        draw->LayoutText(element.GetFreeExtentInContainer(), false);
    return draw;
}

bool IsComputedUnit(std::int32_t unit)
{
    return unit == UnitCode::Max || unit == UnitCode::None || unit == UnitCode::Auto || unit == UnitCode::Min;
}

// An offset counts as set when it is neither unset nor none.
bool IsSetOffset(const CUnitValue& offset)
{
    return offset.unit != UnitCode::Unset && offset.unit != UnitCode::None;
}

bool IsAutoHeight(std::int32_t unit)
{
    return unit == UnitCode::Auto || unit == UnitCode::None || unit == UnitCode::Min;
}

CUnitValue MaxLength()
{
    CUnitValue length;
    length.unit = UnitCode::Max;
    return length;
}

// A percent length gets its pixel value from the base; other units keep it.
void ResolvePercent(CUnitValue& length, int base)
{
    // The whole part is divided in integers and only the fraction in floats: 33.5 % of 333 gives
    // 109 + 1.665, so pixel becomes 110.665.
    if (length.unit == UnitCode::Percent)
        length.pixel = static_cast<float>(base * length.intPart / 100) + static_cast<float>(base) * length.fracPart / 100.0f;
}

// The container's box inside its border (the page at top level).
int InnerWidth(const CElemeBaseAttrModel* parent, int pageWidth)
{
    return parent ? parent->GetWidth() - parent->GetBorderLeftRight() : pageWidth;
}

int InnerHeight(const CElemeBaseAttrModel* parent, int pageHeight)
{
    return parent ? parent->GetHeight() - parent->GetBorderTopBottom() : pageHeight;
}

void AddToLength(CUnitValue& length, int delta)
{
    // The three forms of the same length move together, so readers of pixel, value or intPart
    // agree.
    length.pixel += static_cast<float>(delta);
    length.value += static_cast<float>(delta);
    length.intPart += delta;
}

}

CElementResizer::CElementResizer(CElemeBaseAttrModel* element, CPageSide* view)
    : element_(element), view_(view)
{
}

// The page is looked up once and then kept. Without one the user gets an alert and the caller
// null, so the edits return before they change the element.
CPageSide* CElementResizer::GetView()
{
    if (!view_)
        view_ = AppServices().GetCurrentPage();
    if (!view_)
        AppServices().ShowAlert(L"无法获取当前视图！", os::kPromptOk);
    return view_;
}

// Picks the length an edit key stands for. Left, top and right mean position offsets on a
// positioned element and margins on a flow element. A missing position block is created here, so
// even a call that only tests the key can add one. An unknown key gives null.
CUnitValue* CElementResizer::TargetLength(CElemeBaseAttrModel& element, int key)
{
    CBoxSides* sides = &element.margins;
    if (element.IsPositioned() && (key == EditKey::Left || key == EditKey::Top || key == EditKey::Right)) {
        if (!element.position)
            element.position = std::make_unique<CBoxSides>();
        sides = element.position.get();
    }
    switch (key) {
    case EditKey::Left:
        return &sides->left;
    case EditKey::Top:
        return &sides->top;
    case EditKey::Right:
        return &sides->right;
    case EditKey::Width:
        return &element.width;
    case EditKey::Height:
        return &element.height;
    default:
        return nullptr;
    }
}

// The content box of the container: inside its border and, for a flow
// element, inside its padding; the page at top level.
int CElementResizer::PercentBase(const CElemeBaseAttrModel& element, int key)
{
    const CElemeBaseAttrModel* parent = element.parent;
    const bool horizontal = IsWidthKey(key);
    if (!parent) {
        if (!element.page)
            return 0;
        return horizontal ? element.page->width : element.page->height;
    }
    if (horizontal) {
        int base = parent->GetWidth() - parent->GetBorderLeftRight();
        // A parent 600 wide with borders of 4 and padding of 40 in total gives 556 to a flow child
        // and 596 to a positioned one.
        if (!element.IsPositioned())
            base -= static_cast<int>(parent->GetPaddingLeftRight());
        return base;
    }
    int base = parent->GetHeight() - parent->GetBorderTopBottom();
    if (!element.IsPositioned())
        base -= static_cast<int>(parent->GetPaddingTopBottom());
    return base;
}

// Stores a length in the element and returns its pixels without moving or resizing the box;
// callers turn the result into a delta. An unknown key changes nothing and returns 0, the same as
// a true zero, so ApplyEdit tests the key beforehand.
int CElementResizer::SetSize(CElemeBaseAttrModel* element, int key, const CUnitValue& length)
{
    CUnitValue* target = TargetLength(*element, key);
    if (!target)
        return 0;
    // The length may be the target itself.
    const CUnitValue given = length;
    target->unit = given.unit;
    target->fracPart = given.fracPart;
    target->value = given.value;
    int pixels = given.intPart;
    if (given.unit == UnitCode::Percent) {
        const int base = PercentBase(*element, key);
        pixels = static_cast<int>(static_cast<float>(base * given.intPart / 100) +
            static_cast<float>(base) * given.fracPart / 100.0f);
    } else if (IsComputedUnit(given.unit)) {
        pixels = key == EditKey::Width ? ComputeAutoWidth(*element) : ComputeAutoHeight(*element);
    }
    // A percent keeps its whole part here and has its pixels only in pixel: 33.5 % of 333 leaves
    // intPart at 33 and pixel at 110. With other units both hold the pixels.
    target->intPart = given.unit == UnitCode::Percent ? given.intPart : pixels;
    target->pixel = static_cast<float>(pixels);
    return pixels;
}

int CElementResizer::PageWidth()
{
    CPageSide* view = GetView();
    return view ? view->GetPageData().width : 0;
}

int CElementResizer::PageHeight()
{
    CPageSide* view = GetView();
    return view ? view->GetPageData().height : 0;
}

// Gives the content width for an automatic width. A positioned element is measured between its
// offsets or from its content, less the right margin. A flow element that shrinks takes the extent
// of its children or text; otherwise it fills the room up to its container's inner right edge.
int CElementResizer::ComputeAutoWidth(CElemeBaseAttrModel& element)
{
    if (element.IsPositioned())
        return PositionedAutoWidth(element) - static_cast<int>(element.GetMarginRight(false));
    const CElemeBaseAttrModel* parent = element.parent;
    const bool centredMax = element.centred && element.IsWidthMax();
    int limit = 0;
    if (!element.children.empty()) {
        if (element.GetWidthSizing() == WidthSizing::Shrink)
            return std::max(0, ChildrenWidth(element) - element.GetContentLeft());
        if (centredMax) {
            return parent ? parent->GetWidth() - static_cast<int>(parent->GetPaddingLeftRight())
                    - parent->GetBorderLeftRight()
                          : PageWidth();
        }
        limit = parent ? parent->GetRight() - static_cast<int>(parent->GetPaddingRight())
                - parent->GetBorderRightWidth()
                       : PageWidth();
    } else {
        if (element.GetWidthSizing() == WidthSizing::Shrink)
            return TextWidth(element);
        if (centredMax)
            return parent ? parent->GetContentWidth() : PageWidth();
        limit = parent ? parent->GetContentRight() : PageWidth();
    }
    // With a limit of 800, a left edge of 100, padding 20, a right margin of 10 and borders of 2,
    // 668 is left for the content.
    return limit - element.GetLeft() - static_cast<int>(element.GetPaddingLeftRight())
        - NonNegativeWhole(element.GetMarginRight(false)) - element.GetBorderLeftRight();
}

int CElementResizer::ComputeAutoHeight(CElemeBaseAttrModel& element)
{
    if (element.IsPositioned())
        return PositionedAutoHeight(element);
    if (!element.children.empty())
        return ChildrenHeight(element);
    return TextHeight(element);
}

// The box spans its two offsets only when the right one is set and the left one is not open;
// otherwise its content decides. The right margin is not considered here, because ComputeAutoWidth
// takes it off in both cases.
int CElementResizer::PositionedAutoWidth(CElemeBaseAttrModel& element)
{
    const CBoxSides* position = element.position.get();
    if (!position || position->right.unit == UnitCode::Unset || IsOpenOffset(position->left)) {
        if (!element.children.empty())
            return ChildrenWidth(element) - element.GetContentLeft();
        return TextWidth(element);
    }
    const CElemeBaseAttrModel* parent = element.parent;
    const int containerRight = parent ? parent->GetRight() - parent->GetBorderRightWidth() : PageWidth();
    return containerRight - element.GetLeft() - static_cast<int>(element.GetPaddingLeftRight())
        - element.GetBorderLeftWidth() - static_cast<int>(position->right.pixel);
}

// The bottom margin narrows the span between the anchors and the children's
// extent; a text's height is its own.
int CElementResizer::PositionedAutoHeight(CElemeBaseAttrModel& element)
{
    const int marginBottom = static_cast<int>(element.GetMarginBottom());
    const CBoxSides* position = element.position.get();
    if (position && position->bottom.unit != UnitCode::Unset && !IsOpenOffset(position->top)) {
        const CElemeBaseAttrModel* parent = element.parent;
        const int containerBottom = parent ? parent->GetBottom() - parent->GetBorderBottomWidth() : PageHeight();
        return containerBottom - element.GetTop() - static_cast<int>(element.GetPaddingTopBottom())
            - element.GetBorderBottomWidth() - static_cast<int>(position->bottom.pixel) - marginBottom;
    }
    if (!element.children.empty())
        return ChildrenHeight(element) - marginBottom;
    return TextHeight(element);
}

// Measures how far the flow children reach below the element's top padding, bottom margins
// included. Positioned children take no room, and if no child flows the current content height is
// kept. A child ending at 290 with a margin of 10, in an element at top 100 with padding 15, gives
// 185.
int CElementResizer::ChildrenHeight(const CElemeBaseAttrModel& element)
{
    bool anyFlowed = false;
    int bottom = 0;
    for (const CElemeBaseAttrModel* child : element.children) {
        if (child->IsPositioned())
            continue;
        anyFlowed = true;
        bottom = std::max(bottom, child->GetBottom() + static_cast<int>(child->GetMarginBottom()));
    }
    if (!anyFlowed)
        return element.GetContentHeight();
    return std::max(0, bottom - element.GetTop() - static_cast<int>(element.GetPaddingTop()));
}

// Returns a page x coordinate, not a width: the right edge the flow children need, at least the
// content's left edge. The automatic widths subtract that left edge. rowRight follows the current
// row, and a change of row id closes the row into extent.
int CElementResizer::ChildrenWidth(CElemeBaseAttrModel& element)
{
    int extent = element.GetContentLeft();
    int rowRight = extent;
    const CElemeBaseAttrModel* previous = nullptr;
    std::vector<CElemeBaseAttrModel*> setAside;
    for (CElemeBaseAttrModel* child : element.children) {
        if (child->IsPositioned())
            continue;
        // The widths of these children follow from the container being measured, so their current
        // boxes would feed the old width back in. They are measured by content after the loop.
        if (child->GetWidthSizing() == WidthSizing::Stretch || child->width.unit == UnitCode::Percent) {
            setAside.push_back(child);
            continue;
        }
        if (previous && !SameRowId(previous->rowId, child->rowId)) {
            extent = std::max(extent, rowRight);
            rowRight = element.GetContentLeft();
        }
        if (child->centred) {
            rowRight = child->GetRight() - NonNegativeWhole(child->GetMarginLeft());
        } else if (child->arrangement == Arrangement::FloatRight) {
            // A float-right child's position depends on the container's width, so its own width
            // and right margin are added to the row instead. A row ending at 200 with a child of
            // 80 and a margin of 5 grows to 285.
            rowRight += child->GetWidth() + static_cast<int>(child->GetMarginRight(false));
        } else {
            rowRight = child->GetRight() + static_cast<int>(child->GetMarginRight(false));
            extent = std::max(extent, rowRight);
        }
        previous = child;
    }
    extent = std::max(extent, rowRight);
    for (CElemeBaseAttrModel* child : setAside) {
        int reach = 0;
        if (child->children.empty()) {
            reach = child->GetLeft() + child->GetBorderLeftRight() + static_cast<int>(child->GetPaddingLeftRight());
            if (!child->GetText().empty())
                reach += TextWidth(*child);
        } else {
            // The nested result is a page coordinate as well, so it compares directly with extent.
            reach = ChildrenWidth(*child);
        }
        extent = std::max(extent, reach);
    }
    return extent;
}

int CElementResizer::TextWidth(CElemeBaseAttrModel& element)
{
    const CElementDraw* draw = LaidOutDraw(element);
    // GetTextHeight returns the contentWidth field, so this is a horizontal extent in spite of the
    // name.
    return draw ? static_cast<int>(draw->GetTextHeight()) : 0;
}

// Measured from the text alone: the box's current height must not feed back
// into its automatic height.
int CElementResizer::TextHeight(CElemeBaseAttrModel& element)
{
    const CElementDraw* draw = LaidOutDraw(element);
    return draw ? static_cast<int>(draw->GetTextBlockHeight()) : 0;
}

// Applies one length edit. SetSize writes the new length, and the difference from the old pixels
// is played through the selection, which brings the box to the stored length. A positioned element
// held by both offsets on an axis can need its size changed as well, which ApplyAnchored takes
// over.
void CElementResizer::ApplyEdit(const Edit& edit)
{
    CPageSide* view = GetView();
    if (!view || !TargetLength(*element_, edit.key))
        return;
    const bool positioned = element_->IsPositioned();
    const int contentWidth = element_->GetContentWidth();
    const int contentHeight = element_->GetContentHeight();
    const CBoxSides& offsets = positioned && element_->position ? *element_->position : element_->margins;
    // `offsets` refers to the live sides that SetSize overwrites, so the old pixels have to be
    // copied out before it runs.
    const int oldLeft = static_cast<int>(offsets.left.pixel);
    const int oldTop = static_cast<int>(offsets.top.pixel);
    const bool floatRight = element_->arrangement == Arrangement::FloatRight;
    const int oldRight = floatRight ? FreeSpaceRight(*view) : element_->GetRightInContainer();

    element_->SaveGeometrySnapshot();
    element_->prioritySelect = 0;
    const int v = SetSize(element_, edit.key, edit.value);

    CSelectionSide& selection = SelectOnly(*view);
    const CIntRect bounds = selection.GetBounds();
    selection.SaveBounds();
    // The snapshot was taken above; only a flow element's offsets follow.
    CDragOptions options;
    options.applyToStyle = false;
    options.updatePositionStyle = !positioned;
    if (floatRight)
        options.resizeActionOption = 0;
    if (positioned && ApplyAnchored(*view, edit, v, oldLeft, oldTop, bounds, options)) {
        busy_ = 0;
        return;
    }

    switch (edit.key) {
    case EditKey::Top:
        selection.MoveBy(0.0f, static_cast<float>(v - oldTop), options);
        break;
    case EditKey::Left:
        selection.MoveBy(static_cast<float>(v - oldLeft), 0.0f, options);
        break;
    case EditKey::Right:
        // A larger right distance moves the element left: from 50 to 80 the move is -30.
        selection.MoveBy(static_cast<float>(oldRight - v), 0.0f, options);
        break;
    case EditKey::Width:
        selection.ResizeBy(CSelectionSide::kHandleRight, static_cast<float>(v - contentWidth), 0.0f, false,
                           options);
        break;
    // Only Height arrives here, because TargetLength has already turned away unknown keys.
    default:
        selection.ResizeBy(CSelectionSide::kHandleBottom, 0.0f, static_cast<float>(v - contentHeight), false,
                           options);
        break;
    }
    CIntRect out;
    selection.EndDrag(out, edit.record);
    // `bounds` was taken before the drag, so the area the element left is repainted with the new
    // one.
    if (edit.repaint)
        view->SetModifiedRect(UnionRects(out, bounds), true);
    busy_ = 0;
}

// Handles a new left or top on a positioned element with an automatic size and both offsets set on
// that axis: the near edge moves and the far edge has to stay, so the size gives way. Otherwise it
// returns false with nothing changed, and ApplyEdit goes on with its plain drag. SetSize has
// already run, so the offsets tested are the new ones.
bool CElementResizer::ApplyAnchored(CPageSide& view, const Edit& edit, int v, int oldLeft, int oldTop,
                                    const CIntRect& bounds, const CDragOptions& options)
{
    const CBoxSides* position = element_->position.get();
    if (!position)
        return false;
    const bool horizontal = edit.key == EditKey::Left && element_->width.unit == UnitCode::Auto &&
        IsSetOffset(position->left) && IsSetOffset(position->right);
    const bool vertical = edit.key == EditKey::Top && element_->height.unit == UnitCode::Auto &&
        IsSetOffset(position->top) && IsSetOffset(position->bottom);
    if (!horizontal && !vertical)
        return false;
    CSelectionSide& selection = view.GetSelection();
    const int dx = horizontal ? v - oldLeft : 0;
    const int dy = vertical ? v - oldTop : 0;
    CIntRect out;
    CDragOptions move = options;
    // Layout is held back because the box gets its final size only in the resize below.
    move.layoutAfterDrag = false;
    selection.MoveBy(static_cast<float>(dx), static_cast<float>(dy), move);
    selection.EndDrag(out, false);

    const CElemeBaseAttrModel* parent = element_->parent;
    int dw = 0;
    int dh = 0;
    if (horizontal) {
        const int containerRight = parent ? parent->GetContentRight() : PageWidth();
        // A left raised by 30 pushes a right edge at 480 to 510; with the container ending at 500
        // and a right offset of 20, dw is -30 and the edge returns to 480.
        dw = containerRight - static_cast<int>(position->right.pixel) - element_->GetRight();
    } else {
        const int containerBottom = parent ? parent->GetContentBottom() : PageHeight();
        dh = containerBottom - static_cast<int>(position->bottom.pixel) - element_->GetBottom();
    }
    selection.ResizeBy(horizontal ? CSelectionSide::kHandleRight : CSelectionSide::kHandleBottom,
                       static_cast<float>(dw), static_cast<float>(dh), false, KeepStyleAndOffsets());
    selection.EndDrag(out, false);
    if (edit.repaint)
        view.SetModifiedRect(UnionRects(out, bounds), true);
    // Both drags ended unrecorded, so the move and the resize go into the history as one entry.
    if (edit.record)
        view.GetHistory().AddTypesetToFatherWH(element_, dx, dy, dw, dh, 0, 0);
    return true;
}

// Gives the room to the right of the element: up to the left margin of the next sibling if that
// has the same row id, else up to the container's content edge or the page width. A neighbour at
// 400 with a margin of 10 leaves 40 to an element ending at 350.
int CElementResizer::FreeSpaceRight(CPageSide& view) const
{
    const CElementList& siblings = element_->parent ? element_->parent->children : view.GetElements();
    auto at = siblings.Find(element_);
    if (at != siblings.end() && std::next(at) != siblings.end()) {
        const CElemeBaseAttrModel* next = *std::next(at);
        if (next->rowId == element_->rowId)
            return next->GetLeft() - static_cast<int>(next->margins.left.pixel) - element_->GetRight();
    }
    const int edge = element_->parent ? element_->parent->GetContentRight()
                                      : (element_->page ? element_->page->width : 0);
    return edge - element_->GetRight();
}

CSelectionSide& CElementResizer::SelectOnly(CPageSide& view)
{
    CSelectionSide& selection = view.GetSelection();
    if (!selection.Find(element_) || selection.GetCount() != 1) {
        selection.Clear(false);
        selection.Add(element_, false);
    }
    return selection;
}

// Plays the deltas worked out by SetPosition and SetMargins, size first and position after,
// skipping a step whose deltas are zero. Neither step is recorded, since both callers have already
// created an action carrying the same four numbers.
void CElementResizer::ResizeThenMove(CSelectionSide& selection, int dw, int dh, int dx, int dy)
{
    CIntRect out;
    if (dw != 0 || dh != 0) {
        const int handle = dw != 0 && dh != 0 ? CSelectionSide::kHandleBottomRight
            : dw != 0                         ? CSelectionSide::kHandleRight
                                              : CSelectionSide::kHandleBottom;
        selection.ResizeBy(handle, static_cast<float>(dw), static_cast<float>(dh), false, KeepStyleAndOffsets());
        selection.EndDrag(out, false);
    }
    if (dx != 0 || dy != 0) {
        CDragOptions keepOffsets;
        keepOffsets.updatePositionStyle = false;
        selection.MoveBy(static_cast<float>(dx), static_cast<float>(dy), keepOffsets);
        selection.EndDrag(out, false);
    }
}

// Applies the right and bottom of `sides` to a positioned element; left and top are not read. It
// returns null if there is no page, the element is not positioned or neither offset differs;
// otherwise the caller receives the action.
std::unique_ptr<CActionChangePositionRightBootom> CElementResizer::SetPosition(const CBoxSides& sides)
{
    CPageSide* view = GetView();
    if (!view || !element_->IsPositioned())
        return nullptr;
    if (!element_->position)
        element_->position = std::make_unique<CBoxSides>();
    CBoxSides& position = *element_->position;
    const bool rightChanged = !sides.right.Equals(position.right);
    const bool bottomChanged = !sides.bottom.Equals(position.bottom);
    if (!rightChanged && !bottomChanged)
        return nullptr;
    CUnitValue right = sides.right;
    CUnitValue bottom = sides.bottom;
    ResolvePercent(right, InnerWidth(element_->parent, PageWidth()));
    ResolvePercent(bottom, InnerHeight(element_->parent, PageHeight()));
    element_->SaveGeometrySnapshot();

    int dw = 0, dh = 0, dx = 0, dy = 0;
    if (rightChanged) {
        // The offset is stored before SetSize runs, because PositionedAutoWidth reads it to find
        // the new span. Other widths stay, and the element moves if its left is none: going from
        // 50 to 30 gives dx 20.
        position.right = right;
        if (element_->width.unit == UnitCode::Auto)
            dw = SetSize(element_, EditKey::Width, MaxLength()) - element_->GetContentWidth();
        else if (position.left.unit == UnitCode::None)
            dx = element_->GetRightInContainer() - static_cast<int>(right.pixel);
    }
    if (bottomChanged) {
        position.bottom = bottom;
        if (IsAutoHeight(element_->height.unit))
            dh = SetSize(element_, EditKey::Height, MaxLength()) - element_->GetContentHeight();
        else if (position.top.unit == UnitCode::None)
            dy = element_->GetBottomInContainer() - static_cast<int>(bottom.pixel);
    }
    std::unique_ptr<CActionChangePositionRightBootom> action =
        view->GetHistory().AddChangePositionRightBootom(element_, dw, dh, dx, dy);
    // With the far offset unset and the near one none, nothing would hold the element, so the near
    // one becomes a pixel offset. This waits until the tests above have seen the none unit.
    if (position.bottom.unit == UnitCode::Unset && position.top.unit == UnitCode::None)
        position.top.unit = UnitCode::Px;
    if (position.right.unit == UnitCode::Unset && position.left.unit == UnitCode::None)
        position.left.unit = UnitCode::Px;
    ResizeThenMove(SelectOnly(*view), dw, dh, dx, dy);
    return action;
}

// Takes new margins and returns the undo action, or null without a page or after a refusal. A flow
// element leaves the work to ApplyMargins. For a positioned one the pixel change of each margin
// becomes a move or a resize here, depending on which offsets hold the element.
std::unique_ptr<CBaseActions> CElementResizer::SetMargins(const CBoxSides& margins)
{
    CPageSide* view = GetView();
    if (!view)
        return nullptr;
    if (!element_->IsPositioned()) {
        std::unique_ptr<CBaseActions> action = view->GetHistory().AddMargin(element_);
        // A refusal changes nothing, so there is nothing to undo.
        if (CElemeLayoutCalc(view).ApplyMargins(*element_, margins) != MarginResult::Applied)
            return nullptr;
        return action;
    }
    // Percent margins resolve against the container's width on every side.
    const int base = InnerWidth(element_->parent, PageWidth());
    CBoxSides resolved = margins;
    for (CUnitValue* side : {&resolved.left, &resolved.top, &resolved.right, &resolved.bottom})
        ResolvePercent(*side, base);
    element_->SaveGeometrySnapshot();
    const CBoxSides old = element_->margins;
    element_->margins = resolved;
    const CBoxSides* position = element_->position.get();
    auto change = [](const CUnitValue& from, const CUnitValue& to) {
        return static_cast<int>(to.pixel) - static_cast<int>(from.pixel);
    };
    int dw = 0, dh = 0, dx = 0, dy = 0;
    if (position && IsSetOffset(position->left))
        dx = change(old.left, resolved.left);
    if (position && IsSetOffset(position->right)) {
        // A right margin growing from 10 to 25 narrows an automatic width by 15; another width
        // moves left by 15 instead, and only when no left offset is set.
        if (element_->width.unit == UnitCode::Auto)
            dw = -change(old.right, resolved.right);
        else if (!IsSetOffset(position->left))
            dx = -change(old.right, resolved.right);
    }
    if (position && IsSetOffset(position->top))
        dy = change(old.top, resolved.top);
    if (position && IsSetOffset(position->bottom)) {
        if (element_->height.unit == UnitCode::Auto)
            dh = -change(old.bottom, resolved.bottom);
        else if (!IsSetOffset(position->top))
            dy = -change(old.bottom, resolved.bottom);
    }
    std::unique_ptr<CBaseActions> action = view->GetHistory().AddPositionMargin(element_, dw, dh, dx, dy);
    // ResizeThenMove does nothing with four zeros, so the new margins are synced directly.
    if (dw == 0 && dh == 0 && dx == 0 && dy == 0)
        element_->SyncPositionBlock(false, true);
    else
        ResizeThenMove(SelectOnly(*view), dw, dh, dx, dy);
    return action;
}

void CElementResizer::AnchorRight()
{
    AnchorFar(true);
}

void CElementResizer::AnchorBottom()
{
    AnchorFar(false);
}

// Switches one axis to its far edge: the distance to the container's right or bottom becomes the
// offset and the near offset becomes none. The box is not moved, only held differently. The margin
// is left out of the offset, so a distance of 100 with a margin of 10 is stored as 90.
void CElementResizer::AnchorFar(bool horizontal)
{
    CPageSide* view = GetView();
    if (!view || !element_->IsPositioned())
        return;
    CSelectionSide& selection = SelectOnly(*view);
    const CIntRect before = selection.GetBounds();
    view->GetHistory().AddChangeDataValue(element_, CActionChangeDataValue::Kind::PositionAndSize);
    if (!element_->position)
        element_->position = std::make_unique<CBoxSides>();
    CBoxSides& position = *element_->position;
    const int far = horizontal
        ? element_->GetRightInContainer() - static_cast<int>(element_->margins.right.pixel)
        : element_->GetBottomInContainer() - static_cast<int>(element_->margins.bottom.pixel);
    (horizontal ? position.left : position.top).unit = UnitCode::None;
    SetPixelLength(horizontal ? position.right : position.bottom, far);
    CUnitValue& size = horizontal ? element_->width : element_->height;
    // With only one edge held an automatic size would follow the content, so the current size is
    // written as a fixed length.
    if (size.unit == UnitCode::Auto)
        SetPixelLength(size, horizontal ? element_->GetContentWidth() : element_->GetContentHeight());
    view->SetModifiedRect(UnionRects(before, selection.GetBounds()), true);
}

// Changes the page size and carries the top-level elements and guides along by (dx, dy). The old
// width is kept for elements sized or placed by it. A change of height alone resizes no element,
// and no history entry is made here.
void CElementResizer::SetPageSize(int width, int height, int dx, int dy)
{
    CPageSide* view = GetView();
    if (!view)
        return;
    CPageData* page = view->GetDocument().GetPageData();
    const int oldWidth = page->width;
    page->width = width;
    page->height = height;
    for (CElemeBaseAttrModel* element : view->GetDocument().GetViewElements())
        ShiftTopLevel(*element, oldWidth, width, dx, dy);
    if (dx != 0 || dy != 0)
        ShiftGuides(*view, dx, dy);
    view->SetModified(true);
}

void CElementResizer::ShiftGuides(CPageSide& view, int dx, int dy)
{
    view.GetGuides().ShiftAll(dx, dy);
}

// Lays out again an element whose own size is automatic or whose parent's width is max or min.
// False means that nothing was queued. If the queue's Run reports false the result is still true,
// and only the redraw is left out.
bool CElementResizer::RelayoutAndRedraw(bool reselect, bool repaint)
{
    const bool parentSized = element_->parent && element_->parent->IsWidthMaxOrMin();
    if (!parentSized && element_->GetWidthSizing() != WidthSizing::Shrink && !element_->IsHeightAuto())
        return false;
    CPageSide* view = GetView();
    if (!view)
        return false;
    CSelectionSide& selection = view->GetSelection();
    if (reselect) {
        selection.Clear(false);
        selection.Add(element_, false);
    }
    CTEventQueue& queue = view->GetQueue();
    queue.PostTextChangeIfContentSized(element_, true);
    if (!queue.Run())
        return true;
    view->fontTracking = 1;
    if (repaint)
        view->SetModifiedRect(UnionDirtyRect(selection.GetBounds(), queue.GetDirtyRect()), true);
    return true;
}

// Fits one top-level element to a new page width and shift. A full-width element grows by the
// page's growth less the shift, so its right edge moves with the page: from 1000 to 1200 with dx
// 50 it moves by 50 and grows by 150.
void CElementResizer::ShiftTopLevel(CElemeBaseAttrModel& element, int oldWidth, int newWidth, int dx, int dy)
{
    element.MoveBy(dx, dy);
    const bool widthChanged = oldWidth != newWidth;
    // A width of 50 % on a new page of 1200 is 600, so an element 500 wide grows by 100.
    if (widthChanged && element.width.unit == UnitCode::Percent)
        element.Resize(static_cast<int>(static_cast<float>(newWidth) * element.width.value / 100.0f) -
                element.GetWidth(),
            0, false);
    else if (widthChanged && element.IsWidthMax())
        element.Resize(newWidth - oldWidth - dx, 0, false);

    CBoxSides& sides = element.IsPositioned() && element.position ? *element.position : element.margins;
    if (sides.left.unit == UnitCode::Percent) {
        // A percent left keeps its shifted pixel position on the new page.
        if (widthChanged && newWidth != 0) {
            // Going from a page of 1000 to one of 960, a left of 10 % with dx 20 sits at 120
            // pixels and becomes 12.5 %: intPart 12, fracPart 0.5.
            const float left = static_cast<float>(oldWidth) * sides.left.value / 100.0f + static_cast<float>(dx);
            const float value = left / static_cast<float>(newWidth) * 100.0f;
            sides.left.value = value;
            sides.left.intPart = static_cast<std::int32_t>(value);
            sides.left.fracPart = value - std::trunc(value);
            sides.left.pixel = left;
        }
    } else {
        AddToLength(sides.left, dx);
    }
    if (sides.top.unit != UnitCode::Percent)
        AddToLength(sides.top, dy);
}

// A missing attribute counts as empty text, so clearing a link that is not there returns early
// without a history entry. Empty text removes the key instead of storing an empty value.
void CElementResizer::SetHref(const std::wstring& text)
{
    CPageSide* view = GetView();
    if (!view)
        return;
    const auto entry = element_->attributes.find(kHrefKey);
    const std::wstring current = entry != element_->attributes.end() ? entry->second : std::wstring();
    if (IsSameTextNoCase(text, current))
        return;
    view->GetHistory().AddChangeDataValue(element_, CActionChangeDataValue::Kind::Href);
    if (text.empty())
        element_->attributes.erase(kHrefKey);
    else
        element_->attributes[kHrefKey] = text;
    view->SetTitle(L"*");
}

// Runs the data calls for the element's subtree again, after dropping the page's data classes for
// its id. If the queue's Run reports true the area is redrawn whatever `repaint` says; `repaint`
// decides only when it does not.
void CElementResizer::ReapplyData(bool repaint)
{
    CPageSide* view = GetView();
    if (!view)
        return;
    view->ForgetDataClasses(element_->GetId());
    CSelectionSide& selection = view->GetSelection();
    selection.Clear(false);
    ApplyDataTree(*view, *element_);
    selection.Add(element_, false);
    CTEventQueue& queue = view->GetQueue();
    if (queue.Run())
        view->SetModifiedRect(UnionDirtyRect(selection.GetBounds(), queue.GetDirtyRect()), false);
    else if (repaint)
        view->SetModifiedRect(selection.GetBounds(), false);
}

void CElementResizer::ApplyDataTree(CPageSide& view, CElemeBaseAttrModel& element)
{
    // The id and the data values come from element_, the root of the walk, for each descendant;
    // only the templates are the descendant's own.
    if (!element.dataTextTemplate.empty() || !element.imageDataTemplate.empty())
        view.ApplyDataCalls(element_->GetId(), element, element_->dataValues);
    for (CElemeBaseAttrModel* child : element.children)
        ApplyDataTree(view, *child);
}
