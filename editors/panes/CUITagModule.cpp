/*
 * Lists the current project's templates and plug-ins as thumbnails in a docked pane and turns a
 * pressed item into a drag record for the canvas. Reload rebuilds the whole list, while the add,
 * remove and rebind calls touch one item; new items all come from MakeItem. Two maps shadow the
 * list, from record to item and from template name to item. They hold plain pointers, so whatever
 * takes an item out of the list must take it out of the maps too.
 */
#include "editors/panes/CUITagModule.h"

#include "canvas/CDragRecord.h"
#include "model/CAppServices.h"
#include "model/NotifyIds.h"
#include "model/helpers/PathHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/CTemplateRecord.h"
#include "store/ThumbnailEntry.h"

#include <algorithm>

namespace {

const wchar_t kCaption[] = L"标签组件";
const wchar_t kLayoutName[] = L"TagModuleProperty";
const wchar_t kLocalTitle[] = L"本地";
const wchar_t kSharedTitle[] = L"组件";
constexpr int kListTop = 35;
constexpr int kListWidthGap = 2;
constexpr int kListHeightGap = 37;
constexpr int kItemFontSize = 12;
const os::COLORREF kItemColour = os::RGB(57, 57, 57);
// The pane is sized from its top edge only.
constexpr int kTopEdge = 1;

CProjectModel* Project()
{
    return StoreServices().GetCurrentProject();
}

}

CUITagModule::CUITagModule()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    LoadLayout(kLayoutName);
}

CUITagModule::~CUITagModule() = default;

// ---- Content ----

void CUITagModule::CreateContent()
{
    // A second call finds the window already there and leaves the list as it is.
    if (list_.m_hWnd)
        return;
    list_.SetValueFont(kItemColour, DefaultFace(), 0, kItemFontSize);
    // The list starts with an empty rectangle; LayoutContent gives it its real size once the
    // window exists.
    list_.Create(this, {0, 0, 0, 0}, kListId);
    // A pane that is closed at this point must not show its list; SetExpanded shows it later.
    if (IsClosed())
        list_.ShowWindow(os::SW_HIDE);
    LayoutContent();
    sizer_.Attach(this, m_hWnd, kTopEdge, false);
}

void CUITagModule::SetExpanded(bool expand)
{
    CUIDockPane::SetExpanded(expand);
    if (list_.m_hWnd)
        list_.ShowWindow(expand ? os::SW_SHOW : os::SW_HIDE);
}

void CUITagModule::LayoutContent()
{
    if (!list_.m_hWnd)
        return;
    // A client area of 200 by 400 gives a width of 198 and a height of 363, so the list runs from
    // y 35 to 398. A client smaller than the gaps gives zero, not a negative size.
    const os::RECT client = GetClientRect();
    const int width = std::max(0, client.Width() - kListWidthGap);
    const int height = std::max(0, client.Height() - kListHeightGap);
    list_.MoveWindow({0, kListTop, width, kListTop + height}, true);
}

void CUITagModule::ResizeHeight(int height)
{
    // Only the stored height changes here, and it never drops below kMinHeight: 120 becomes 300,
    // 450 stays 450.
    height_ = std::max(height, kMinHeight);
}

void CUITagModule::SetResizeEdges(int, int)
{
    // Whatever edges are asked for, the sizer is attached again with the top edge alone.
    sizer_.Attach(this, m_hWnd, kTopEdge, false);
}

void CUITagModule::RefreshContent()
{
    if (list_.m_hWnd)
        list_.ResetLayout(true);
}

bool CUITagModule::MoveTo(int x, int y, int cx, int cy)
{
    const bool sameSize = CUIDockPane::MoveTo(x, y, cx, cy);
    if (sameSize && list_.m_hWnd)
        list_.Invalidate(false);
    return sameSize;
}

// ---- Items ----

CUIImageDropItem* CUITagModule::ItemOf(const CTemplateRecord* record) const
{
    // The record pointer serves only as a key and is not followed. An unknown record gives null.
    const auto found = itemsByRecord_.find(record);
    return found == itemsByRecord_.end() ? nullptr : found->second;
}

void CUITagModule::EnsureGroup(int groupId)
{
    // Runs before items are added to a group; a second call for the same id adds nothing. An id
    // other than kLocalGroup gets the shared title.
    if (!list_.FindGroup(groupId))
        list_.AddGroup(groupId == kLocalGroup ? kLocalTitle : kSharedTitle, groupId);
}

CUIImageDropItem* CUITagModule::MakeItem(CTemplateRecord& record, const std::wstring& key, int kind,
                                         const std::wstring& path, bool loadThumbnail)
{
    CProjectModel* project = Project();
    // A single item added shows its picture as it is now; a whole reload
    // takes the pictures the project already holds.
    if (loadThumbnail && project)
        project->LoadThumbnail(path);
    // The caller must add the returned item to the list, because it is already filed in
    // itemsByRecord_ by then.
    auto* item = new CUIImageDropItem;
    item->title = record.name;
    // The key the project finds the component under, which the click hands on.
    item->text2 = key;
    item->path = path;
    // The item only borrows the record. When the project replaces a template's record, RebindLocal
    // has to point the item at the new one.
    item->data = &record;
    item->hostKind = kind;
    if (const ThumbnailEntry* thumbnail = project ? project->FindThumbnail(path) : nullptr) {
        // The item holds its own clone of the picture, with the offset copied beside it. Without a
        // stored thumbnail the image stays unset.
        item->image = std::make_unique<gfx::Bitmap>(thumbnail->bitmap.Clone());
        item->offset = {thumbnail->x, thumbnail->y};
    }
    itemsByRecord_[&record] = item;
    return item;
}

void CUITagModule::DropItem(const CTemplateRecord* record)
{
    CUIImageDropItem* item = ItemOf(record);
    if (!item)
        return;
    // The map entry goes first, so no lookup can return an item that the list has already dropped.
    itemsByRecord_.erase(record);
    list_.RemoveItem(item);
}

// ---- Loading ----

void CUITagModule::Reload()
{
    // Without a project the list stays as it was. This check also covers LoadLocal and LoadShared,
    // which use the project without testing it.
    if (!Project())
        return;
    // A second reload of the same project lists nothing twice.
    ClearAll();
    LoadLocal();
    LoadShared();
    list_.ResetLayout(true);
}

void CUITagModule::LoadLocal()
{
    CProjectModel* project = Project();
    // Returning before EnsureGroup keeps a heading with nothing under it from being added.
    if (project->GetTemplates().empty())
        return;
    EnsureGroup(kLocalGroup);
    for (const auto& [key, record] : project->GetTemplates()) {
        CUIImageDropItem* item = MakeItem(*record, key, kKindLocal, GetPluginPngPath(project->folder, key), false);
        list_.AddItem(kLocalGroup, item);
        localItemsByName_[key] = item;
    }
}

void CUITagModule::LoadShared()
{
    CProjectModel* project = Project();
    if (project->GetPlugins().empty())
        return;
    EnsureGroup(kSharedGroup);
    for (const auto& [key, record] : project->GetPlugins())
        list_.AddItem(kSharedGroup,
                      MakeItem(*record, key, kKindShared, GetPluginImagePath(key, record->name), false));
}

void CUITagModule::ClearAll()
{
    // Both maps are emptied together with the list, since their pointers must not outlive the
    // items.
    localItemsByName_.clear();
    list_.DeleteAll(true);
    itemsByRecord_.clear();
}

void CUITagModule::AddLocal(const std::wstring& name)
{
    CProjectModel* project = Project();
    // The project must already know the template under this name; otherwise nothing is added.
    CTemplateRecord* record = project ? project->FindTemplate(name) : nullptr;
    if (!record)
        return;
    EnsureGroup(kLocalGroup);
    CUIImageDropItem* item = MakeItem(*record, name, kKindLocal, GetPluginPngPath(project->folder, name), true);
    list_.AddItem(kLocalGroup, item);
    list_.ResetLayout(true);
    localItemsByName_[name] = item;
}

void CUITagModule::AddShared(const std::wstring& name)
{
    CProjectModel* project = Project();
    CTemplateRecord* record = project ? project->FindPlugin(name) : nullptr;
    if (!record)
        return;
    EnsureGroup(kSharedGroup);
    list_.AddItem(kSharedGroup, MakeItem(*record, name, kKindShared, GetPluginImagePath(name, record->name), true));
    list_.ResetLayout(true);
}

void CUITagModule::RemoveLocal(const std::wstring& name)
{
    // Found by name: a deleted template's record has already left the project.
    const auto filed = localItemsByName_.find(name);
    if (filed == localItemsByName_.end())
        return;
    CUIImageDropItem* item = filed->second;
    localItemsByName_.erase(filed);
    // The entry is searched by its item, as the record that forms its key can no longer be looked
    // up. Keys are never followed here.
    std::erase_if(itemsByRecord_, [item](const auto& entry) { return entry.second == item; });
    list_.RemoveItem(item);
}

void CUITagModule::RemoveShared(const std::wstring& name)
{
    // Goes through the project's record, so unlike RemoveLocal it must run while the project still
    // holds the plug-in.
    CProjectModel* project = Project();
    if (const CTemplateRecord* record = project ? project->FindPlugin(name) : nullptr)
        DropItem(record);
}

void CUITagModule::RebindLocal(const std::wstring& name)
{
    const auto filed = localItemsByName_.find(name);
    CProjectModel* project = Project();
    CTemplateRecord* record = project ? project->FindTemplate(name) : nullptr;
    if (filed == localItemsByName_.end() || !record)
        return;
    CUIImageDropItem* item = filed->second;
    // The entry under the old record goes before the new one is filed, so the item stays listed
    // under exactly one record. Title, key and picture are left as they were.
    std::erase_if(itemsByRecord_, [item](const auto& entry) { return entry.second == item; });
    item->data = record;
    itemsByRecord_[record] = item;
}

// ---- Clicks ----

void CUITagModule::OnItemClicked(const CUIImageDropItem& item)
{
    // An item without a key names no component, so no record is sent for it.
    if (item.text2.empty())
        return;
    // The hub hands the record on; it frees it when no canvas takes it.
    AppServices().Notify<kNotifyDragToCanvas>(std::make_unique<CDragRecord>(item.hostKind, item.text2, CDragRecord::kComponent));
}

os::LRESULT CUITagModule::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case CUIImageDropList::kItemPressed:
        // The list passes the pressed item's address in wParam; a null one is ignored, yet the
        // message still counts as handled.
        if (const auto* item = reinterpret_cast<const CUIImageDropItem*>(wParam))
            OnItemClicked(*item);
        return 0;
    default:
        return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}
