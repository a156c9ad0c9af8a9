// The header bar's strips: their items, widths, collapsing and placing.
#include "shell/CUIHead.h"

#include <algorithm>

namespace {

// One row per header item. The strip number indexes kStripIds and the width table, while the id
// links the item to its states, its events and its collapsed entry.
struct HeadItem {
    int strip;
    int id;
    const wchar_t* label;
    int icon;
};

// In strip order: an item's index is its position within its strip.
constexpr HeadItem kItems[] = {
    {0, CUIHead::kItemNew, L"新建", 25},
    {0, CUIHead::kItemSave, L"保存", 26},
    {0, CUIHead::kItemPreview, L"预览", 27},
    {0, CUIHead::kItemGenerate, L"生成", 28},
    {0, CUIHead::kItemLayout, L"排版", 29},
    {0, CUIHead::kItemEvents, L"事件", 30},
    {0, CUIHead::kItemLock, L"锁定", 31},
    {0, CUIHead::kItemHide, L"隐藏", 32},
    {1, CUIHead::kItemFont, L"字样", 33},
    {1, CUIHead::kItemBackground, L"背景", 34},
    {1, CUIHead::kItemBorder, L"边框", 35},
    {1, CUIHead::kItemPadding, L"内框", 36},
    {1, CUIHead::kItemMargin, L"外框", 37},
    {1, CUIHead::kItemPosition, L"定位", 38},
    {1, CUIHead::kItemScript, L"脚本", 39},
    {2, CUIHead::kItemAnimation, L"动画", 40},
    {2, CUIHead::kItemShadow, L"阴影", 41},
    {2, CUIHead::kItemRadius, L"弧度", 42},
    {2, CUIHead::kItemRotate, L"旋转", 47},
    {2, CUIHead::kItemScale, L"缩放", 48},
    {2, CUIHead::kItemTranslate, L"平移", 49},
    {2, CUIHead::kItemSkew, L"倾斜", 43},
    {2, CUIHead::kItemTransition, L"过渡", 44},
};

// Item count times 56 px: eight items in each outer strip, seven in the middle one. Adding or
// moving a row in kItems means adjusting these widths and kFullWidth too.
constexpr int kDefaultStripWidth[CUIHead::kStripCount] = {448, 392, 448};
// The full set of strips; the last 56 px of the bar stay empty.
constexpr int kFullWidth = 1344;
// Collapses whenever the bar has no spare width, even if the strips would fit exactly.
constexpr int kFirstCollapse = CUIHead::kItemScript;
// Collapsed one per step while the bar is still too narrow.
constexpr int kCollapseOrder[] = {
    CUIHead::kItemLock,   CUIHead::kItemHide,  CUIHead::kItemAnimation, CUIHead::kItemShadow,
    CUIHead::kItemRadius, CUIHead::kItemSkew,  CUIHead::kItemTransition, CUIHead::kItemPreview,
};

constexpr int kStripTopPadding = 5;
// Box and side paddings add up to 46 + 5 + 5 = 56 px, the share of one item in kDefaultStripWidth.
constexpr int kItemBoxWidth = 46;
constexpr int kItemSidePadding = 5;
constexpr int kIconRow = 180;
constexpr int kLabelSize = 12;

}

// Counts up while the strip number repeats and restarts at 0 when it changes, so the rows of a
// strip must stay together in kItems. kItemSave gives {0, 1} and kItemFont {1, 0}. An id outside
// the table yields the default place, which callers recognise by a negative strip.
CUIHead::ItemPlace CUIHead::PlaceOf(int id)
{
    ItemPlace place;
    int index = 0;
    int strip = -1;
    for (const HeadItem& item : kItems) {
        index = item.strip == strip ? index + 1 : 0;
        strip = item.strip;
        if (item.id == id)
            return {strip, index};
    }
    return place;
}

// Works out collapsed_, gap_ and the strip widths from scratch on each call, so items hidden in a
// narrow bar return once it widens.
void CUIHead::ComputeLayout(int width)
{
    int widths[kStripCount] = {kDefaultStripWidth[0], kDefaultStripWidth[1], kDefaultStripWidth[2]};
    collapsed_.clear();
    gap_ = 0;
    const int available = width - kStripsLeft;
    if (available > kFullWidth) {
        // With 1500 px available, 156 are spare and the gap is 52. A gap follows each strip, so
        // the third share lies right of the last one.
        gap_ = (width - kStripsLeft - kFullWidth) / 3;
    } else {
        // With 1200 px available the deficit is 144. If kItemWidth is 56, the script item brings
        // it to 88, lock to 32 and hide to -24, where the loop stops; the strips are then 336, 336
        // and 448 wide.
        int deficit = kFullWidth - available;
        auto collapse = [&](int id) {
            collapsed_.push_back(id);
            widths[PlaceOf(id).strip] -= kItemWidth;
            deficit -= kItemWidth;
        };
        collapse(kFirstCollapse);
        for (int id : kCollapseOrder) {
            if (deficit <= 0)
                break;
            collapse(id);
        }
    }
    for (int strip = 0; strip < kStripCount; ++strip)
        stripWidth_[kStripIds[strip]] = widths[strip];
}

bool CUIHead::IsItemShown(int id) const
{
    return std::find(collapsed_.begin(), collapsed_.end(), id) == collapsed_.end();
}

int CUIHead::StripWidth(os::UINT stripId) const
{
    auto found = stripWidth_.find(stripId);
    return found == stripWidth_.end() ? 0 : found->second;
}

os::RECT CUIHead::StripRect(int strip, int left) const
{
    return {left, 0, left + StripWidth(kStripIds[strip]), kStripHeight};
}

// The layout comes first because the rectangles and shown flags below read its result. Collapsed
// items are added as well, so positions in a strip keep matching PlaceOf and Relayout can show
// them again.
void CUIHead::BuildStrips()
{
    ComputeLayout(width_);
    int left = kStripsLeft;
    for (int strip = 0; strip < kStripCount; ++strip) {
        CUITxtIcoButtom& row = strips_[strip];
        const os::RECT rect = StripRect(strip, left);
        row.CUControls::SetPadding(0, kStripTopPadding, 0, 0);
        row.SetIconSize(kItemBoxWidth, kStripHeight);
        row.SetPadding(kItemSidePadding, 0, kItemSidePadding, 0);
        row.SetText(L"", 0, L"", kTextColour, kLabelSize);
        row.Create(this, rect, kStripIds[strip]);
        row.SetSheetIcon20(kIconRow);
        // The item's id is its icon column; the sheet's own icon shows while it is disabled.
        for (const HeadItem& item : kItems)
            if (item.strip == strip)
                row.AddItemEx(item.label, item.id, item.icon, IsItemShown(item.id));
        if (strip == 0)
            SetItemEnabled(kItemSave, false);
        left = rect.right + gap_;
    }
    built_ = true;
}

// Applies a new width to the strips BuildStrips created: items are shown or hidden in place, then
// the strip is moved, without adding anything again.
void CUIHead::Relayout()
{
    ComputeLayout(width_);
    int left = kStripsLeft;
    for (int strip = 0; strip < kStripCount; ++strip) {
        for (const HeadItem& item : kItems)
            if (item.strip == strip)
                strips_[strip].SetItemShown(PlaceOf(item.id).index, IsItemShown(item.id));
        const os::RECT rect = StripRect(strip, left);
        strips_[strip].MoveWindow(rect);
        strips_[strip].Invalidate(false);
        left = rect.right + gap_;
    }
}
