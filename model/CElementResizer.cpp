#include "model/CElementResizer.h"

#include <algorithm>
#include <cmath>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CActionChangeDataValue.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CTEventQueue.h"
#include "model/helpers/LayoutHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "shell/CTAVROSoftApp.h"

namespace {

const std::wstring kHrefKey = L"href";

bool IsWidthKey(int key)
{
    return key == CElementResizer::EditKey::Left || key == CElementResizer::EditKey::Right ||
        key == CElementResizer::EditKey::Width;
}

// The element's draw object with its text laid out; null without one.
CPageDraw* LaidOutDraw(CElemeBaseAttrModel& element)
{
    CPageDraw* draw = element.GetDrawObject();
    if (draw && !draw->HasTextLayout())
        draw->LayoutText(element.GetFreeExtentInContainer(), false);
    return draw;
}

bool IsComputedUnit(std::int32_t unit)
{
    return unit == UnitCode::Max || unit == UnitCode::None || unit == UnitCode::Auto || unit == UnitCode::Min;
}

void AddToLength(CUnitValue& length, int delta)
{
    length.pixel += static_cast<float>(delta);
    length.value += static_cast<float>(delta);
    length.intPart += delta;
}

}

CElementResizer::CElementResizer(CElemeBaseAttrModel* element, CPageView* view)
    : element_(element), view_(view)
{
}

CPageView* CElementResizer::GetView()
{
    if (!view_)
        view_ = TheApp().GetCurrentView();
    if (!view_)
        TheApp().ShowAlert(L"无法获取当前视图！", 0);
    return view_;
}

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
        if (!element.IsPositioned())
            base -= static_cast<int>(parent->GetPaddingLeftRight());
        return base;
    }
    int base = parent->GetHeight() - parent->GetBorderTopBottom();
    if (!element.IsPositioned())
        base -= static_cast<int>(parent->GetPaddingTopBottom());
    return base;
}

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
    target->intPart = given.unit == UnitCode::Percent ? given.intPart : pixels;
    target->pixel = static_cast<float>(pixels);
    return pixels;
}

int CElementResizer::PageWidth()
{
    CPageView* view = GetView();
    return view ? view->GetPageData().width : 0;
}

int CElementResizer::PageHeight()
{
    CPageView* view = GetView();
    return view ? view->GetPageData().height : 0;
}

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

int CElementResizer::ChildrenWidth(CElemeBaseAttrModel& element)
{
    int extent = element.GetContentLeft();
    int rowRight = extent;
    const CElemeBaseAttrModel* previous = nullptr;
    std::vector<CElemeBaseAttrModel*> setAside;
    for (CElemeBaseAttrModel* child : element.children) {
        if (child->IsPositioned())
            continue;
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
            reach = ChildrenWidth(*child);
        }
        extent = std::max(extent, reach);
    }
    return extent;
}

int CElementResizer::TextWidth(CElemeBaseAttrModel& element)
{
    const CPageDraw* draw = LaidOutDraw(element);
    return draw ? static_cast<int>(draw->GetTextHeight()) : 0;
}

// Measured from the text alone: the box's current height must not feed back
// into its automatic height.
int CElementResizer::TextHeight(CElemeBaseAttrModel& element)
{
    const CPageDraw* draw = LaidOutDraw(element);
    return draw ? static_cast<int>(draw->GetTextBlockHeight()) : 0;
}

void CElementResizer::ApplyEdit(const Edit& edit)
{
    CPageView* view = GetView();
    if (!view || !TargetLength(*element_, edit.key))
        return;
    const bool positioned = element_->IsPositioned();
    const int contentWidth = static_cast<int>(static_cast<float>(element_->GetWidth()) - element_->GetPaddingLeftRight());
    const int contentHeight =
        static_cast<int>(static_cast<float>(element_->GetHeight()) - element_->GetPaddingTopBottom());
    const CBoxSides& offsets = positioned && element_->position ? *element_->position : element_->margins;
    const int oldLeft = static_cast<int>(offsets.left.pixel);
    const int oldTop = static_cast<int>(offsets.top.pixel);
    const int oldRight = element_->GetRightInContainer();

    element_->SaveGeometrySnapshot();
    element_->prioritySelect = 0;
    const int v = SetSize(element_, edit.key, edit.value);

    CPageSelection& selection = view->GetSelection();
    if (!selection.Find(element_) || selection.GetCount() != 1) {
        selection.Clear(false);
        selection.Add(element_, false);
    }
    const CIntRect bounds = selection.GetBounds();
    selection.SetUpdatePositionStyle(!positioned);
    selection.SaveBounds();
    selection.SetSnapshotFlag(false);
    if (element_->arrangement == Arrangement::FloatRight)
        selection.SetResizeActionOption(0);

    switch (edit.key) {
    case EditKey::Top:
        selection.MoveBy(0.0f, static_cast<float>(v - oldTop));
        break;
    case EditKey::Left:
        selection.MoveBy(static_cast<float>(v - oldLeft), 0.0f);
        break;
    case EditKey::Right:
        selection.MoveBy(static_cast<float>(oldRight - v), 0.0f);
        break;
    case EditKey::Width:
        selection.ResizeBy(CPageSelection::kHandleRight, static_cast<float>(v - contentWidth), 0.0f, false, false);
        break;
    default:
        selection.ResizeBy(CPageSelection::kHandleBottom, 0.0f, static_cast<float>(v - contentHeight), false, false);
        break;
    }
    CIntRect out;
    selection.EndDrag(out, edit.record);
    if (edit.repaint)
        view->SetModifiedRect(UnionRects(out, bounds), true);
    busy_ = 0;
}

void CElementResizer::SetPageSize(int width, int height, int dx, int dy)
{
    CPageView* view = GetView();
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

void CElementResizer::ShiftGuides(CPageView& view, int dx, int dy)
{
    for (auto& guide : view.GetGuides().GetLines()) {
        guide->x += static_cast<float>(dx);
        guide->y += static_cast<float>(dy);
    }
}

bool CElementResizer::RelayoutAndRedraw(bool reselect, bool repaint)
{
    const bool parentSized = element_->parent && element_->parent->IsWidthMaxOrMin();
    if (!parentSized && element_->GetWidthSizing() != WidthSizing::Shrink && !element_->IsHeightAuto())
        return false;
    CPageView* view = GetView();
    if (!view)
        return false;
    CPageSelection& selection = view->GetSelection();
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

void CElementResizer::ShiftTopLevel(CElemeBaseAttrModel& element, int oldWidth, int newWidth, int dx, int dy)
{
    element.MoveBy(dx, dy);
    const bool widthChanged = oldWidth != newWidth;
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

void CElementResizer::SetHref(const std::wstring& text)
{
    CPageView* view = GetView();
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
