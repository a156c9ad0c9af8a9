// The header bar's item states, item events and its two drop lists.
#include "shell/CUIHead.h"

#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/ElemeKind.h"
#include "model/NotifyIds.h"
#include "platform/os/WindowApi.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/CUITopSysEnum.h"

namespace {

// The command becomes the option's value, and thirdIcon is passed on as its disabled icon.
struct AlignRow {
    const wchar_t* label;
    int command;
    int icon;
    int hoverIcon;
    int thirdIcon;
};

// Listed in display order, which is not command order. Within a row the hover icon is the normal
// one plus 19 and the third icon is the normal one plus 36, as in 2, 21, 38.
constexpr AlignRow kAlignRows[] = {
    {L"左边对齐", 32812, 2, 21, 38},        {L"右边对齐", 32813, 3, 22, 39},
    {L"顶部对齐", 32806, 4, 23, 40},        {L"底部对齐", 32807, 5, 24, 41},
    {L"平均上下距离", 32808, 6, 25, 42},    {L"平均左右距离", 32809, 7, 26, 43},
    {L"向父节点左靠齐", 32814, 8, 27, 44},  {L"向父节点右靠齐", 32815, 9, 28, 45},
    {L"向父节点顶靠齐", 32816, 10, 29, 46}, {L"向父节点底靠齐", 32818, 11, 30, 47},
    {L"横向挨齐", 32836, 12, 31, 48},       {L"纵向挨齐", 32908, 13, 32, 49},
    {L"扩展高宽", 33146, 14, 33, 50},       {L"扩展高度", 33149, 15, 34, 51},
    {L"扩展宽度", 33147, 16, 35, 52},       {L"扩展高度并向右", 33150, 17, 36, 53},
    {L"扩展高度并向左", 33151, 18, 37, 54},
};

constexpr int kListPadding = 5;
constexpr int kOptionPaddingY = 3;
constexpr int kOptionPaddingX = 8;
constexpr int kListIconRow = 240;
constexpr int kNewListWidth = 90;
constexpr int kAlignListWidth = 110;
constexpr int kOptionHeight = 17;

CUIDropOption Option(const wchar_t* text, int value, int icon, int hoverIcon, int disabledIcon = -1)
{
    CUIDropOption option;
    option.text = text;
    option.value = value;
    option.icon = icon;
    option.hoverIcon = hoverIcon;
    option.disabledIcon = disabledIcon;
    return option;
}

}

// Translates the id to a strip and a position; an id without a place is ignored. Nothing is
// repainted from here, which is why RefreshItemStates ends with RepaintStrips.
void CUIHead::SetItemEnabled(int id, bool enabled)
{
    const ItemPlace place = PlaceOf(id);
    if (place.strip >= 0)
        strips_[place.strip].SetItemEnabled(place.index, enabled);
}

// An unknown id or an item the strip does not have counts as disabled.
bool CUIHead::IsItemEnabled(int id) const
{
    const ItemPlace place = PlaceOf(id);
    if (place.strip < 0)
        return false;
    const TxtIcoItem* item = strips_[place.strip].GetItem(place.index);
    return item && item->enabled;
}

void CUIHead::SetStripEnabled(int strip, bool enabled)
{
    strips_[strip].SetAllItemsEnabled(enabled, false);
}

// Strips whose window does not exist yet are skipped, so states may be refreshed before the bar is
// built.
void CUIHead::RepaintStrips()
{
    for (CUITxtIcoButtom& strip : strips_)
        if (strip.m_hWnd)
            strip.Invalidate(false);
}

void CUIHead::RefreshItemStates()
{
    ComputeItemStates();
    RepaintStrips();
}

// Switches everything off, then enables what the current view and selection permit. Later steps
// override earlier ones, so their order matters. With two ordinary elements selected, new,
// preview, generate, layout and events end up enabled, save follows the modified flag, and strips
// 1 and 2 are entirely off.
void CUIHead::ComputeItemStates()
{
    CPageView* view = TheApp().GetCurrentView();
    for (int strip = 0; strip < kStripCount; ++strip)
        SetStripEnabled(strip, false);
    if (!view) {
        SetItemEnabled(kItemNew, true);
        return;
    }
    const CPageSelection& selection = view->GetSelection();
    const int count = selection.GetCount();
    // Guards the reads through last below: it is dereferenced only when exactly one element is
    // selected.
    const bool one = count == 1;
    const CElemeBaseAttrModel* last = selection.GetLast();
    for (int id : {kItemNew, kItemPreview, kItemGenerate, kItemEvents, kItemFont, kItemBackground})
        SetItemEnabled(id, true);
    SetItemEnabled(kItemSave, view->IsModified());
    // With nothing selected, font and background stay enabled on an ordinary page but not on one
    // that has master page data.
    if (count == 0 && view->GetDocument().GetMasterPageData()) {
        SetItemEnabled(kItemFont, false);
        SetItemEnabled(kItemBackground, false);
    }
    // An edit-blocked element leaves just new and, on a modified page, save. Returning here keeps
    // the rules below from enabling anything again.
    if (one && last->IsEditBlocked()) {
        for (int id : {kItemPreview, kItemGenerate, kItemLayout, kItemEvents, kItemLock, kItemHide})
            SetItemEnabled(id, false);
        SetStripEnabled(1, false);
        SetStripEnabled(2, false);
        return;
    }
    SetItemEnabled(kItemLayout, count > 0);
    SetItemEnabled(kItemLock, one);
    SetItemEnabled(kItemHide, one);
    SetItemEnabled(kItemPadding, one);
    // Has to follow the general enabling of font, background and padding, since it takes them back
    // for an image.
    if (one && last->kind == ElemeKind::Image) {
        for (int id : {kItemFont, kItemBackground, kItemPadding})
            SetItemEnabled(id, false);
    }
    if (count > 1) {
        SetItemEnabled(kItemFont, false);
        SetItemEnabled(kItemBackground, false);
    }
    if (one && last->kind == ElemeKind::Template)
        SetItemEnabled(kItemPadding, false);
    for (int id : {kItemBorder, kItemMargin, kItemScript})
        SetItemEnabled(id, one);
    SetItemEnabled(kItemPosition, one && last->IsPositioned());
    SetStripEnabled(2, one);
}

// A click runs the item's command. Leaving an item closes the open list unless the pointer has
// moved onto it. Other events open the list of the new or layout item, and on the remaining items
// close whichever list is open.
void CUIHead::OnItemEvent(const TxtIcoEvent& event)
{
    switch (event.event) {
    case TxtIcoEvent::kClicked:
        RunItemAction(event.id);
        break;
    case TxtIcoEvent::kLeft:
        if (openList_ && !PointerOnOpenList())
            CloseOpenList();
        break;
    default:
        if (event.id == kItemNew)
            ShowNewList(event);
        else if (event.id == kItemLayout)
            ShowAlignList(event);
        else
            CloseOpenList();
        break;
    }
}

// Gives the item's bottom left corner, where its list hangs. The event's rectangle is in the
// strip's coordinates, so the point goes through screen coordinates to reach the header's own.
os::POINT CUIHead::ItemPointToClient(const TxtIcoEvent& event) const
{
    os::POINT corner{event.rect.left, event.rect.bottom};
    if (event.sender && event.sender->m_hWnd) {
        os::ClientToScreen(event.sender->m_hWnd, &corner);
        os::ScreenToClient(m_hWnd, &corner);
    }
    return corner;
}

// Replaces the list object on each opening, destroying the old window before its object goes. The
// returned reference is valid until the next renewal, so openList_ must not still point to the old
// object; the callers run CloseOpenList first for that reason.
CUIDrop& CUIHead::RenewList(std::unique_ptr<CUIDrop>& list)
{
    if (list && list->m_hWnd)
        list->DestroyWindow();
    list = std::make_unique<CUIDrop>();
    list->SetPadding(kListPadding, kListPadding, kListPadding, kListPadding);
    list->SetItemPadding(kOptionPaddingY, kOptionPaddingX, kOptionPaddingY, kOptionPaddingX);
    list->SetSheetIcon20(kListIconRow);
    return *list;
}

void CUIHead::ShowNewList(const TxtIcoEvent& event)
{
    CloseOpenList();
    const os::POINT at = ItemPointToClient(event);
    // Filled at the first opening and reused afterwards, as the member outlives the renewed list
    // objects.
    if (newOptions_.empty()) {
        newOptions_.push_back(Option(L"新建文件", kNewFile, 0, 19));
        newOptions_.push_back(Option(L"新建项目", kNewProject, 1, 20));
    }
    CUIDrop& list = RenewList(newList_);
    list.SetItems(&newOptions_);
    list.Show(this, kNewListWidth, kOptionHeight, at.x, at.y);
    openList_ = &list;
}

void CUIHead::ShowAlignList(const TxtIcoEvent& event)
{
    CloseOpenList();
    const os::POINT at = ItemPointToClient(event);
    if (alignOptions_.empty()) {
        for (const AlignRow& row : kAlignRows)
            alignOptions_.push_back(Option(row.label, row.command, row.icon, row.hoverIcon, row.thirdIcon));
    }
    // Asked again on each opening, before the list gets the options, because what can be aligned
    // depends on the selection at that moment.
    QueryAlignStates();
    CUIDrop& list = RenewList(alignList_);
    list.SetItems(&alignOptions_);
    list.Show(this, kAlignListWidth, kOptionHeight, at.x, at.y);
    openList_ = &list;
}

// Passes the address of each option to the view's owner window, which can fill in its state.
// SendMessage returns after the handler has run, so the states are settled when the loop ends.
// Without a view the options are disabled here.
void CUIHead::QueryAlignStates()
{
    CPageView* view = TheApp().GetCurrentView();
    for (CUIDropOption& option : alignOptions_) {
        if (!view) {
            option.enabled = 0;
            continue;
        }
        os::SendMessage(view->GetOwnerHandle(), kAlignQuery, 0, reinterpret_cast<os::LPARAM>(&option));
    }
}

// Where the pointer is now, not where the strip last saw it: a pointer
// that jumps from an item into the list hanging below sends no move on the
// way.
bool CUIHead::PointerOnOpenList() const
{
    // Needs an open list: openList_ is dereferenced unchecked, so callers test it first.
    os::POINT pointer{};
    os::GetCursorPos(&pointer);
    return openList_->GetWindowRect().Contains(pointer);
}

// Clears openList_ before touching the window, so an event raised while hiding finds no open list.
// The window is hidden rather than destroyed; RenewList destroys it at the next opening.
void CUIHead::CloseOpenList()
{
    CUIDrop* list = openList_;
    openList_ = nullptr;
    if (list && list->m_hWnd) {
        list->SetHotItem(-1);
        list->ShowWindow(os::SW_HIDE);
    }
}

// Handles the end of a list, whether by a choice or not. The list is hidden before the command
// runs, so a dialog opened by the command does not appear with the list still showing.
void CUIHead::OnDropResult(bool chosen, CUIDrop* list)
{
    if (!list)
        return;
    if (list == openList_)
        openList_ = nullptr;
    // Fetched before the hot item is reset, so the reset cannot affect which option is read.
    CUIDropOption* option = list->GetChosenItem();
    list->SetHotItem(-1);
    if (list->m_hWnd)
        list->ShowWindow(os::SW_HIDE);
    if (!chosen || !option)
        return;
    if (list == newList_.get()) {
        if (option->value == kNewFile)
            TheApp().Notify<kNotifyNewFile>();
        else if (option->value == kNewProject)
            CUITopSysEnum::NewProject();
        return;
    }
    // Sends the same option pointer as the state query did, but with the command message. The view
    // is looked up again, and without one the choice has no effect.
    if (list == alignList_.get()) {
        if (CPageView* view = TheApp().GetCurrentView())
            os::SendMessage(view->GetOwnerHandle(), kAlignCommand, 0, reinterpret_cast<os::LPARAM>(option));
    }
}
