/*
 * Shows a page's elements as a tree of layers, keeps the rows in step with the model and passes
 * the user's selection on to the canvas. LoadPage builds the tree through AddElements, and later
 * changes insert, remove or relabel single items. index_ maps an element's id to its tree item,
 * and ItemOf is how the operations find a row. It holds plain pointers, so an id has to leave the
 * index whenever its item is deleted. Selection runs both ways: SelectElements marks rows for
 * elements, and SelectOnCanvas selects elements for rows.
 */
#include "editors/panes/CUILayer.h"

#include "canvas/CPageView.h"
#include "canvas/CWorkView.h"
#include "canvas/draw/BaseDraw.h"
#include "editors/panes/LayerPaneHost.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ElemeKind.h"
#include "model/helpers/ElementList.h"
#include "model/helpers/RectHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CommandMessages.h"

#include <algorithm>
#include <cwctype>
#include <functional>

namespace {

const wchar_t kCaption[] = L"图层";
const wchar_t kLayoutName[] = L"LayProperty";
constexpr int kIconSize = 20;
constexpr int kIconRow = 0;
constexpr int kTreePadding = 2;
constexpr int kTreeTop = 35;
constexpr int kTreeRightGap = 2;
constexpr int kTreeBottomGap = 37;
// Room for a typical label, so building one rarely grows the string.
constexpr std::size_t kLabelReserve = 96;
// The keys that switch the canvas's panes and tools also work here.
constexpr wchar_t kCanvasKeys[] = L"EFLOQRSTWYZ";

// A code without a word here gives an empty string, so the label then reads type="".
std::wstring InputTypeWord(int code)
{
    switch (code) {
    case 1: return L"text";
    case 2: return L"file";
    case 7: return L"button";
    case 8: return L"reset";
    case 9: return L"password";
    case 10: return L"submit";
    default: return L"";
    }
}

// Strips plus signs from both ends and keeps the inner ones: "+a+b+" becomes "a+b". Text made up
// of plus signs alone becomes empty.
std::wstring TrimPlus(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L'+');
    if (first == std::wstring::npos)
        return L"";
    return text.substr(first, text.find_last_not_of(L'+') - first + 1);
}

bool HasOwnBorder(const CElemeBaseAttrModel& element)
{
    const CStyleTable* style = element.GetStyleTable();
    return style && style->border.defaultBorder == 0;
}

// Rows from the top of the tree down to and including the item; false when
// the item is not among the visible rows.
bool CountRowsTo(const std::vector<TreeItem*>& items, const TreeItem* target, int& rows)
{
    for (const TreeItem* item : items) {
        ++rows;
        if (item == target)
            return true;
        // Children of a collapsed item take up no rows, so they are neither counted nor searched.
        // With an expanded first root holding two children, the second root is row 4.
        if (item->expanded && CountRowsTo(item->children, target, rows))
            return true;
    }
    return false;
}

}

CUILayer::CUILayer()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    LoadLayout(kLayoutName);
}

CUILayer::~CUILayer() = default;

// ---- Labels, icons and badges ----

// Built in one string: a page's load labels every element.
std::wstring CUILayer::BuildLabel(const CElemeBaseAttrModel& element, int index)
{
    std::wstring label;
    label.reserve(kLabelReserve);
    // An element without a name of its own is labelled by its place among its siblings, counted
    // from 0. This is why moves and removals have to relabel rows.
    if (element.GetLayerName().empty())
        label.append(L"图层 ").append(std::to_wstring(index));
    else
        label.append(element.GetLayerName());
    label.append(L" [").append(LowerCaseAZ(element.GetTagName()));
    if (element.kind == ElemeKind::TextInput)
        label.append(L" type=\"").append(InputTypeWord(element.GetInputType())).append(L"\"");
    // This space comes on top of the one that starts each part below. An unnamed div at place 3
    // with id "top" has two spaces between "[div" and "<id="top">".
    if (!element.htmlId.empty() || !element.className.empty())
        label.append(L" ");
    if (!element.htmlId.empty())
        label.append(L" <id=\"").append(element.htmlId).append(L"\">");
    if (!element.className.empty())
        label.append(L" <class=\"").append(TrimPlus(element.className)).append(L"\">");
    if (element.animation)
        label.append(L" <动画>");
    if (element.padding)
        label.append(L" <Padding>");
    if (HasOwnBorder(element))
        label.append(L" <Border>");
    label.append(L"]");
    return label;
}

int CUILayer::GetItemIcon(const CElemeBaseAttrModel& element)
{
    // Tested before the kind, so a master container shows the container icon whatever kind of
    // element it is.
    if (element.masterContainer != 0)
        return kIconContainer;
    switch (element.kind) {
    case ElemeKind::Image: return kIconImage;
    case ElemeKind::Link: return kIconLink;
    case ElemeKind::TextInput: return kIconInput;
    case ElemeKind::Template: return kIconTemplate;
    case ElemeKind::Form: return kIconForm;
    default: return kIconOther;
    }
}

int CUILayer::GetItemSelectedIcon(const CElemeBaseAttrModel& element)
{
    // The container and template icons have selected versions of their own. The remaining icons
    // find theirs at a fixed offset.
    const int icon = GetItemIcon(element);
    if (icon == kIconContainer)
        return kIconContainerSelected;
    if (icon == kIconTemplate)
        return kIconTemplateSelected;
    return icon + kSelectedOffset;
}

// The order of the tests is the order of the badges in the list, and an element can have several
// at once.
std::vector<int> CUILayer::BadgesOf(const CElemeBaseAttrModel& element)
{
    std::vector<int> badges;
    if (element.visible == 0)
        badges.push_back(kBadgeHidden);
    if (element.locked != 0)
        badges.push_back(kBadgeLocked);
    if (element.prioritySelect != 0)
        badges.push_back(kBadgeBlockSelect);
    if (element.dataBinding)
        badges.push_back(kBadgeBound);
    return badges;
}

void CUILayer::SetItemBadges(const CElemeBaseAttrModel& element, TreeItem& item) const
{
    std::vector<int> badges = BadgesOf(element);
    // An item without badges holds no list at all, so a refresh also removes badges that no longer
    // apply.
    if (badges.empty())
        item.extraIcons.reset();
    else
        item.extraIcons = std::make_unique<std::vector<int>>(std::move(badges));
}

// ---- Content ----

void CUILayer::CreateContent()
{
    if (tree_.m_hWnd)
        return;
    tree_.SetPadding(kTreePadding, kTreePadding, kTreePadding, kTreePadding);
    tree_.Create(this, {0, 0, 0, 0}, kTreeId);
    tree_.SetIconStrip(CUITheme().GetIconSheet(), kIconSize, kIconSize, kIconRow);
    // The tree is created even when the pane is closed. It is hidden without scroll bars until
    // SetExpanded shows it.
    tree_.ShowScrollBars(!IsClosed());
    if (IsClosed())
        tree_.ShowWindow(os::SW_HIDE);
    // LoadPage keeps the view but loads nothing while the tree has no window, so a page set
    // earlier is loaded here.
    if (view_)
        LoadPage(view_);
}

void CUILayer::SetExpanded(bool expand)
{
    // A floating pane keeps its state, and its tree stays as it is.
    if (state_ == kFloating)
        return;
    state_ = expand ? kExpanded : kCollapsed;
    if (tree_.m_hWnd) {
        tree_.ShowWindow(expand ? os::SW_SHOW : os::SW_HIDE);
        tree_.ShowScrollBars(expand);
    }
}

void CUILayer::LayoutContent()
{
    if (!tree_.m_hWnd)
        return;
    const os::RECT client = GetClientRect();
    // Kept unclamped, so it can be negative in a very small pane, and RevealSelection skips
    // scrolling then. For a client height of 300 it is 263, and the tree runs from 35 to 298.
    treeHeight_ = client.Height() - kTreeBottomGap;
    const int width = std::max(0, client.Width() - kTreeRightGap);
    tree_.MoveWindow({0, kTreeTop, width, kTreeTop + std::max(0, treeHeight_)}, true);
}

void CUILayer::SetResizeEdges(int, int)
{
    // The berth sizes this pane; it offers no edge of its own.
}

bool CUILayer::MoveTo(int x, int y, int cx, int cy)
{
    const bool sameSize = CUIDockPane::MoveTo(x, y, cx, cy);
    if (sameSize && tree_.m_hWnd)
        tree_.Redraw();
    return sameSize;
}

void CUILayer::Relayout()
{
    if (tree_.m_hWnd)
        tree_.RefreshLayout(true);
}

// Numbers restart at 0 in each list of children, matching what AddElements gives on a load. Items
// without an element keep their text but still use up a number.
void CUILayer::RelabelItems(const std::vector<TreeItem*>& items)
{
    int index = 0;
    for (TreeItem* item : items) {
        if (const auto* element = static_cast<const CElemeBaseAttrModel*>(item->data))
            item->text = BuildLabel(*element, index);
        ++index;
        RelabelItems(item->children);
    }
}

// ---- Items ----

TreeItem* CUILayer::ItemOf(const std::wstring& id) const
{
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : found->second;
}

// Creates the item and enters it in the index, but does not attach it. The caller must hand it to
// the tree, through which items are later deleted.
TreeItem* CUILayer::AddItem(CElemeBaseAttrModel& element, int index)
{
    auto* item = new TreeItem;
    item->text = BuildLabel(element, index);
    item->icon = GetItemIcon(element);
    item->selectedIcon = GetItemSelectedIcon(element);
    item->data = &element;
    SetItemBadges(element, *item);
    index_[element.GetId()] = item;
    return item;
}

// Walks the elements depth first. Each item is attached to its parent before its own children are
// added, and the open or closed state is taken from the element, so it survives a rebuild of the
// tree.
void CUILayer::AddElements(const CElementList& list, TreeItem* parent)
{
    int index = 0;
    for (CElemeBaseAttrModel* element : list) {
        TreeItem* item = AddItem(*element, index++);
        if (parent)
            tree_.AddChildItem(parent, item, false);
        else
            tree_.AddItem(item, false);
        AddElements(element->children, item);
        item->expanded = element->layerExpanded ? 1 : 0;
    }
}

// Drops the ids of the descendants and leaves the element's own id to the caller. It walks the
// model rather than the tree items, so it can run after the items have been deleted.
void CUILayer::ForgetSubtree(const CElemeBaseAttrModel& element)
{
    for (const CElemeBaseAttrModel* child : element.children) {
        index_.erase(child->GetId());
        ForgetSubtree(*child);
    }
}

void CUILayer::ClearAll()
{
    tree_.ClearSelection();
    tree_.DeleteAllItems();
    // The items are gone at this point, so the index must be emptied too or ItemOf would return
    // dangling pointers.
    index_.clear();
}

// A null list means the current selection, while an empty list means no elements. The result is a
// copy, so a caller's loop is not disturbed if the selection changes meanwhile.
CUILayer::ElementVector CUILayer::ListOrSelection(const ElementVector* list) const
{
    if (list)
        return *list;
    if (!view_)
        return {};
    const CElementList& selected = view_->GetSelection().GetList();
    return {selected.begin(), selected.end()};
}

// Needs a view. RefreshElements and ReinsertElement check view_ before they call it.
const CElementList& CUILayer::SiblingsOf(const CElemeBaseAttrModel& element) const
{
    return view_->GetHoldingList(&element);
}

// ---- The hub's operations ----

void CUILayer::LoadPage(CPageView* view)
{
    // The old items go before the new view is stored, and they go even when the new view is null,
    // which leaves an empty tree.
    ClearAll();
    view_ = view;
    if (!tree_.m_hWnd)
        return;
    if (!view_) {
        tree_.Redraw();
        return;
    }
    // A page in a master page holds the master's elements with the page's
    // content inside, so one list serves every kind of page.
    index_.reserve(CountElementTree(view_->GetElements()));
    AddElements(view_->GetElements(), nullptr);
    LayoutContent();
    Relayout();
}

void CUILayer::RebuildTree()
{
    LoadPage(view_);
}

void CUILayer::SelectElements(const ElementVector* list)
{
    if (tree_.GetSelectedCount() > 0)
        tree_.ClearSelection();
    // Elements without an item are skipped. The rows are selected one by one, and the tree is
    // redrawn once at the end.
    for (const CElemeBaseAttrModel* element : ListOrSelection(list))
        if (TreeItem* item = ItemOf(element->GetId()))
            tree_.SelectItem(item, false);
    RevealSelection();
    tree_.Redraw();
}

void CUILayer::RevealSelection()
{
    if (!host_ || !host_->FollowsSelection() || !view_ || IsClosed() || treeHeight_ <= 0)
        return;
    const CElementList& selected = view_->GetSelection().GetList();
    if (selected.empty())
        return;
    // With several elements selected, the last one in the selection is brought into view.
    TreeItem* item = ItemOf(selected.back()->GetId());
    if (!item)
        return;
    bool expanded = false;
    // Opens the closed ancestors, since a row inside a collapsed item is not visible and would not
    // be counted below. Their elements' layerExpanded flags are not changed by this.
    for (TreeItem* up = item->parent; up; up = up->parent) {
        if (!up->expanded) {
            up->expanded = 1;
            expanded = true;
        }
    }
    if (expanded)
        Relayout();
    int rows = 0;
    CountRowsTo(tree_.GetRoots(), item, rows);
    // The count includes the item's own row, so this is the row's lower edge. For row 30 at a row
    // height of 20 and a tree height of 400, the scroll position is 600 - 400 = 200, which puts
    // the row at the bottom. Rows that fit without scrolling give 0.
    const int position = rows * tree_.GetRowHeight();
    tree_.SetScrollPosition(tree_.GetScrollPosition().x, std::max(0, position - treeHeight_));
}

void CUILayer::RemoveElements(const ElementVector* list)
{
    for (const CElemeBaseAttrModel* element : ListOrSelection(list)) {
        // If the list names a parent and then its child, the parent's turn has already dropped the
        // child's id. The child is not found here and its deleted item is not touched again.
        TreeItem* item = ItemOf(element->GetId());
        if (!item)
            continue;
        index_.erase(element->GetId());
        tree_.DeleteItem(item, false);
        ForgetSubtree(*element);
    }
    // The siblings after a removed item move up, so unnamed layers need new numbers. This is done
    // once for the whole list.
    RelabelItems(tree_.GetRoots());
    Relayout();
}

void CUILayer::InsertElement(CElemeBaseAttrModel& element, const CElementList& siblings)
{
    // One item per element: an item the element already has goes first.
    if (TreeItem* old = ItemOf(element.GetId())) {
        index_.erase(element.GetId());
        tree_.DeleteItem(old, false);
        ForgetSubtree(element);
    }
    // An element outside its list gets no item (none left outside the tree).
    const auto at = siblings.Find(&element);
    if (at == siblings.end())
        return;
    // The number given here is provisional. RelabelItems below sets the real one once the item has
    // its place.
    TreeItem* item = AddItem(element, int(siblings.size()) - 1);
    TreeItem* parentItem = element.parent ? ItemOf(element.parent->GetId()) : nullptr;
    // The row goes next to the item of the sibling just before it. An element that is first in its
    // list, or whose previous sibling has no item, is inserted at position 0 instead.
    TreeItem* previous = at == siblings.begin() ? nullptr : ItemOf((*std::prev(at))->GetId());
    if (previous)
        tree_.InsertItemNear(item, previous, true, false);
    else
        tree_.InsertItemAt(0, item, parentItem);
    tree_.SelectItem(item, false);
    AddElements(element.children, item);
    item->expanded = element.layerExpanded ? 1 : 0;
    RelabelItems(tree_.GetRoots());
    tree_.RefreshLayout(true);
}

void CUILayer::RefreshElements(const ElementVector* list)
{
    // The tree selection is cleared below and filled again by InsertElement, which selects each
    // item it adds.
    const ElementVector elements = ListOrSelection(list);
    if (elements.empty() || !view_)
        return;
    tree_.ClearSelection();
    for (CElemeBaseAttrModel* element : elements) {
        // A data preview's rows are not layers.
        if (element->IsPreviewCopy())
            break;
        InsertElement(*element, SiblingsOf(*element));
    }
}

void CUILayer::ReinsertElement(CElemeBaseAttrModel& element)
{
    TreeItem* item = ItemOf(element.GetId());
    if (!item || !view_)
        return;
    // With the id already gone, InsertElement finds no old item and goes straight to inserting the
    // new one at the element's present place.
    index_.erase(element.GetId());
    tree_.DeleteItem(item, true);
    ForgetSubtree(element);
    tree_.ClearSelection();
    InsertElement(element, SiblingsOf(element));
}

void CUILayer::RelabelElement(const std::wstring& id)
{
    TreeItem* item = ItemOf(id);
    if (!item)
        return;
    // The item's data must point to an element, as it is read without a check.
    const auto& element = *static_cast<const CElemeBaseAttrModel*>(item->data);
    item->icon = GetItemIcon(element);
    item->selectedIcon = GetItemSelectedIcon(element);
    // Its place, not 0: the label a reload gives.
    const std::vector<TreeItem*>& siblings = item->parent ? item->parent->children : tree_.GetRoots();
    const auto place = std::find(siblings.begin(), siblings.end(), item);
    item->text = BuildLabel(element, int(place - siblings.begin()));
    tree_.RemeasureItem(item, true);
}

void CUILayer::RefreshBadges(const CElemeBaseAttrModel& element)
{
    TreeItem* item = ItemOf(element.GetId());
    if (!item)
        return;
    SetItemBadges(element, *item);
    tree_.RemeasureItem(item, true);
}

void CUILayer::ReloadList(const ElementVector& list)
{
    ClearAll();
    // A local list is enough, because the tree items keep pointers to the elements and not to the
    // list.
    const CElementList elements(list.begin(), list.end());
    AddElements(elements, nullptr);
    Relayout();
}

void CUILayer::ExpandItem(const std::wstring& id)
{
    if (TreeItem* item = ItemOf(id)) {
        item->expanded = 1;
        Relayout();
    }
}

// ---- The user's actions ----

void CUILayer::SelectOnCanvas()
{
    if (tree_.GetSelectedCount() == 0 || !view_)
        return;
    CPageSelection& selection = view_->GetSelection();
    // The old bounds are read before the selection is cleared, so the area passed on below covers
    // both the former selection and the new one.
    const CIntRect old = selection.HasSelection() ? selection.GetBounds() : CIntRect{};
    selection.Clear(false);
    for (const TreeItem* item : tree_.GetSelectedItems()) {
        auto* element = static_cast<CElemeBaseAttrModel*>(item->data);
        if (!element)
            break;
        view_->GetDrawObject(*element);
        selection.Add(element, false);
    }
    // The change is announced for a single selected row. With several rows the selection is
    // updated without this notification.
    if (tree_.GetSelectedCount() == 1)
        view_->NotifySelection(CPageSide::kSelectionChanged);
    view_->SetModifiedRect(UnionRects(selection.GetBounds(), old), false);
}

void CUILayer::OnDoubleClick()
{
    if (tree_.GetSelectedCount() != 1)
        return;
    TreeItem* item = tree_.GetFirstSelectedItem();
    if (item->children.empty())
        return;
    item->expanded = item->expanded ? 0 : 1;
    // The state is written to the element as well, because a rebuild of the tree reads it from
    // there.
    if (auto* element = static_cast<CElemeBaseAttrModel*>(item->data))
        element->layerExpanded = item->expanded != 0;
    Relayout();
}

void CUILayer::OnContextMenu(os::HWND, os::POINT screen)
{
    if (!view_ || !host_ || !view_->GetWorkView())
        return;
    host_->ShowLayerMenu(view_->GetWorkView(), screen, view_->GetPageData().pageType == PageType::Master);
}

void CUILayer::ForwardKey(os::UINT message, os::WPARAM key, os::LPARAM data) const
{
    if (view_ && view_->GetWorkView())
        os::SendMessage(view_->GetWorkView()->m_hWnd, message, key, data);
}

bool CUILayer::PreTranslateMessage(os::MSG* msg)
{
    // The range test comes before the narrowing to wchar_t, where 0x10046 could otherwise turn
    // into 0x46 and pass for F. Letter key codes equal their capital letters, so they can be
    // looked up in the string directly.
    if (msg->message == os::WM_KEYDOWN && msg->wParam < 0x80 && std::wcschr(kCanvasKeys, wchar_t(msg->wParam))) {
        ForwardKey(CommandMsg::CanvasKeyDown, msg->wParam, msg->lParam);
        // The key counts as handled here, so the base pane does not see it.
        return true;
    }
    return CUIDockPane::PreTranslateMessage(msg);
}

os::LRESULT CUILayer::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case TreeMsg::Clicked:
    case TreeMsg::RightClicked:
        SelectOnCanvas();
        return 1;
    case TreeMsg::DoubleClicked:
        OnDoubleClick();
        return 1;
    case TreeMsg::Toggled:
        // The tree has already changed the item when this message is handled. The new state is
        // copied to the element so that the next load shows the same rows open.
        if (auto* item = reinterpret_cast<TreeItem*>(wParam); item && item->data)
            static_cast<CElemeBaseAttrModel*>(item->data)->layerExpanded = item->expanded != 0;
        return 1;
    case TreeMsg::Key:
        // In this message lParam carries the original key message, which decides between key down
        // and key up. The canvas receives the key code in both of its parameters.
        ForwardKey(lParam == os::WM_KEYDOWN ? CommandMsg::CanvasKeyDown : CommandMsg::CanvasKeyUp, wParam,
                   os::LPARAM(wParam));
        return 1;
    default:
        return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}
