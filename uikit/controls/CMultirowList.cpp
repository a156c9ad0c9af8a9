/*
 * Measures, paints and hit-tests a stack of multi-line text items. Measure fixes an item's height
 * when it is added, Draw adds the heights up into each item's y, and the mouse handlers and
 * DescribeItems read that y back, so positions are current only after a paint. A click acts on the
 * hover item: OnMouseMove finds it, and ClickSelect makes it the selection and tells the host.
 * Hover and selection hold plain pointers to items the list owns, so DeleteItem clears them before
 * it frees the item.
 */
#include "uikit/controls/CMultirowList.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/ItemSink.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kTextGap = 5;
// Added to the height of a line's text box only; the step to the next line leaves it out, so it
// gives glyphs room without spreading the lines.
constexpr int kLineRectExtra = 10;

}

CMultirowList::CMultirowList() : fontName_(UIToolkit().defaultFontName) {}

CMultirowList::~CMultirowList()
{
    for (MListItem* item : items_)
        delete item;
}

bool CMultirowList::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    clientSize_ = {rect.Width(), rect.Height()};
    return CUControls::Create(parent, rect, id, L"CUAdvertisChild");
}

void CMultirowList::SetFont(int size, const std::wstring& name)
{
    fontSize_ = size;
    fontName_ = name;
}

int CMultirowList::Measure(MListItem* item)
{
    const std::wstring listFace = fontName_.empty() ? DefaultFace() : fontName_;
    int height = itemPadding_.top + itemPadding_.bottom;
    for (const auto& line : item->lines) {
        if (line->fontName.empty())
            line->fontName = listFace;
        if (line->fontSize == 0)
            line->fontSize = fontSize_;
        if (line->color == kNoColor)
            line->color = 0;
        float width = 0;
        float measured = 0;
        // One sample character stands for the whole line, so the height depends on the font and
        // not on the text, and an empty line still takes up its space.
        if (UIToolkit().MeasureTextF(m_hWnd, L"我", line->fontName, float(line->fontSize), &width, &measured, true,
                                  line->bold != 0)
            && measured > 0)
            line->height = int(measured);
        else
            line->height = UIToolkit().GetResourceManager().GetDefaultFontHeight(m_hWnd);
        height += line->height + linePadding_.top + linePadding_.bottom;
    }
    item->height = height;
    return height;
}

void CMultirowList::AddItem(MListItem* item)
{
    totalHeight_ += Measure(item);
    items_.push_back(item);
}

void CMultirowList::RemeasureItem(MListItem* item, bool redraw)
{
    // Measure overwrites the item's height, so the old one is read first and only the difference
    // goes into the total.
    const int before = item->height;
    totalHeight_ += Measure(item) - before;
    if (redraw)
        Invalidate(false);
}

// Adds to the selection without clearing it and without calling the host, so repeated calls can
// select several items, while a click always leaves one.
void CMultirowList::SelectItem(MListItem* item, bool redraw)
{
    if (!item || IsSelected(item))
        return;
    selection_.insert(item);
    if (redraw)
        Invalidate(false);
}

void CMultirowList::ClearSelection(bool redraw)
{
    if (selection_.empty())
        return;
    selection_.clear();
    if (redraw)
        Invalidate(false);
}

// The item must belong to this list, since its height is taken off the total and it is freed. The
// select callback is not called, even if the item was selected.
void CMultirowList::DeleteItem(MListItem* item, bool redraw)
{
    if (!item)
        return;
    hover_ = nullptr;
    selection_.erase(item);
    std::erase(items_, item);
    totalHeight_ -= item->height;
    delete item;
    if (redraw)
        Invalidate(false);
}

// Each mix of face, size and weight is created once and kept as long as the list lives, so
// painting does not build fonts again and the returned reference stays valid.
const gfx::Font& CMultirowList::FontFor(const MListItemLine& line)
{
    const std::wstring key = line.fontName + std::to_wstring(line.fontSize) + std::to_wstring(line.bold);
    auto& font = fonts_[key];
    if (!font)
        font = std::make_unique<gfx::Font>(line.fontName, float(line.fontSize),
                                           line.bold ? gfx::FontStyleBold : gfx::FontStyleRegular);
    return *font;
}

void CMultirowList::Draw(gfx::Graphics* g)
{
    const int width = clientSize_.cx;
    const int height = clientSize_.cy;
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetAlignment(gfx::StringAlignment::Near);
    format.SetLineAlignment(gfx::StringAlignment::Near);
    int y = 0;
    firstPainted_ = -1;
    paintedCount_ = 0;
    for (int index = 0; index < int(items_.size()); ++index) {
        MListItem* item = items_[index];
        // Set for items outside the client area too, before the test that skips them, because hit
        // tests and DescribeItems walk those items as well.
        item->y = y;
        y += item->height;
        if (item->y + item->height <= 0 || item->y >= height)
            continue;
        if (firstPainted_ < 0)
            firstPainted_ = index;
        ++paintedCount_;
        const bool selected = IsSelected(item);
        bool hoverFilled = false;
        if (item == hover_ && hoverColour_ != kNoColor) {
            g->FillRectangle(gfx::SolidBrush(gfx::Color::FromColorRef(hoverColour_)), 0.0f, float(item->y),
                             float(width), float(item->height));
            hoverFilled = true;
        }
        if (selected && selectedColour_ != kNoColor) {
            // The combined colour needs a hover colour to be set as well; without one hoverFilled
            // stays false and the plain selected colour is used.
            const os::COLORREF fill =
                hoverFilled && selectedHoverColour_ != kNoColor ? selectedHoverColour_ : selectedColour_;
            g->FillRectangle(gfx::SolidBrush(gfx::Color::FromColorRef(fill)), 0.0f, float(item->y), float(width),
                             float(item->height));
        }
        int textX = itemPadding_.left;
        if (iconSheet_) {
            const int column = selected && item->selectedIcon >= 0 ? item->selectedIcon : item->icon;
            // An item 48 high with a 16 pixel icon gives an offset of 16; the lower bound of 0
            // keeps a taller icon from starting above its item.
            const int offset = iconCentred_ ? std::max(0, (item->height - iconSize_.cy) / 2)
                                            : itemPadding_.top + linePadding_.top;
            if (column >= 0)
                g->DrawImage(*iconSheet_,
                             gfx::RectF{float(itemPadding_.left), float(item->y + offset), float(iconSize_.cx),
                                        float(iconSize_.cy)},
                             gfx::RectF{float(column * iconSize_.cx), float(iconRow_), float(iconSize_.cx),
                                        float(iconSize_.cy)});
            // The text moves right whenever there is a sheet, even for an item without an icon, so
            // that all texts line up.
            textX = itemPadding_.left + iconSize_.cx + linePadding_.left + kTextGap;
        }
        int lineY = item->y + itemPadding_.top;
        for (const auto& line : item->lines) {
            const os::COLORREF colour =
                selected && selectedTextColour_ != kNoColor ? selectedTextColour_ : line->color;
            g->DrawString(line->text, FontFor(*line),
                          {float(textX), float(lineY + linePadding_.top),
                           float(width - itemPadding_.left - itemPadding_.right), float(line->height + kLineRectExtra)},
                          format, gfx::SolidBrush(gfx::Color::FromColorRef(colour)));
            lineY += line->height + linePadding_.top + linePadding_.bottom;
        }
    }
    // Nothing was painted; paintedCount_ is 0 and tells the mouse code so, while the index goes
    // back to a valid start for its loop.
    if (firstPainted_ < 0)
        firstPainted_ = 0;
}

// Each block named by its first line; the lines after it as its parts.
void CMultirowList::DescribeItems(os::ItemSink& sink) const
{
    CUControls::DescribeItems(sink);
    for (MListItem* item : items_) {
        if (item->lines.empty())
            continue;
        sink.Item({.text = item->lines.front()->text,
                   .rect = {0, item->y, clientSize_.cx, item->y + item->height},
                   .selected = IsSelected(item)});
        // The first line already named the block, so the parts start one full line step below it.
        int lineY = item->y + itemPadding_.top + item->lines.front()->height + linePadding_.top + linePadding_.bottom;
        for (std::size_t i = 1; i < item->lines.size(); ++i) {
            const MListItemLine& line = *item->lines[i];
            sink.Item({.text = line.text,
                       .rect = {itemPadding_.left, lineY, clientSize_.cx - itemPadding_.right,
                                lineY + line.height + linePadding_.top + linePadding_.bottom},
                       .level = 1});
            lineY += line.height + linePadding_.top + linePadding_.bottom;
        }
    }
}

void CMultirowList::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    Invalidate(false);
}

void CMultirowList::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    TrackMouse(point.x, point.y);
    if (paintedCount_ == 0)
        return;
    // Both edges count as inside, so neighbours share one: with items at 0 to 48 and 48 to 96, y =
    // 48 keeps whichever of them is already hovered.
    if (hover_ && point.y >= hover_->y && point.y <= hover_->y + hover_->height)
        return;
    for (int index = firstPainted_; index < int(items_.size()); ++index) {
        MListItem* item = items_[index];
        if (point.y >= item->y && point.y <= item->y + item->height) {
            hover_ = item;
            Invalidate(false);
            return;
        }
    }
    hover_ = nullptr;
}

void CMultirowList::OnMouseLeave()
{
    if (hover_) {
        // Only the row that loses its hover fill is repainted, and its box is taken before hover_
        // is cleared.
        const os::RECT row{0, hover_->y, clientSize_.cx, hover_->y + hover_->height};
        InvalidateRect(&row, false);
    }
    hover_ = nullptr;
}

// Needs a hover item; both callers check for one. A right click always moves the selection, and
// selectOnContextMenu_ decides only whether the host hears of it.
void CMultirowList::ClickSelect(bool rightClick)
{
    const bool notify = !rightClick || selectOnContextMenu_;
    // Clicking the sole selected item again notifies the host but repaints nothing. With several
    // selected, the click narrows the selection to the item under the mouse.
    if (selection_.size() <= 1 && IsSelected(hover_)) {
        if (notify && onSelect_)
            onSelect_(hover_, 1);
        return;
    }
    selection_.clear();
    selection_.insert(hover_);
    if (notify && onSelect_)
        onSelect_(hover_, 1);
    Invalidate(false);
}

void CMultirowList::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    // Brings the hover item up to date with the press point, as the selection below relies on it.
    OnMouseMove(flags, point);
    if (hover_) {
        ClickSelect(false);
    } else {
        selection_.clear();
        if (onSelect_)
            onSelect_(nullptr, 1);
        Invalidate(false);
    }
    DefaultHandling();
}

void CMultirowList::OnContextMenu(os::HWND window, os::POINT screen)
{
    if (!onContext_)
        return;
    // With no item under the mouse the menu opens only if something was selected; that selection
    // is then cleared and the host gets null.
    if (selection_.empty() && !hover_)
        return;
    if (hover_) {
        ClickSelect(true);
    } else {
        selection_.clear();
        if (selectOnContextMenu_ && onSelect_)
            onSelect_(nullptr, 1);
        Invalidate(false);
    }
    // hover_ is read again here: if the select callback deleted the item, DeleteItem has set it to
    // null.
    onContext_(hover_, screen);
}
