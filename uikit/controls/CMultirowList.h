/*
 * Declares a list that owns its items, keeps their summed height and caches its fonts. The host
 * sets fonts and paddings first, then adds items, since an item's height is worked out on adding;
 * colours and callbacks can change at any time and show at the next paint or click. Selection and
 * hover only point into the owned items.
 */
#pragma once
// A vertical list of small blocks of text lines, each line with its own
// font, plus an optional icon. A click selects an item; the host hears of
// selection and right clicks through two callbacks. It does not scroll.
#include "uikit/base/CUControls.h"
#include "uikit/controls/MListItem.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CMultirowList : public CUControls {
public:
    using SelectCallback = std::function<void(MListItem*, int)>;
    using ContextCallback = std::function<void(MListItem*, os::POINT)>;

    CMultirowList();
    ~CMultirowList() override;

    bool Create(os::CWnd* parent, const os::RECT& rect, os::UINT id);
    void SetFont(int size, const std::wstring& name);
    // Items already added keep their old height until RemeasureItem is called for them; the same
    // goes for the line padding.
    void SetItemPadding(int padding) { itemPadding_ = {padding, padding, padding, padding}; }
    void SetLinePadding(int padding) { linePadding_ = {padding, padding, padding, padding}; }
    void SetHoverColor(os::COLORREF colour) { hoverColour_ = colour; }
    void SetSelectedColor(os::COLORREF colour) { selectedColour_ = colour; }
    void SetSelectedHoverColor(os::COLORREF colour) { selectedHoverColour_ = colour; }
    void SetSelectedTextColor(os::COLORREF colour) { selectedTextColour_ = colour; }
    void SetSelectOnContextMenu(bool select) { selectOnContextMenu_ = select ? 1 : 0; }
    void SetIconCentered(bool centred) { iconCentred_ = centred ? 1 : 0; }
    // The item is null when a click on empty space cleared the selection; the number passed is 1
    // in every call.
    void SetSelectCallback(SelectCallback callback) { onSelect_ = std::move(callback); }
    void SetContextMenuCallback(ContextCallback callback) { onContext_ = std::move(callback); }

    // Takes ownership of a heap-allocated item, which must not be null or added twice. It does not
    // repaint.
    void AddItem(MListItem* item);
    // To be called after an item's lines change, or the total height and the items below it stay
    // where they were.
    void RemeasureItem(MListItem* item, bool redraw);
    void SelectItem(MListItem* item, bool redraw);
    void ClearSelection(bool redraw);
    // The set is ordered by address, so with several items selected this need not be the topmost
    // one.
    MListItem* GetFirstSelectedItem() const { return selection_.empty() ? nullptr : *selection_.begin(); }
    void DeleteItem(MListItem* item, bool redraw);
    void UpdateScrollBar() { Invalidate(false); }

    // Can exceed the client height; items past the bottom edge are not painted.
    int GetTotalHeight() const { return totalHeight_; }
    std::size_t CachedFontCount() const { return fonts_.size(); }
    const std::vector<MListItem*>& Items() const { return items_; }

    void OnMouseLeave() override;
    void Draw(gfx::Graphics* g) override;
    void DescribeItems(os::ItemSink& sink) const override;

protected:
    void OnSize(int width, int height) override;
    void OnMouseMove(os::MouseFlags flags, os::POINT point) override;
    void OnLButtonDown(os::MouseFlags flags, os::POINT point) override;
    void OnContextMenu(os::HWND window, os::POINT screen) override;

private:
    int Measure(MListItem* item);
    const gfx::Font& FontFor(const MListItemLine& line);
    void ClickSelect(bool rightClick);
    bool IsSelected(MListItem* item) const { return selection_.count(item) != 0; }

    std::vector<MListItem*> items_;
    std::set<MListItem*> selection_;
    int totalHeight_ = 0;
    int firstPainted_ = 0;
    int paintedCount_ = 0;
    MListItem* hover_ = nullptr;
    // In these four colours kNoColor means unset: the fill is left out, or the text keeps its
    // line's own colour.
    os::COLORREF hoverColour_ = kNoColor;
    os::COLORREF selectedColour_ = kNoColor;
    os::COLORREF selectedHoverColour_ = kNoColor;
    os::COLORREF selectedTextColour_ = kNoColor;
    os::RECT itemPadding_{0, 0, 0, 0};
    os::RECT linePadding_{0, 0, 0, 0};
    int fontSize_ = 12;
    std::wstring fontName_;
    std::map<std::wstring, std::unique_ptr<gfx::Font>> fonts_;
    SelectCallback onSelect_;
    ContextCallback onContext_;
    int selectOnContextMenu_ = 1;
    int iconCentred_ = 1;
};
