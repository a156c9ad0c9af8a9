#include "model/CElementResizer.h"

#include <algorithm>

#include "canvas/CPageDraw.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/LayoutHelpers.h"
#include "shell/CTAVROSoftApp.h"

namespace {

constexpr int kShrinkWidth = 0;
constexpr int kStretchWidth = 1;

int NonNegative(float value)
{
    return static_cast<int>(std::max(value, 0.0f));
}

bool IsOpenOffset(const CUnitValue& side)
{
    return side.unit == UnitCode::Unset || side.unit == UnitCode::None;
}

bool IsComputedUnit(std::int32_t unit)
{
    return unit == UnitCode::Max || unit == UnitCode::None || unit == UnitCode::Auto || unit == UnitCode::Min;
}

}

CElementResizer::CElementResizer(CElemeBaseAttrModel* element, CPageView* view)
    : element_(element)
    , view_(view)
    , viewFetched_(view != nullptr)
{
}

CPageView* CElementResizer::GetView()
{
    if (!viewFetched_) {
        view_ = TheApp().GetCurrentView();
        viewFetched_ = true;
        if (!view_)
            TheApp().ShowAlert(L"无法获取当前视图！", 0);
    }
    return view_;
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

CUnitValue* CElementResizer::TargetLength(CElemeBaseAttrModel& element, int key)
{
    switch (key) {
    case EditKey::Width:
        return &element.width;
    case EditKey::Height:
        return &element.height;
    default:
        break;
    }
    if (element.IsPositioned()) {
        if (!element.position)
            element.position = std::make_unique<CBoxSides>();
        CBoxSides& sides = *element.position;
        return key == EditKey::Left ? &sides.left : key == EditKey::Top ? &sides.top
            : key == EditKey::Right ? &sides.right : nullptr;
    }
    CBoxSides& sides = element.margins;
    return key == EditKey::Left ? &sides.left : key == EditKey::Top ? &sides.top
        : key == EditKey::Right ? &sides.right : nullptr;
}

int CElementResizer::PercentBase(CElemeBaseAttrModel& element, int key)
{
    const bool horizontal = key == EditKey::Left || key == EditKey::Right || key == EditKey::Width;
    const CElemeBaseAttrModel* parent = element.parent;
    if (!parent)
        return horizontal ? PageWidth() : PageHeight();
    if (horizontal) {
        const int inside = parent->GetWidth() - parent->GetBorderLeftRight();
        return element.IsPositioned() ? inside : inside - static_cast<int>(parent->GetPaddingLeftRight());
    }
    const int inside = parent->GetHeight() - parent->GetBorderTopBottom();
    return element.IsPositioned() ? inside : inside - static_cast<int>(parent->GetPaddingTopBottom());
}

int CElementResizer::SetSize(CElemeBaseAttrModel& element, int key, const CUnitValue& length)
{
    CUnitValue* target = TargetLength(element, key);
    if (!target)
        return 0;
    const CUnitValue given = length;
    target->unit = given.unit;
    target->fracPart = given.fracPart;
    target->value = given.value;
    int pixels = given.intPart;
    if (given.unit == UnitCode::Percent) {
        target->intPart = given.intPart;
        const int base = PercentBase(element, key);
        // Whole percent in integer arithmetic, the fraction added as a float.
        pixels = static_cast<int>(static_cast<float>(base * given.intPart / 100)
            + static_cast<float>(base) * given.fracPart / 100.0f);
        target->pixel = static_cast<float>(pixels);
        return pixels;
    }
    if (IsComputedUnit(given.unit))
        pixels = key == EditKey::Width ? ComputeAutoWidth(element) : ComputeAutoHeight(element);
    target->pixel = static_cast<float>(pixels);
    target->intPart = pixels;
    return pixels;
}

int CElementResizer::ComputeAutoWidth(CElemeBaseAttrModel& element)
{
    if (element.IsPositioned())
        return PositionedAutoWidth(element) - static_cast<int>(element.GetMarginRight(false));
    const CElemeBaseAttrModel* parent = element.parent;
    const bool centredMax = element.centred && element.IsWidthMax();
    int limit = 0;
    if (!element.children.empty()) {
        if (element.GetWidthSizing() == kShrinkWidth)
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
        if (element.GetWidthSizing() == kShrinkWidth)
            return TextWidth(element);
        if (centredMax)
            return parent ? parent->GetContentWidth() : PageWidth();
        limit = parent ? parent->GetContentRight() : PageWidth();
    }
    return limit - element.GetLeft() - static_cast<int>(element.GetPaddingLeftRight())
        - NonNegative(element.GetMarginRight(false)) - element.GetBorderLeftRight();
}

int CElementResizer::ComputeAutoHeight(CElemeBaseAttrModel& element)
{
    if (element.IsPositioned())
        return PositionedAutoHeight(element) - static_cast<int>(element.GetMarginBottom());
    if (!element.children.empty())
        return ChildrenHeight(element);
    const CPageDraw* draw = element.GetDrawObject();
    return draw ? static_cast<int>(draw->GetTextBlockHeight()) : 0;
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

int CElementResizer::PositionedAutoHeight(CElemeBaseAttrModel& element)
{
    const CBoxSides* position = element.position.get();
    if (position && position->bottom.unit != UnitCode::Unset && !IsOpenOffset(position->top)) {
        const CElemeBaseAttrModel* parent = element.parent;
        const int containerBottom = parent ? parent->GetBottom() - parent->GetBorderBottomWidth() : PageHeight();
        return containerBottom - element.GetTop() - static_cast<int>(element.GetPaddingTopBottom())
            - element.GetBorderBottomWidth() - static_cast<int>(position->bottom.pixel);
    }
    if (!element.children.empty())
        return ChildrenHeight(element);
    const CPageDraw* draw = element.GetDrawObject();
    return draw ? static_cast<int>(draw->height) - element.GetBorderTopBottom()
            - static_cast<int>(element.GetPaddingTopBottom())
                : 0;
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
        if (child->GetWidthSizing() == kStretchWidth || child->width.unit == UnitCode::Percent) {
            setAside.push_back(child);
            continue;
        }
        if (previous && !SameRowId(previous->rowId, child->rowId)) {
            extent = std::max(extent, rowRight);
            rowRight = element.GetContentLeft();
        }
        if (child->centred) {
            rowRight = child->GetRight() - NonNegative(child->GetMarginLeft());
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
    CPageDraw* draw = element.GetDrawObject();
    if (!draw)
        return 0;
    if (!draw->HasTextLayout())
        draw->LayoutText(element.GetFreeExtentInContainer(), false);
    return static_cast<int>(draw->GetTextHeight());
}
