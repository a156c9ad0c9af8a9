/*
 * Implements a node of the page's element tree: its links, its geometry, its style records and the
 * tests other code uses to classify it. While a draw object is attached, it answers most reads of
 * edges, text, font and style, and the element's own fields serve as the fallback. The element
 * owns the style, font and padding records and the draw object only points at them, so each setter
 * that replaces one must also pass on the new pointer. Some of the text getters change the
 * element, because they fill in an unset length before formatting it.
 */
#include "model/CElemeBaseAttrModel.h"

#include <algorithm>
#include <iterator>

#include "model/CAppServices.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeGeometrySnapshot.h"
#include "model/CElemeItemLink.h"
#include "model/CElemeOutline.h"
#include "model/CElementDraw.h"
#include "model/CElementResizer.h"
#include "model/CFlowScanMemo.h"
#include "model/CFontStyle.h"
#include "model/CFunCallRecord.h"
#include "model/CImageAttr.h"
#include "model/CIntPair.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/CTransformCache.h"
#include "model/TransitionRecord.h"
#include "model/animation/CAnimationData.h"
#include "model/helpers/CssHelpers.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/StyleCopy.h"

namespace {

// Serial names are handed out to every element of a page on each save;
// std::to_wstring formats through swprintf, which costs more than the rest
// of an element's record.
void AppendDecimal(std::wstring& out, int value)
{
    // Room for the longest int, -2147483648, which takes 11 characters; the digits are written
    // from the back.
    wchar_t digits[12];
    wchar_t* end = digits + std::size(digits);
    wchar_t* at = end;
    // Widened before negating, because the lowest int has no positive counterpart.
    long long rest = value < 0 ? -static_cast<long long>(value) : value;
    // Runs at least once, so 0 gives "0" and not an empty text.
    do {
        *--at = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *--at = L'-';
    out.append(at, end);
}

}

CElemeBaseAttrModel::CElemeBaseAttrModel()
    : elementId(NewGuidId())
{
}

// Makes no new id, unlike the default constructor.
CElemeBaseAttrModel::CElemeBaseAttrModel(IdFromFile)
{
}

CElemeBaseAttrModel::~CElemeBaseAttrModel()
{
    // A new element may take this one's address in a list a scan remembers.
    CFlowScanMemo::Touch();
    // The draw object only points at the style, font and padding, so it
    // goes first.
    drawObject.reset();
    // A Template's children are not freed here, whereas instanceContent is freed for every kind.
    if (kind != ElemeKind::Template)
        DeleteElementList(&children, false);
    DeleteElementList(&instanceContent, false);
    // The cache is freed only by the element it names; an element pointing at another's cache
    // leaves it alone.
    if (transformCache && transformCache->element == this)
        delete transformCache;
}

// ---- Tree links ----

void CElemeBaseAttrModel::SetParent(CElemeBaseAttrModel* newParent)
{
    // Sets only the child's side of the link; no children list changes.
    parentId = newParent ? newParent->elementId : std::wstring();
    parent = newParent;
}

// Sets both sides of the link and appends at the end. A previous parent's list still holds the
// element unless the caller takes it out.
void CElemeBaseAttrModel::AttachAsChild(CElemeBaseAttrModel* newParent)
{
    SetParent(newParent);
    if (newParent)
        newParent->children.push_back(this);
}

// Only lists the child; its parent link has to be set separately.
void CElemeBaseAttrModel::AddChild(CElemeBaseAttrModel* child)
{
    children.push_back(child);
}

std::wstring CElemeBaseAttrModel::GetParentId() const
{
    // Read from the linked parent, not from the stored parentId, so it follows a later change of
    // the parent's id.
    return parent ? parent->elementId : std::wstring();
}

void CElemeBaseAttrModel::SetDrawObject(std::unique_ptr<CElementDraw> draw)
{
    drawObject = std::move(draw);
    if (!drawObject)
        return;
    // A new draw object knows none of the element's records, so it is given all three pointers,
    // null ones included.
    drawObject->SetStyleTable(style.get());
    drawObject->SetFontStyle(font.get());
    drawObject->SetPadding(padding.get());
}

CPageSide* CElemeBaseAttrModel::GetPageView() const
{
    if (CPageSide* page = drawObject ? drawObject->GetPage() : nullptr)
        return page;
    // Can be null, since the services may have no current page.
    return AppServices().GetCurrentPage();
}

// ---- Geometry ----

int CElemeBaseAttrModel::GetLeft() const
{
    return drawObject ? drawObject->GetLeft() : outerRect.left;
}

int CElemeBaseAttrModel::GetTop() const
{
    return drawObject ? drawObject->GetTop() : outerRect.top;
}

int CElemeBaseAttrModel::GetRight() const
{
    return drawObject ? drawObject->GetRight() : outerRect.right;
}

int CElemeBaseAttrModel::GetBottom() const
{
    return drawObject ? drawObject->GetBottom() : outerRect.bottom;
}

int CElemeBaseAttrModel::GetWidth() const
{
    // The draw object's size is cut to whole pixels: 99.9 gives 99.
    return drawObject ? static_cast<int>(drawObject->width) : outerRect.Width();
}

int CElemeBaseAttrModel::GetHeight() const
{
    return drawObject ? static_cast<int>(drawObject->height) : outerRect.Height();
}

CIntRect CElemeBaseAttrModel::GetRect() const
{
    if (!drawObject)
        return outerRect;
    return {GetLeft(), GetTop(), GetRight(), GetBottom()};
}

void CElemeBaseAttrModel::SetRect(int left, int top, int right, int bottom)
{
    // Changes the fallback only; with a draw object attached, GetRect still answers from that.
    outerRect = {left, top, right, bottom};
}

CIntRect CElemeBaseAttrModel::GetLocalRect(bool relative) const
{
    CIntRect rect = localRect;
    if (relative) {
        // The stored rectangle is relative to the element's top left corner: a left of -10 in an
        // element at 100 becomes 90.
        const int left = GetLeft();
        const int top = GetTop();
        rect = {rect.left + left, rect.top + top, rect.right + left, rect.bottom + top};
    }
    return rect;
}

void CElemeBaseAttrModel::SetLocalRect(int left, int top, int right, int bottom)
{
    localRect = {left, top, right, bottom};
}

void CElemeBaseAttrModel::ResetLocalRect()
{
    localRect = {0, 0, GetWidth(), GetHeight()};
}

void CElemeBaseAttrModel::SetLocalRectFromPage(int left, int top, int right, int bottom)
{
    // The result always covers the element itself. For an element at 100 that is 50 wide, a page
    // range of 90 to 170 gives -10 to 70, while 120 to 130 gives 0 to 50.
    const int ownLeft = GetLeft();
    const int ownTop = GetTop();
    localRect.left = left - ownLeft < 1 ? left - ownLeft : 0;
    localRect.top = top - ownTop < 1 ? top - ownTop : 0;
    localRect.right = std::max(right - ownLeft, GetWidth());
    localRect.bottom = std::max(bottom - ownTop, GetHeight());
}

CFloatPair CElemeBaseAttrModel::GetOffsetInParent() const
{
    if (drawObject)
        return {drawObject->offsetX, drawObject->offsetY};
    return offsetInParent;
}

void CElemeBaseAttrModel::UpdateOffsetInParent()
{
    if (!drawObject)
        return;
    const CElementDraw* parentDraw = parent ? parent->drawObject.get() : nullptr;
    // A missing parent, or one without a draw object, counts as lying at 0. Both copies are
    // written so that the offset outlives the draw object.
    drawObject->offsetX = drawObject->x - (parentDraw ? parentDraw->x : 0.0f);
    drawObject->offsetY = drawObject->y - (parentDraw ? parentDraw->y : 0.0f);
    offsetInParent = {drawObject->offsetX, drawObject->offsetY};
}

float CElemeBaseAttrModel::GetOffsetX() const
{
    // Without a parent the offset is the page position, whatever offset is stored.
    if (!parent)
        return static_cast<float>(GetLeft());
    return drawObject ? drawObject->offsetX : offsetInParent.x;
}

float CElemeBaseAttrModel::GetOffsetY() const
{
    if (!parent)
        return static_cast<float>(GetTop());
    return drawObject ? drawObject->offsetY : offsetInParent.y;
}

float CElemeBaseAttrModel::GetOffsetRight() const
{
    return GetOffsetX() + static_cast<float>(GetWidth());
}

float CElemeBaseAttrModel::GetOffsetBottom() const
{
    return GetOffsetY() + static_cast<float>(GetHeight());
}

int CElemeBaseAttrModel::GetLeftInContainer() const
{
    // Positioned elements are measured from inside the parent's border, others from inside its
    // padding too. With the parent at 100, a border of 2 and a padding of 10, a child at 120 gives
    // 18 when positioned and 8 otherwise.
    if (!parent)
        return GetLeft();
    const int edge = IsPositioned() ? parent->GetLeft() + parent->GetBorderLeftWidth()
                                    : parent->GetContentLeft();
    return GetLeft() - edge;
}

int CElemeBaseAttrModel::GetTopInContainer() const
{
    if (!parent)
        return GetTop();
    const int edge = IsPositioned() ? parent->GetTop() + parent->GetBorderTopWidth()
                                    : parent->GetContentTop();
    return GetTop() - edge;
}

int CElemeBaseAttrModel::GetRightInContainer() const
{
    // The distance from the child's right edge to the container's, negative when the child sticks
    // out. Without a parent the page width is the edge, or 0 when there is no page either.
    int edge = 0;
    if (!parent)
        edge = page ? page->width : 0;
    else if (IsPositioned())
        edge = parent->GetRight() - parent->GetBorderRightWidth();
    else
        edge = parent->GetContentRight();
    return edge - GetRight();
}

int CElemeBaseAttrModel::GetBottomInContainer() const
{
    int edge = 0;
    if (!parent)
        edge = page ? page->height : 0;
    else if (IsPositioned())
        edge = parent->GetBottom() - parent->GetBorderBottomWidth();
    else
        edge = parent->GetContentBottom();
    return edge - GetBottom();
}

int CElemeBaseAttrModel::GetContentLeft() const
{
    // Border widths are already whole pixels; padding keeps its fraction until the sum is cut, so
    // 10 + 1 + 7.6 gives 18.
    return static_cast<int>(static_cast<float>(GetLeft() + GetBorderLeftWidth()) + GetPaddingLeft());
}

int CElemeBaseAttrModel::GetContentTop() const
{
    return static_cast<int>(static_cast<float>(GetTop() + GetBorderTopWidth()) + GetPaddingTop());
}

int CElemeBaseAttrModel::GetContentRight() const
{
    return static_cast<int>(static_cast<float>(GetRight() - GetBorderRightWidth()) - GetPaddingRight());
}

int CElemeBaseAttrModel::GetContentBottom() const
{
    return static_cast<int>(static_cast<float>(GetBottom() - GetBorderBottomWidth()) - GetPaddingBottom());
}

int CElemeBaseAttrModel::GetContentWidth() const
{
    // Cut once from the whole sum, so it can differ by a pixel from the content edges. From 10 to
    // 200 with borders of 1 and paddings of 7.6, the edges are 18 and 191, 173 apart, but the
    // width is 172. It is not clamped and goes negative when borders and padding exceed the
    // element.
    return static_cast<int>(static_cast<float>(GetWidth() - GetBorderLeftRight()) - GetPaddingLeftRight());
}

int CElemeBaseAttrModel::GetContentHeight() const
{
    return static_cast<int>(static_cast<float>(GetHeight() - GetBorderTopBottom()) - GetPaddingTopBottom());
}

int CElemeBaseAttrModel::SideBorderWidth(const CBorderSide CBorderStyle::*side) const
{
    // The side is chosen by a member pointer, which lets the four getters share one null check; no
    // style record means no border.
    const CStyleTable* table = GetStyleTable();
    return table ? static_cast<int>((table->border.*side).width.pixel) : 0;
}

int CElemeBaseAttrModel::GetBorderLeftWidth() const
{
    return SideBorderWidth(&CBorderStyle::left);
}

int CElemeBaseAttrModel::GetBorderTopWidth() const
{
    return SideBorderWidth(&CBorderStyle::top);
}

int CElemeBaseAttrModel::GetBorderRightWidth() const
{
    return SideBorderWidth(&CBorderStyle::right);
}

int CElemeBaseAttrModel::GetBorderBottomWidth() const
{
    return SideBorderWidth(&CBorderStyle::bottom);
}

int CElemeBaseAttrModel::GetBorderLeftRight() const
{
    const CStyleTable* table = GetStyleTable();
    if (!table)
        return 0;
    // The widths are added before cutting, so two borders of 1.5 count as 3 here but as 1 each in
    // the single-side getters.
    return static_cast<int>(table->border.left.width.pixel + table->border.right.width.pixel);
}

int CElemeBaseAttrModel::GetBorderTopBottom() const
{
    const CStyleTable* table = GetStyleTable();
    if (!table)
        return 0;
    return static_cast<int>(table->border.top.width.pixel + table->border.bottom.width.pixel);
}

float CElemeBaseAttrModel::PaddingSide(const CUnitValue CBoxSides::*side) const
{
    // Without a padding record every side is 0.
    return padding ? (padding.get()->*side).pixel : 0.0f;
}

float CElemeBaseAttrModel::GetPaddingLeft() const
{
    return PaddingSide(&CBoxSides::left);
}

float CElemeBaseAttrModel::GetPaddingTop() const
{
    return PaddingSide(&CBoxSides::top);
}

float CElemeBaseAttrModel::GetPaddingRight() const
{
    return PaddingSide(&CBoxSides::right);
}

float CElemeBaseAttrModel::GetPaddingBottom() const
{
    return PaddingSide(&CBoxSides::bottom);
}

float CElemeBaseAttrModel::GetPaddingLeftRight() const
{
    return GetPaddingLeft() + GetPaddingRight();
}

float CElemeBaseAttrModel::GetPaddingTopBottom() const
{
    return GetPaddingTop() + GetPaddingBottom();
}

float CElemeBaseAttrModel::GetMarginLeft() const
{
    return margins.left.pixel;
}

float CElemeBaseAttrModel::GetMarginTop() const
{
    return margins.top.pixel;
}

float CElemeBaseAttrModel::GetMarginRight(bool clampNegative) const
{
    const float value = margins.right.pixel;
    // Only the caller that asks for it sees -5 as 0; otherwise the negative margin comes through.
    return clampNegative && value < 0.0f ? 0.0f : value;
}

float CElemeBaseAttrModel::GetMarginBottom() const
{
    return margins.bottom.pixel;
}

void CElemeBaseAttrModel::ShiftX(int dx)
{
    if (dx == 0)
        return;
    // The fallback fields and the draw object are moved together, so they stay in step. The
    // margins and the children are left as they are.
    outerRect.left += dx;
    outerRect.right += dx;
    offsetInParent.x += static_cast<float>(dx);
    if (drawObject) {
        drawObject->x += static_cast<float>(dx);
        drawObject->offsetX += static_cast<float>(dx);
    }
}

void CElemeBaseAttrModel::ShiftY(int dy)
{
    if (dy == 0)
        return;
    outerRect.top += dy;
    outerRect.bottom += dy;
    offsetInParent.y += static_cast<float>(dy);
    if (drawObject) {
        drawObject->y += static_cast<float>(dy);
        drawObject->offsetY += static_cast<float>(dy);
    }
}

bool CElemeBaseAttrModel::IsInViewport() const
{
    // An element that cannot be tested, for want of a draw object or a view size, counts as
    // visible.
    if (!drawObject)
        return true;
    if (drawObject->GetScreenRight() < 0.0f || drawObject->GetScreenBottom() < 0.0f)
        return false;
    const CViewSize* view = drawObject->viewSize;
    if (!view)
        return true;
    // Touching an edge still counts as inside, here as well as in the test against 0 above.
    return drawObject->GetScreenLeft() <= static_cast<float>(view->width)
        && drawObject->GetScreenTop() <= static_cast<float>(view->height);
}

// ---- Lengths as text ----

std::wstring CElemeBaseAttrModel::GetLeftText()
{
    return OffsetText(&CBoxSides::left);
}

std::wstring CElemeBaseAttrModel::GetTopText()
{
    return OffsetText(&CBoxSides::top);
}

std::wstring CElemeBaseAttrModel::OffsetText(CUnitValue CBoxSides::*side)
{
    const bool positioned = IsPositioned();
    // Positioned elements use their offsets, others their margins. If the side asked for is unset,
    // or the position record is missing, the layout is run first to give it a chance to be filled.
    if (positioned ? !position || (position.get()->*side).IsUnset() : (margins.*side).IsUnset())
        Relayout();
    // Looked up after the relayout, which may have changed the record; if there is still none, the
    // text is empty.
    const CBoxSides* sides = positioned ? position.get() : &margins;
    return sides ? (sides->*side).ToCssText(0) : std::wstring();
}

std::wstring CElemeBaseAttrModel::GetMarginRightText()
{
    // An unset right margin triggers a relayout only for right-floating elements; the others get
    // the text of the unset value.
    if (margins.right.IsUnset() && arrangement == Arrangement::FloatRight)
        Relayout();
    return margins.right.ToCssText(0);
}

std::wstring CElemeBaseAttrModel::GetPositionText(int code)
{
    using Key = CElementResizer::EditKey;
    switch (code) {
    case Key::Left:
        return GetLeftText();
    case Key::Top:
        return GetTopText();
    case Key::Width:
        return GetWidthText();
    case Key::Height:
        return GetHeightText();
    default:
        return {};
    }
}

std::wstring CElemeBaseAttrModel::GetWidthText()
{
    // Not a pure read: an unset width is given the current content width and keeps it afterwards.
    if (width.IsUnset())
        SetUnitValueFromPixels(width, GetContentWidth(), 0);
    return width.ToCssText(0);
}

std::wstring CElemeBaseAttrModel::GetHeightText()
{
    // Stores the content height in an unset height, as GetWidthText does for the width.
    if (height.IsUnset())
        SetUnitValueFromPixels(height, GetContentHeight(), 0);
    return height.ToCssText(0);
}

// ---- Style, text and identity ----

CStyleTable* CElemeBaseAttrModel::GetStyleTable(bool create)
{
    // Null is a normal answer unless create is set, so callers that only look must pass false to
    // avoid adding a record.
    CStyleTable* current = drawObject ? drawObject->GetStyleTable() : style.get();
    if (current || !create)
        return current;
    style = std::make_unique<CStyleTable>();
    // The draw object answers later reads, so without this it would go on reporting no style.
    if (drawObject)
        drawObject->SetStyleTable(style.get());
    return style.get();
}

const CStyleTable* CElemeBaseAttrModel::GetStyleTable() const
{
    return drawObject ? drawObject->GetStyleTable() : style.get();
}

std::unique_ptr<CStyleTable> CElemeBaseAttrModel::SetStyleTable(std::unique_ptr<CStyleTable> newStyle)
{
    // The caller receives the old record and owns it; ignoring the result frees it. By then the
    // draw object already points at the new one. Passing null removes the style.
    std::swap(style, newStyle);
    if (drawObject)
        drawObject->SetStyleTable(style.get());
    return newStyle;
}

CFontStyle* CElemeBaseAttrModel::GetFont() const
{
    return drawObject ? drawObject->GetFontStyle() : font.get();
}

std::unique_ptr<CFontStyle> CElemeBaseAttrModel::SetFont(std::unique_ptr<CFontStyle> newFont)
{
    // Ownership passes as in SetStyleTable, which lets an undo action put the same record back
    // later.
    std::swap(font, newFont);
    if (drawObject)
        drawObject->SetFontStyle(font.get());
    return newFont;
}

void CElemeBaseAttrModel::SetPadding(std::unique_ptr<CBoxSides> newPadding)
{
    // The old padding is freed here and not returned, so the draw object's pointer has to be
    // renewed at once.
    padding = std::move(newPadding);
    if (drawObject)
        drawObject->SetPadding(padding.get());
}

std::wstring CElemeBaseAttrModel::GetText() const
{
    return drawObject ? drawObject->GetText() : text;
}

void CElemeBaseAttrModel::SetText(const std::wstring& newText)
{
    if (drawObject)
        drawObject->SetText(newText);
    // Stored here too, so the text is still known without a draw object.
    text = newText;
}

std::int32_t CElemeBaseAttrModel::GetInputType() const
{
    return drawObject ? drawObject->inputType : inputType;
}

CColorRGBA CElemeBaseAttrModel::GetBackgroundColor() const
{
    // The element's own style is not consulted: without a draw object the result is an unset
    // colour.
    if (!drawObject || !drawObject->GetStyleTable())
        return CColorRGBA();
    return drawObject->GetStyleTable()->backgroundColor;
}

void CElemeBaseAttrModel::AssignSerialName(CSerialCounter& counter)
{
    // A class name starting with '+' leaves the serial name alone and uses up no number.
    if (!className.empty() && className.front() == L'+')
        return;
    // Counted before use: with the prefix "a" and a count of 4, the element becomes "a5".
    ++counter.count;
    serialName = counter.prefix;
    AppendDecimal(serialName, counter.count);
}

void CElemeBaseAttrModel::SyncFromDrawObject()
{
    if (!drawObject)
        return;
    text = drawObject->GetText();
    inputType = drawObject->inputType;
    // GetRect reads the draw object here, so the edges stay the same when the element later has to
    // answer by itself.
    outerRect = GetRect();
    offsetInParent = {drawObject->offsetX, drawObject->offsetY};
}

bool CElemeBaseAttrModel::IsEditBlocked() const
{
    return drawObject && drawObject->editing != 0;
}

// ---- Predicates ----

bool CElemeBaseAttrModel::IsFloatMode() const
{
    // Narrower than IsFloating: floatLeft and leftOverflow do not count, and rightOverflow must be
    // exactly 1.
    return arrangement == Arrangement::FloatRight || rightOverflow == 1;
}

bool CElemeBaseAttrModel::IsFloating() const
{
    return floatLeft || arrangement == Arrangement::FloatRight || rightOverflow != 0 || leftOverflow != 0;
}

bool CElemeBaseAttrModel::IsFloatInMinParent() const
{
    return IsFloatMode() && parent && parent->width.unit == UnitCode::Min;
}

int CElemeBaseAttrModel::GetWidthSizing() const
{
    if (width.unit == UnitCode::Max || width.unit == UnitCode::Auto)
        return WidthSizing::Stretch;
    if (width.unit == UnitCode::Min)
        return WidthSizing::Shrink;
    // Everything else lands here, an unset width included.
    return WidthSizing::Fixed;
}

bool CElemeBaseAttrModel::IsHeightAuto() const
{
    // None counts as automatic but Unset does not, and neither does Max, which GetWidthSizing
    // treats as stretching.
    return height.unit == UnitCode::None || height.unit == UnitCode::Auto || height.unit == UnitCode::Min;
}

namespace {

bool IsSideSet(const CUnitValue& side)
{
    // Both Unset and None mean that no offset was given; an offset of 0 with a real unit counts as
    // set.
    return side.unit != UnitCode::Unset && side.unit != UnitCode::None;
}

bool IsSizingPairContent(const std::unique_ptr<CIntPair>& pair)
{
    return pair && pair->second == 2;
}

}

bool CElemeBaseAttrModel::IsWidthAutoAnchored() const
{
    // Needs offsets on both sides, as one alone does not determine a width.
    return width.unit == UnitCode::Auto && position && IsSideSet(position->left) && IsSideSet(position->right);
}

bool CElemeBaseAttrModel::IsHeightAutoAnchored() const
{
    return height.unit == UnitCode::Auto && position && IsSideSet(position->top) && IsSideSet(position->bottom);
}

bool CElemeBaseAttrModel::IsContentSized() const
{
    // The test for more than 1 keeps out negative values: -1 has the bit for 2 set as well.
    return width.unit == UnitCode::Min || IsSizingPairContent(firstSizingPair)
        || IsSizingPairContent(secondSizingPair) || (displayBits > 1 && (displayBits & 2) != 0);
}

bool CElemeBaseAttrModel::IsFormInput() const
{
    // Relies on the order of the kind codes: a kind numbered between Checkbox and Select becomes a
    // form input too.
    return kind == ElemeKind::TextInput || (kind >= ElemeKind::Checkbox && kind <= ElemeKind::Select);
}

bool CElemeBaseAttrModel::CanHoldChildren(bool textCounts) const
{
    // Kinds not listed can hold children, so a new kind that cannot must be added here. With
    // textCounts, an element that already has text is refused as well.
    switch (kind) {
    case ElemeKind::Image:
    case ElemeKind::TextInput:
    case ElemeKind::Checkbox:
    case ElemeKind::Radio:
    case ElemeKind::TextArea:
    case ElemeKind::Select:
    case ElemeKind::Template:
        return false;
    default:
        return !(textCounts && !GetText().empty());
    }
}

bool CElemeBaseAttrModel::CanHoldText() const
{
    // Text and children exclude each other, so existing children settle the answer before the kind
    // is looked at.
    if (!children.empty())
        return false;
    switch (kind) {
    case ElemeKind::Image:
    case ElemeKind::TextInput:
    case ElemeKind::Checkbox:
    case ElemeKind::Radio:
    case ElemeKind::TextArea:
    case ElemeKind::Select:
    case ElemeKind::Template:
    // These three may hold children, by CanHoldChildren, but no text of their own.
    case ElemeKind::Ul:
    case ElemeKind::Dl:
    case ElemeKind::Form:
        return false;
    default:
        return true;
    }
}

bool CElemeBaseAttrModel::IsChildlessBox() const
{
    return kind != ElemeKind::Template && children.empty();
}

// ---- Setters with a rule ----

void CElemeBaseAttrModel::FixMaxWidth(bool asked)
{
    // Only the unit changes; the number stored with it stays and is read as pixels from then on.
    if (asked && width.unit == UnitCode::Max)
        width.unit = UnitCode::Px;
}

void CElemeBaseAttrModel::FreeFloatWords()
{
    floatSaved.reset();
}

void CElemeBaseAttrModel::InheritDefaultBorder()
{
    // A root element keeps the value it has.
    if (parent)
        defaultBorder = parent->defaultBorder;
}

// ---- Geometry snapshot ----

void CElemeBaseAttrModel::SaveGeometrySnapshot()
{
    // The order matters: the snapshot clones the float pair, which the next call frees. An earlier
    // snapshot is replaced.
    geometrySnapshot = std::make_unique<CElemeGeometrySnapshot>(CurrentGeometry());
    FreeFloatWords();
}

CElemeGeometrySnapshot CElemeBaseAttrModel::CurrentGeometry() const
{
    CElemeGeometrySnapshot geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.margins = margins;
    // Otherwise the snapshot's position keeps its default, even if the element still carries a
    // position record.
    if (IsPositioned() && position)
        geometry.position = *position;
    // Cloned, so the snapshot stays valid when the element's own pair is freed or replaced.
    geometry.floatSaved = CloneIntPair(floatSaved.get());
    return geometry;
}
