/*
 * Paints items as a wrapping grid and lets the mouse hover and select them. Draw gives each item
 * its rectangle while the layout is dirty, and the mouse code tests against those stored
 * rectangles, so an item can be hit only after it has been painted. A press acts on the item that
 * the last mouse move found. Items are shared with the thumbnail loader, while the selection holds
 * plain pointers into the item list and must be emptied before the items go.
 */
#include "uikit/controls/CUIImageList.h"

#include "model/helpers/IdHelpers.h"
#include "platform/gfx/StringFormat.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"

#include <algorithm>

CUIImageList::CUIImageList()
{
    backColour_ = os::RGB(255, 255, 255);
}

CUIImageList::~CUIImageList()
{
    // The loader works with this window's handle, so it is stopped before the members are
    // destroyed.
    CUIThumbLoader::Stop(loader_);
}

bool CUIImageList::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    CUControls::Create(parent, rect, id, L"CUIImageList");
    CUIResourceManager& resources = UIToolkit().GetResourceManager();
    defaultPicture_ = resources.GetPng(kDefaultPicture);
    // Must come before CreateResources, which uses the font height to place the captions.
    fontHeight_ = resources.GetDefaultFontHeight(m_hWnd);
    CreateResources();
    return true;
}

void CUIImageList::CreateResources()
{
    // Centres one text line in the caption band: a font height of 14 gives (24 - 14) / 2 = 5.
    captionOffset_ = (kCaptionBand - fontHeight_) / 2;
    cellBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
    hoverBrush_ = CreateSolidBrush(os::RGB(140, 140, 140));
    selectedBrush_ = CreateSolidBrush(os::RGB(57, 57, 57));
    highlightTextBrush_ = CreateSolidBrush(os::RGB(255, 255, 255));
}

void CUIImageList::AddItemNoLoad(ImageListItem* item)
{
    // The list takes ownership, so the same raw pointer must not be added twice. The item is
    // neither queued for loading nor shown at once; RestartLoader hands over the whole list,
    // including items added this way.
    items_.emplace_back(item);
}

void CUIImageList::AddItem(ImageListItem* item)
{
    SetLayoutDirty();
    items_.emplace_back(item);
    // A new loader is given the complete list, which already contains this item, so the item must
    // not be queued again.
    if (!loader_) {
        StartLoader();
        return;
    }
    loader_->AddItem(items_.back());
    Invalidate(false);
}

void CUIImageList::StartLoader()
{
    loader_ = std::make_shared<CUIThumbLoader>(items_);
    // Needs the window handle, so the control must have been created. The cell size is passed
    // along as the size for the thumbnails.
    loader_->Start(NewGuidId(), cellWidth_, cellHeight_, m_hWnd);
}

void CUIImageList::RestartLoader()
{
    CUIThumbLoader::Stop(loader_);
    StartLoader();
}

void CUIImageList::ClearItems()
{
    SetLayoutDirty();
    // The selection and the hover index refer to entries of items_, so both are reset before the
    // items are released.
    selection_.clear();
    hover_ = -1;
    items_.clear();
    CUIThumbLoader::Stop(loader_);
}

void CUIImageList::Draw(gfx::Graphics* g)
{
    const bool dirty = IsLayoutDirty();
    const int rightLimit = clientSize_.cx - padding_.right;
    int x = padding_.left;
    int y = padding_.top;
    const gfx::Font font(textFont_.face.empty() ? DefaultFace() : textFont_.face, textFont_.size);
    const gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    // Held for the whole loop because the worker fills in pictures while this code tests and draws
    // them.
    std::lock_guard pictures(CUIThumbLoader::PictureLock());
    for (int index = 0; index < int(items_.size()); ++index) {
        ImageListItem& item = *items_[std::size_t(index)];
        // With the default sizes a box is 10 + 50 + 10 = 70 wide and 10 + 50 + 5 + 24 = 89 high,
        // caption band included.
        if (dirty)
            item.rect = {x, y, x + BoxWidth(), y + BoxHeight()};
        const os::RECT& box = item.rect;
        const int cellLeft = box.left + cellPadding_.left;
        const int cellTop = box.top + cellPadding_.top;
        // Selection wins over hover. The cell is then painted white again, so the colour remains
        // only as a margin around the picture and behind the caption.
        const gfx::SolidBrush* fill = item.selected ? selectedBrush_.get() : index == hover_ ? hoverBrush_.get() : nullptr;
        if (fill) {
            g->FillRectangle(*fill, float(box.left), float(box.top), float(box.Width()), float(box.Height()));
            g->FillRectangle(*cellBrush_, float(cellLeft), float(cellTop), float(cellWidth_), float(cellHeight_));
        }
        const gfx::Bitmap* picture = item.image ? item.image.get() : defaultPicture_;
        if (picture) {
            // The offset belongs to the loaded thumbnail; the default picture starts at the cell
            // corner.
            const os::POINT offset = item.image ? item.offset : os::POINT{};
            g->DrawImage(*picture, float(cellLeft + offset.x), float(cellTop + offset.y));
        }
        g->DrawString(item.caption, font,
                      {float(cellLeft), float(cellTop + cellHeight_ + captionOffset_), float(cellWidth_),
                       float(fontHeight_)},
                      format, fill ? *highlightTextBrush_ : *textBrush_);
        x += BoxWidth();
        if (x > rightLimit) {
            x = padding_.left;
            y += BoxHeight();
        }
    }
    paintedCount_ = int(items_.size());
}

void CUIImageList::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    // Items added since the last paint have no rectangle yet, and after ClearItems the painted
    // count can exceed the list. With 5 painted and 2 added, 5 are tested; after clearing, none.
    const int count = std::min(paintedCount_, int(items_.size()));
    // While the pointer stays in the same box there is nothing to search or repaint.
    if (hover_ >= 0 && hover_ < count && items_[std::size_t(hover_)]->rect.Contains(point))
        return;
    int found = -1;
    for (int index = 0; index < count; ++index)
        if (items_[std::size_t(index)]->rect.Contains(point)) {
            found = index;
            break;
        }
    if (found != hover_) {
        hover_ = found;
        Invalidate(false);
    }
}

void CUIImageList::OnLButtonDown(os::MouseFlags flags, os::POINT point)
{
    if (hover_ < 0 || hover_ >= int(items_.size()))
        return;
    ImageListItem* item = items_[std::size_t(hover_)].get();
    // Keeps each item's flag and selection_ in step. With A selected, Shift on B gives A and B,
    // Shift on A then leaves B, and a plain press on C leaves only C. With multiple selection off,
    // Shift has no effect.
    if (multiSelect_ && IsKeyDown(os::VK_SHIFT)) {
        item->selected = item->selected ? 0 : 1;
        if (item->selected)
            selection_.push_back(item);
        else
            std::erase(selection_, item);
    } else {
        for (ImageListItem* selected : selection_)
            selected->selected = 0;
        selection_.assign(1, item);
        item->selected = 1;
    }
    Invalidate(false);
    // SendMessage returns only after the parent has handled it, so the selection is updated first
    // and the parent sees the new state.
    if (parentHwnd_)
        os::SendMessage(parentHwnd_, ImageListMsg::ItemPressed, reinterpret_cast<os::WPARAM>(item),
                        reinterpret_cast<os::LPARAM>(this));
}
