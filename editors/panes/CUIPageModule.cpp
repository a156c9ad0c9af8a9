/*
 * Shows the data bindings, field groups and events of a page and of an element as two branches of
 * one tree. SetPage and SetElement choose the subject: each clears the other's pointer, and the
 * commands work on whichever is set. Items hold a tag and a copied identifier, which BindingOf and
 * ReferenceOf turn back into the record when it is needed. Attaching or detaching an event changes
 * the record list and the tree together, then marks the page. CreateContent has to come first, as
 * the other entry points do nothing without the tree's window.
 */
#include "editors/panes/CUIPageModule.h"

#include "canvas/CPageView.h"
#include "editors/panes/PageModulePaneHost.h"
#include "model/CAppServices.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/ElemeKind.h"
#include "model/EventPropertyRecord.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "store/ServerEventRecord.h"
#include "uikit/base/CUITheme.h"

#include <algorithm>

namespace {

const wchar_t kCaption[] = L"页面组件";
const wchar_t kLayoutName[] = L"PageModuleProperty";
const wchar_t kPageRootText[] = L"页面组件列表";
const wchar_t kElementRootText[] = L"元素组件列表";
const wchar_t kPresetFieldsText[] = L"预设置字段";
const wchar_t kGlobalFieldsText[] = L"页面全局字段";
const wchar_t kMissingSourceText[] = L"，\"%s\"数据配置已经不存在！";

constexpr int kIconSize = 20;
constexpr int kIconRow = 160;
// Icons of the sheet's row: normal; the selected icon is 8 cells on.
constexpr int kSelectedOffset = 8;
constexpr int kIconSourceBinding = 1;
constexpr int kIconPageRoot = 2;
constexpr int kIconElementRoot = 3;
constexpr int kIconEvent = 5;
constexpr int kIconGlobalFields = 6;
constexpr int kIconPresetFields = 7;
constexpr int kTreeLeft = 2;
constexpr int kTreeTop = 35;
constexpr int kTreeWidthGap = 4;
constexpr int kTreeHeightGap = 37;
constexpr int kDefaultWidth = 400;
// The pane is sized from its left edge only.
constexpr int kLeftEdge = 128;

// These are the normal cells. AddItem adds 8 for the selected one, so a List binding uses cells 0
// and 8, a Single one 4 and 12, and other modes 1 and 9.
int BindingIcon(int mode)
{
    switch (mode) {
    case BindingMode::List: return 0;
    case BindingMode::Single: return 4;
    default: return kIconSourceBinding;
    }
}

const wchar_t* ModeLabel(int mode)
{
    switch (mode) {
    case BindingMode::List: return L"列表数据";
    case BindingMode::Detail: return L"详情数据";
    case BindingMode::Single: return L"单个数据";
    default: return L"来源数据";
    }
}

std::wstring ReplaceMark(const std::wstring& pattern, const std::wstring& value)
{
    std::wstring text = pattern;
    const auto at = text.find(L"%s");
    // Only the first mark is replaced and the value is inserted as it is, so a percent sign inside
    // a table name stays plain text. A pattern without the mark comes back unchanged.
    if (at != std::wstring::npos)
        text.replace(at, 2, value);
    return text;
}

const std::wstring* KeyOf(const TreeItem& item)
{
    // AddItem attaches a string only for a non-empty key, so roots and field items have none.
    // Callers test for null before reading it.
    return static_cast<const std::wstring*>(item.data);
}

// The first reference of that instance identifier, or null.
EventPropertyRecord* FindReference(std::vector<EventPropertyRecord>& references, const std::wstring& identifier)
{
    const auto found = std::find_if(references.begin(), references.end(),
                                    [&](const EventPropertyRecord& r) { return r.identifier == identifier; });
    // The pointer leads into the vector and is good only until the vector grows or shrinks.
    return found == references.end() ? nullptr : &*found;
}

}

CUIPageModule::CUIPageModule()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    width_ = kDefaultWidth;
    LoadLayout(kLayoutName);
}

CUIPageModule::~CUIPageModule() = default;

// ---- Labels ----

std::wstring CUIPageModule::BindingLabel(const CDataSourceBinding& binding, const CProjectModel* project)
{
    std::wstring label = ModeLabel(binding.mode);
    // A binding outlives the data source it names. Without a project, or when the table id is not
    // found in it, the label gets the notice with the table name stored in the binding.
    if (!project || !project->FindDataSource(binding.script.tableId))
        label += ReplaceMark(kMissingSourceText, binding.script.tableName);
    return label;
}

std::wstring CUIPageModule::EventText(const EventPropertyRecord& reference, bool script)
{
    std::wstring inner = reference.name;
    // The title is added only if it differs from the name beyond case and outer spaces. Name
    // "save" with title "Save " gives 事件(save); with title "Store" it gives 事件(save，Store).
    if (!IsSameTextNoCase(TrimText(reference.name), TrimText(reference.title)))
        inner += L"，" + reference.title;
    return std::wstring(script ? L"JavaScript" : L"") + L"事件(" + inner + L")";
}

// ---- Content ----

void CUIPageModule::CreateContent()
{
    if (tree_.m_hWnd)
        return;
    tree_.SetPadding(2, 3, 2, 3);
    tree_.Create(this, {0, 0, 0, 0}, kTreeId);
    tree_.ShowScrollBars(!IsClosed());
    if (IsClosed())
        tree_.ShowWindow(os::SW_HIDE);
    tree_.SetIconStrip(CUITheme().GetIconSheet(), kIconSize, kIconSize, kIconRow);
    sizer_.Attach(this, m_hWnd, 0, false);
    if (state_ == kFloating)
        LayoutContent();
    // The roots come after the tree's window, since AddItem returns null without one. They stay
    // for as long as the tree does: later code removes only their children, so these two pointers
    // can be kept.
    pageRoot_ = AddItem(nullptr, kTagPageRoot, kPageRootText, kIconPageRoot, L"");
    elementRoot_ = AddItem(nullptr, kTagElementRoot, kElementRootText, kIconElementRoot, L"");
    Relayout();
}

void CUIPageModule::SetExpanded(bool expand)
{
    CUIDockPane::SetExpanded(expand);
    if (tree_.m_hWnd) {
        tree_.ShowWindow(expand ? os::SW_SHOW : os::SW_HIDE);
        tree_.ShowScrollBars(expand);
    }
}

void CUIPageModule::LayoutContent()
{
    if (!tree_.m_hWnd)
        return;
    // The tree keeps 2 pixels free at the left, right and bottom, and 35 at the top. A client area
    // of 400 by 300 gives a tree of 396 by 263, ending at 398 and 298; a smaller pane stops at
    // size zero.
    const os::RECT client = GetClientRect();
    const int width = std::max(0, client.Width() - kTreeWidthGap);
    const int height = std::max(0, client.Height() - kTreeHeightGap);
    tree_.MoveWindow({kTreeLeft, kTreeTop, kTreeLeft + width, kTreeTop + height}, true);
}

void CUIPageModule::SetResizeEdges(int, int)
{
    // The requested edges are ignored, so callers cannot make the other sides draggable.
    sizer_.Attach(this, m_hWnd, kLeftEdge, false);
}

bool CUIPageModule::MoveTo(int x, int y, int cx, int cy)
{
    const bool sameSize = CUIDockPane::MoveTo(x, y, cx, cy);
    if (sameSize && tree_.m_hWnd)
        tree_.Redraw();
    return sameSize;
}

void CUIPageModule::Relayout()
{
    if (tree_.m_hWnd)
        tree_.RefreshLayout(true);
}

// ---- Items ----

TreeItem* CUIPageModule::AddItem(TreeItem* root, int tag, const std::wstring& text, int icon, const std::wstring& key)
{
    if (!tree_.m_hWnd)
        return nullptr;
    // The tree takes the item over, and nothing in this class deletes it directly. Layout is left
    // to the caller, which runs Relayout once after adding a batch.
    auto* item = new TreeItem;
    item->text = text;
    item->icon = icon;
    item->selectedIcon = icon + kSelectedOffset;
    // The sort key doubles as the item's kind: the lookups below and ReferenceOf choose by it.
    item->sortKey = tag;
    // Items keep the identifier of what they show, never its address: the
    // page's vectors move as they grow.
    if (!key.empty())
        item->SetOwnedData(std::make_unique<std::wstring>(key));
    if (root)
        tree_.AddChildItem(root, item, false);
    else
        tree_.AddItem(item, false);
    // The second test matters while the roots are being made: root and pageRoot_ are both null
    // then, and the page root would otherwise enter the set of its own children.
    if (root == pageRoot_ && root)
        pageItems_.insert(item);
    return item;
}

TreeItem* CUIPageModule::AddBindingItem(TreeItem* root, const CDataSourceBinding& binding)
{
    return AddItem(root, kTagBinding, BindingLabel(binding, Project()), BindingIcon(binding.mode), binding.guid);
}

void CUIPageModule::AddPresetFieldsItem()
{
    AddItem(elementRoot_, kTagPresetFields, kPresetFieldsText, kIconPresetFields, L"");
}

void CUIPageModule::AddGlobalFieldsItem()
{
    AddItem(pageRoot_, kTagGlobalFields, kGlobalFieldsText, kIconGlobalFields, L"");
}

TreeItem* CUIPageModule::FindTagItem(TreeItem* root, int tag) const
{
    // Looks at direct children only, and a null root simply finds nothing.
    if (root) {
        for (TreeItem* child : root->children)
            if (child->sortKey == tag)
                return child;
    }
    return nullptr;
}

void CUIPageModule::DeleteItem(TreeItem* item)
{
    // The set holds plain pointers, so the item leaves it before the tree deletes it.
    pageItems_.erase(item);
    tree_.DeleteItem(item, false);
}

bool CUIPageModule::IsRoot(const TreeItem* item) const
{
    return item && (item->sortKey == kTagPageRoot || item->sortKey == kTagElementRoot);
}

TreeItem* CUIPageModule::FirstItemOf(const TreeItem* root, int tag, const std::wstring& key) const
{
    if (!root)
        return nullptr;
    // Keys are compared without case because AttachJsEvent stores them in lower case, while
    // DetachJsEvent asks with the identifier as the event has it.
    for (TreeItem* child : root->children)
        if (child->sortKey == tag && KeyOf(*child) && IsSameTextNoCase(*KeyOf(*child), key))
            return child;
    return nullptr;
}

CDataSourceBinding* CUIPageModule::BindingOf(const TreeItem& item) const
{
    if (element_) {
        CDataSourceBinding* binding = element_->dataBinding.get();
        // An element has at most one binding, so its preset fields item needs no key to lead
        // there. Other items must carry the binding's guid, which keeps those of the page branch
        // from matching by accident.
        return binding && (item.sortKey == kTagPresetFields || (KeyOf(item) && *KeyOf(item) == binding->guid))
                   ? binding
                   : nullptr;
    }
    if (!page_ || !KeyOf(item))
        return nullptr;
    // The result points into the page's vector and must not be kept across a change of that list.
    for (CDataSourceBinding& binding : page_->dataLists)
        if (binding.guid == *KeyOf(item))
            return &binding;
    return nullptr;
}

EventPropertyRecord* CUIPageModule::ReferenceOf(const TreeItem& item) const
{
    if (!KeyOf(item))
        return nullptr;
    // The tag tells which list the key belongs to. With an element shown page_ is null, so page
    // items give null here, and element items do the same while a page is shown.
    switch (item.sortKey) {
    case kTagPageEvent: return page_ ? FindReference(page_->eventProperties1, *KeyOf(item)) : nullptr;
    case kTagScriptEvent: return page_ ? FindReference(page_->eventProperties2, *KeyOf(item)) : nullptr;
    case kTagElementEvent: return element_ ? FindReference(element_->eventProperties, *KeyOf(item)) : nullptr;
    default: return nullptr;
    }
}

// ---- What the pane shows ----

CPageData* CUIPageModule::ShownPage() const
{
    // page_ is null while an element is shown; the view then still supplies the page that element
    // is looked at on.
    if (page_)
        return page_;
    return view_ ? &view_->GetPageData() : nullptr;
}

CProjectModel* CUIPageModule::Project() const
{
    return StoreServices().GetCurrentProject();
}

void CUIPageModule::SetElement(CElemeBaseAttrModel* element)
{
    if (!tree_.m_hWnd)
        return;
    pageRoot_->expanded = 0;
    if (element) {
        tree_.ClearSelection();
        tree_.SelectItem(elementRoot_, false);
    }
    // The pointer is replaced even when the items below are kept, so they resolve against the
    // element given last.
    element_ = element;
    page_ = nullptr;
    const std::wstring id = element ? element->GetId() : std::wstring();
    // Selecting the same id again keeps the items, and "Btn1" counts as "btn1". Empty ids cannot
    // tell two elements apart, so they rebuild each time.
    if (!IsSameTextNoCase(id, lastElementId_) || id.empty()) {
        tree_.DeleteChildItems(elementRoot_, false);
        lastElementId_.clear();
        // A template gets no items, and the remembered id stays empty, so the next element is sure
        // to be read afresh.
        if (element && element->kind != ElemeKind::Template) {
            lastElementId_ = id;
            AddElementItems(*element);
        }
    }
    Relayout();
}

void CUIPageModule::AddElementItems(CElemeBaseAttrModel& element)
{
    // Without a data binding the branch stays empty, and the element's event references are
    // neither listed nor checked.
    if (!element.dataBinding)
        return;
    AddBindingItem(elementRoot_, *element.dataBinding);
    if (!element.dataBinding->extraTexts.empty())
        AddPresetFieldsItem();
    CProjectModel* project = Project();
    auto& references = element.eventProperties;
    // References whose event left the project are dropped as they show.
    std::erase_if(references, [&](const EventPropertyRecord& r) { return !project || !project->FindServerEvent(r.name); });
    for (const EventPropertyRecord& reference : references)
        AddItem(elementRoot_, kTagElementEvent, EventText(reference, false), kIconEvent, reference.identifier);
}

void CUIPageModule::SetPage(CPageView* view)
{
    if (!tree_.m_hWnd)
        return;
    // With no view, every pointer and remembered name is reset along with the items, so nothing
    // refers to a page that is gone. The two roots remain.
    if (!view) {
        tree_.DeleteChildItems(pageRoot_, false);
        tree_.DeleteChildItems(elementRoot_, false);
        pageItems_.clear();
        lastPageName_.clear();
        lastPage_ = nullptr;
        lastElementId_.clear();
        page_ = nullptr;
        element_ = nullptr;
        view_ = nullptr;
        Relayout();
        return;
    }
    view_ = view;
    page_ = &view->GetPageData();
    // The element branch is emptied below. If the id were still remembered, choosing the same
    // element again would count as no change and leave the branch empty.
    lastElementId_.clear();
    tree_.ClearSelection();
    tree_.SelectItem(pageRoot_, false);
    element_ = nullptr;
    pageRoot_->expanded = 1;
    tree_.DeleteChildItems(elementRoot_, false);
    // Two open pages may share a name: a different record rebuilds too.
    if (page_->name != lastPageName_ || page_ != lastPage_) {
        tree_.DeleteChildItems(pageRoot_, false);
        // Deleting the children leaves their pointers in the set, so it is emptied before
        // AddPageItems fills it again.
        pageItems_.clear();
        lastPageName_ = page_->name;
        lastPage_ = page_;
        AddPageItems(*page_);
    }
    Relayout();
}

void CUIPageModule::AddPageItems(CPageData& page)
{
    for (const CDataSourceBinding& binding : page.dataLists)
        AddBindingItem(pageRoot_, binding);
    if (!page.globalFields.empty())
        AddGlobalFieldsItem();
    CProjectModel* project = Project();
    // Server events are looked up by name, since AttachServerEvent gives each reference a new
    // identifier that the project does not know. Script references carry the event's own
    // identifier, so the second clean-up below goes by that.
    std::erase_if(page.eventProperties1,
                  [&](const EventPropertyRecord& r) { return !project || !project->FindServerEvent(r.name); });
    // The items follow the order of the records, on which DetachServerEvent relies to remove a
    // matching pair.
    for (const EventPropertyRecord& reference : page.eventProperties1)
        AddItem(pageRoot_, kTagPageEvent, EventText(reference, false), kIconEvent, reference.identifier);
    std::erase_if(page.eventProperties2,
                  [&](const EventPropertyRecord& r) { return !project || !project->FindJsEvent(r.identifier); });
    for (const EventPropertyRecord& reference : page.eventProperties2)
        AddItem(pageRoot_, kTagScriptEvent, EventText(reference, true), kIconEvent, reference.identifier);
}

// ---- Events chosen in the event lists ----

void CUIPageModule::AttachServerEvent(const ServerEventRecord& event)
{
    if (!tree_.m_hWnd || !ShownPage())
        return;
    // The new id belongs to this attachment, not to the event, so attaching one event twice gives
    // two references that can be told apart. The event's name also serves as the title and
    // therefore shows once in the label.
    EventPropertyRecord reference{NewGuidId(), event.name, event.name, event.propertyValues};
    const bool toElement = element_ != nullptr;
    auto& references = toElement ? element_->eventProperties : page_->eventProperties1;
    references.push_back(reference);
    TreeItem* root = toElement ? elementRoot_ : pageRoot_;
    AddItem(root, toElement ? kTagElementEvent : kTagPageEvent, EventText(reference, false), kIconEvent,
            reference.identifier);
    root->expanded = 1;
    MarkModified();
    Relayout();
}

void CUIPageModule::DetachServerEvent(const ServerEventRecord& event)
{
    if (!tree_.m_hWnd || !ShownPage())
        return;
    const bool fromElement = element_ != nullptr;
    auto& references = fromElement ? element_->eventProperties : page_->eventProperties1;
    const int tag = fromElement ? kTagElementEvent : kTagPageEvent;
    TreeItem* root = fromElement ? elementRoot_ : pageRoot_;
    // The item goes before its record, because ReferenceOf needs the record to learn the name. In
    // the other order the item would no longer be recognised and would stay in the tree.
    for (TreeItem* child : root->children) {
        const EventPropertyRecord* reference = child->sortKey == tag ? ReferenceOf(*child) : nullptr;
        if (reference && IsSameTextNoCase(reference->name, event.name)) {
            DeleteItem(child);
            // Deleting changes the list being walked, so the loop has to stop here. It also limits
            // the removal to one: of two attachments of "save", the second stays.
            break;
        }
    }
    // Takes the first record of that name, the counterpart of the first item removed above.
    const auto found = std::find_if(references.begin(), references.end(),
                                    [&](const EventPropertyRecord& r) { return IsSameTextNoCase(r.name, event.name); });
    if (found != references.end())
        references.erase(found);
    MarkModified();
    Relayout();
}

void CUIPageModule::AttachJsEvent(const ScriptEventRecord& event)
{
    // Script events belong to pages only, so nothing happens while an element is shown.
    if (!tree_.m_hWnd || !page_)
        return;
    EventPropertyRecord reference{LowerCaseAZ(event.identifier), event.name, event.name, {}};
    page_->eventProperties2.push_back(reference);
    AddItem(pageRoot_, kTagScriptEvent, EventText(reference, true), kIconEvent, reference.identifier);
    MarkModified();
    Relayout();
}

void CUIPageModule::DetachJsEvent(const ScriptEventRecord& event)
{
    if (!tree_.m_hWnd || !page_)
        return;
    // The item's key is the event's identifier itself, so it is found without looking at the
    // record, unlike in DetachServerEvent.
    if (TreeItem* item = FirstItemOf(pageRoot_, kTagScriptEvent, event.identifier))
        DeleteItem(item);
    auto& references = page_->eventProperties2;
    const auto found = std::find_if(references.begin(), references.end(), [&](const EventPropertyRecord& r) {
        return IsSameTextNoCase(r.identifier, event.identifier);
    });
    if (found != references.end())
        references.erase(found);
    MarkModified();
    Relayout();
}

// ---- Helpers of the commands ----

bool CUIPageModule::HasSourceBinding() const
{
    // Going through ShownPage makes this work for an element too, where it answers for the page
    // around it.
    const CPageData* page = ShownPage();
    return page && std::any_of(page->dataLists.begin(), page->dataLists.end(),
                               [](const CDataSourceBinding& b) { return b.mode == BindingMode::Source; });
}

std::wstring CUIPageModule::BindingKey(const CDataSourceBinding& binding) const
{
    // An element's id is enough, as it has one binding. A page can have many, so the guid is added
    // to its name: page "index" with guid "g1" gives "indexg1".
    if (element_)
        return element_->GetId();
    const CPageData* page = ShownPage();
    return (page ? page->name : std::wstring()) + binding.guid;
}

void CUIPageModule::MarkModified() const
{
    if (view_)
        view_->MarkTitle();
}

void CUIPageModule::SetProjectChanged() const
{
    if (view_)
        view_->GetDocument().projectChanged = 1;
}

os::PromptAnswer CUIPageModule::Tell(const std::wstring& text, bool withCancel) const
{
    return AppServices().ShowAlert(text, withCancel ? os::kPromptOkCancel : os::kPromptOk);
}

// ---- Menu ----

void CUIPageModule::OnContextMenu(os::HWND, os::POINT screen)
{
    // The menu acts on the selected item, so it is not offered when nothing is selected or no host
    // is set.
    if (host_ && tree_.GetFirstSelectedItem())
        host_->ShowPageModuleMenu(this, screen);
}

os::LRESULT CUIPageModule::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages are picked out first, so the switch below and the base pane do not see them.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    case TreeMsg::DoubleClicked:
        OpenItem();
        return 0;
    default:
        return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}
