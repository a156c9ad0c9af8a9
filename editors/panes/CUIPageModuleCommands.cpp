// The page-component pane's menu: which commands apply to the selected
// item, and what they do to the page, the element and their bindings.
#include "editors/panes/CUIPageModule.h"

#include "canvas/CDataPreviewFill.h"
#include "canvas/CPageView.h"
#include "editors/dynamic/CNDialogDataDBInfo.h"
#include "editors/dynamic/CNDialogDataDBList.h"
#include "editors/dynamic/CNDialogDataDBSetting.h"
#include "editors/dynamic/CNDialogEventBeforehand.h"
#include "editors/dynamic/CNDialogGlobalFields.h"
#include "editors/dynamic/CNDialogEventProperty.h"
#include "editors/dynamic/CNDialogEventList.h"
#include "editors/dynamic/CNDialogJsEventList.h"
#include "editors/dynamic/IBindingOwner.h"
#include "model/CAppServices.h"
#include "model/CDataSourceBinding.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/EventPropertyRecord.h"
#include "model/NotifyIds.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"

#include <algorithm>

namespace {

const wchar_t kOneSourceText[] = L"您已经设置了来源数据，不能再设置！";
const wchar_t kElementBoundText[] = L"元素中已经包含了数据源!";
const wchar_t kNoEventText[] = L"请选择有效的加载事件";
const wchar_t kNoScriptEventText[] = L"请选择有效的JavaScript事件";
const wchar_t kEventGoneText[] = L"事件已经被删除！";
const wchar_t kNoBindingText[] = L"请选择有效的数据源";
const wchar_t kSourceGoneText[] = L"当前数据源已经移除";
const wchar_t kDeleteQuestion[] = L"确定要删除数据源？";
const wchar_t kScriptEventDeleteText[] = L"请选择有效的数据?";
const wchar_t kShowQuestion[] = L"确定要显示配置的数据源？当前操作回清空记录！";
const wchar_t kHideQuestion[] = L"确定要隐藏配置的数据源？当前操作回清空记录！";

// Queued binding changes: taken out of, or put into, the project.
constexpr int kBindingRemoved = 0;
constexpr int kBindingAdded = 1;

// Project kinds with a server side; any other is a plain HTML site.
constexpr int kAspNetProject = 1;
constexpr int kPhpProject = 2;

// A missing project counts as plain HTML too, so with no project open the menu is cut down in the
// same way as for a site without a server side.
bool IsPlainHtml(const CProjectModel* project)
{
    return !project || (project->kind != kAspNetProject && project->kind != kPhpProject);
}

// Removes the first reference with this identifier and reports whether one was found. The
// identifier may belong to an element of the same vector, as DeleteEventItem passes it, because it
// is not read again once the erase has begun.
bool EraseReference(std::vector<EventPropertyRecord>& references, const std::wstring& identifier)
{
    const auto found = std::find_if(references.begin(), references.end(),
                                    [&](const EventPropertyRecord& r) { return r.identifier == identifier; });
    if (found == references.end())
        return false;
    references.erase(found);
    return true;
}

// The list viewer asks its item for the binding each time: the page's
// list may have moved it meanwhile.
class ItemBinding : public IBindingOwner {
public:
    // Holds references to the pane and the item, so it must not outlive either. OpenBinding keeps
    // it on the stack for the length of the modal viewer.
    ItemBinding(const CUIPageModule& pane, const TreeItem& item) : pane_(pane), item_(item) {}
    // May return null when the item no longer leads to a binding; the pointer is looked up afresh
    // and should not be kept between calls.
    CDataSourceBinding* GetBinding() override { return pane_.BindingOf(item_); }

private:
    const CUIPageModule& pane_;
    const TreeItem& item_;
};

}

// ---- Enabling ----

bool CUIPageModule::IsMenuCommandEnabled(int command) const
{
    // Comes before the selection and view checks, so a plain HTML project can open the script
    // event list with nothing selected. ChooseScriptEvents therefore has to cope with a null
    // page_.
    if (IsPlainHtml(Project()))
        return command == kScriptEvents;
    const TreeItem* sel = tree_.GetFirstSelectedItem();
    if (!sel || !view_)
        return false;
    const bool pageMode = page_ != nullptr;
    const bool onPageRoot = sel->sortKey == kTagPageRoot;
    const bool onElementRoot = sel->sortKey == kTagElementRoot;
    const bool bound = element_ && element_->dataBinding;
    switch (command) {
    // A page takes one source binding, while detail, single and list bindings can be added to it
    // repeatedly. An element holds one binding of its own, so a bound element refuses a further
    // one.
    case kAddSource: return onPageRoot && pageMode && !HasSourceBinding();
    case kAddDetail:
    case kAddSingle:
    case kAddList: return (pageMode && onPageRoot) || (!pageMode && onElementRoot && element_ && !bound);
    case kShowData:
    // Needs a root item and something to preview. An element root with a binding qualifies; a page
    // root whose dataLists is empty does not.
    case kHideData: return IsRoot(sel) && ((onElementRoot && bound) || (pageMode && !page_->dataLists.empty()));
    case kEdit:
    case kDelete:
    // Page items can be listed while an element is shown, but they are then locked: the handlers
    // would act on the element instead of the page.
    case kOpen: return !IsRoot(sel) && (pageMode || !IsPageItem(sel));
    case kServerEvents: return (pageMode && onPageRoot) || (onElementRoot && bound);
    // Offered until the binding has preset fields; from then on they are reached through their own
    // item, which runs the same dialog.
    case kPresetFields: return onElementRoot && bound && element_->dataBinding->extraTexts.empty();
    case kGlobalFields: return onPageRoot && pageMode && !page_->dataLists.empty() && page_->globalFields.empty();
    case kScriptEvents: return pageMode && onPageRoot;
    default: return false;
    }
}

// Does not ask IsMenuCommandEnabled again, so the handlers check the page, element, view or
// selection they use. The flags at the end tell the field editors whether they were started from
// the root's menu or from an existing item.
void CUIPageModule::OnMenuCommand(int command)
{
    switch (command) {
    case kAddSource: AddBinding(BindingMode::Source); break;
    case kAddDetail: AddBinding(BindingMode::Detail); break;
    case kAddSingle: AddBinding(BindingMode::Single); break;
    case kAddList: AddBinding(BindingMode::List); break;
    case kShowData: ShowData(); break;
    case kHideData: HideData(); break;
    case kEdit: EditItem(); break;
    case kDelete: DeleteSelected(); break;
    case kOpen: OpenItem(); break;
    case kServerEvents: ChooseServerEvents(); break;
    case kScriptEvents: ChooseScriptEvents(); break;
    case kPresetFields: EditPresetFields(true); break;
    case kGlobalFields: EditGlobalFields(false); break;
    default: break;
    }
}

// ---- Bindings ----

std::unique_ptr<CDataSourceBinding> CUIPageModule::BeginBinding(int mode)
{
    if (mode == BindingMode::Source && HasSourceBinding()) {
        Tell(kOneSourceText, false);
        return nullptr;
    }
    if (element_ && element_->dataBinding) {
        Tell(kElementBoundText, false);
        return nullptr;
    }
    auto binding = std::make_unique<CDataSourceBinding>();
    binding->guid = NewGuidId();
    binding->mode = mode;
    return binding;
}

void CUIPageModule::AddBinding(int mode)
{
    std::unique_ptr<CDataSourceBinding> binding = BeginBinding(mode);
    if (!binding)
        return;
    // The picker fills the binding through a plain pointer while ownership stays here. Confirming
    // hands it to AttachBinding; cancelling destroys it on return.
    CNDialogDataDBSetting picker(binding.get());
    if (picker.RunModal(true) == os::IDOK)
        AttachBinding(std::move(binding));
}

// Stores the binding in the shown element, or else in the page, adds its tree item and passes the
// change on. Without a view or page it returns early and the binding is destroyed with the
// parameter.
void CUIPageModule::AttachBinding(std::unique_ptr<CDataSourceBinding> binding)
{
    CPageData* page = ShownPage();
    if (!binding || !view_ || !page)
        return;
    // Taken before the moves below, which leave the parameter null or its contents moved out.
    const std::wstring key = BindingKey(*binding);
    CDataSourceBinding* added = nullptr;
    if (element_) {
        element_->dataBinding = std::move(binding);
        added = element_->dataBinding.get();
        AddBindingItem(elementRoot_, *added);
    } else {
        // The page stores bindings by value, so the object behind the incoming pointer is emptied
        // and discarded. From here on the stored copy must be used, hence the new address in
        // added.
        page->dataLists.push_back(std::move(*binding));
        added = &page->dataLists.back();
        AddBindingItem(pageRoot_, *added);
    }
    // A source binding marks its page through a notification and flags the project at once. The
    // other modes are queued on the document under their key instead.
    if (added->mode == BindingMode::Source) {
        AppServices().Notify<kNotifyPageMarked>(page->filePath);
        SetProjectChanged();
    } else {
        view_->GetDocument().AddPendingDataSourceChange(key, *added, kBindingAdded);
    }
    MarkModified();
    Relayout();
}

// ---- Open and edit ----

void CUIPageModule::OpenItem()
{
    TreeItem* sel = tree_.GetFirstSelectedItem();
    if (!sel)
        return;
    if (IsRoot(sel)) {
        if (!sel->children.empty()) {
            sel->expanded = sel->expanded ? 0 : 1;
            Relayout();
        }
        return;
    }
    switch (sel->sortKey) {
    case kTagPageEvent:
    case kTagElementEvent:
    case kTagScriptEvent: OpenEvent(*sel); break;
    case kTagPresetFields: EditPresetFields(false); break;
    case kTagGlobalFields: EditGlobalFields(true); break;
    default: OpenBinding(*sel); break;
    }
}

void CUIPageModule::EditItem()
{
    TreeItem* sel = tree_.GetFirstSelectedItem();
    if (!sel || IsRoot(sel))
        return;
    switch (sel->sortKey) {
    case kTagPageEvent:
    case kTagElementEvent:
    case kTagScriptEvent: OpenEvent(*sel); break;
    case kTagPresetFields: EditPresetFields(false); break;
    case kTagGlobalFields: EditGlobalFields(true); break;
    default: EditBinding(*sel); break;
    }
}

void CUIPageModule::EditBinding(TreeItem& item)
{
    CDataSourceBinding* binding = BindingOf(item);
    if (!binding || !view_)
        return;
    // The dialog works on the stored binding itself, so the label and the queued change below are
    // built from the edited values.
    CNDialogDataDBSetting picker(binding);
    if (picker.RunModal(true) != os::IDOK)
        return;
    MarkModified();
    SetProjectChanged();
    // An edit has no queue code of its own and is queued like an addition.
    if (binding->mode != BindingMode::Source)
        view_->GetDocument().AddPendingDataSourceChange(BindingKey(*binding), *binding, kBindingAdded);
    tree_.SetItemText(&item, BindingLabel(*binding, Project()));
}

// Serves page, element and script events alike. The reference is checked against the project
// before the dialog opens, because the event it names may have been deleted there meanwhile.
void CUIPageModule::OpenEvent(TreeItem& item)
{
    const bool script = item.sortKey == kTagScriptEvent;
    EventPropertyRecord* reference = ReferenceOf(item);
    if (!reference) {
        Tell(script ? kNoScriptEventText : kNoEventText, false);
        if (script)
            os::SetFocus(m_hWnd);
        return;
    }
    CProjectModel* project = Project();
    // Script events are looked up by identifier, server events by name.
    const bool exists = project && (script ? project->FindJsEvent(reference->identifier) != nullptr
                                           : project->FindServerEvent(reference->name) != nullptr);
    if (!exists) {
        // The item goes; the reference stays until the page shows again.
        Tell(reference->name + kEventGoneText, false);
        DeleteItem(&item);
        MarkModified();
        Relayout();
        return;
    }
    CNDialogEventProperty dialog(*reference);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    tree_.SetItemText(&item, EventText(*reference, script));
    MarkModified();
}

void CUIPageModule::OpenBinding(TreeItem& item)
{
    // This is the default branch of OpenItem, so the tag is checked here before the item is
    // treated as a binding.
    CDataSourceBinding* binding = item.sortKey == kTagBinding ? BindingOf(item) : nullptr;
    if (!binding) {
        Tell(kNoBindingText, false);
        return;
    }
    const CProjectModel* project = Project();
    // The binding stores just the table's id; its data source may have left the project since, and
    // then there is nothing to view.
    if (!project || !project->FindDataSource(binding->script.tableId)) {
        Tell(kSourceGoneText, false);
        return;
    }
    int answer = 0;
    // The list viewer gets an owner it can ask again, the single-record viewer the pointer itself.
    if (binding->mode == BindingMode::List) {
        ItemBinding owner(*this, item);
        CNDialogDataDBList viewer(owner);
        answer = viewer.RunModal(true);
    } else {
        CNDialogDataDBInfo viewer(binding);
        answer = viewer.RunModal(true);
    }
    if (answer != os::IDOK || !view_)
        return;
    // The preview starts again from the rows just stored.
    view_->GetHistory().Clear();
    MarkModified();
}

// ---- Delete ----

void CUIPageModule::DeleteSelected()
{
    if (Tell(kDeleteQuestion, true) != os::PromptAnswer::Ok)
        return;
    TreeItem* sel = tree_.GetFirstSelectedItem();
    if (!sel || IsRoot(sel))
        return;
    switch (sel->sortKey) {
    case kTagPageEvent:
    case kTagElementEvent: DeleteEventItem(*sel); break;
    case kTagPresetFields:
        if (CDataSourceBinding* binding = BindingOf(*sel))
            binding->extraTexts.clear();
        DeleteItem(sel);
        MarkModified();
        break;
    case kTagGlobalFields:
        if (page_) {
            page_->globalFields.clear();
            DeleteItem(sel);
            MarkModified();
        }
        break;
    case kTagScriptEvent:
        // Script events are taken away in the script event list.
        Tell(kScriptEventDeleteText, false);
        os::SetFocus(m_hWnd);
        break;
    default: DeleteBindingItem(*sel); break;
    }
    Relayout();
}

void CUIPageModule::DeleteEventItem(TreeItem& item)
{
    // The tag picks the list to erase from: eventProperties for an element, eventProperties1 for a
    // page. Script references live in eventProperties2 and are not touched here.
    const bool ofElement = item.sortKey == kTagElementEvent;
    const EventPropertyRecord* reference = ReferenceOf(item);
    if (!reference || (ofElement ? !element_ : !page_)) {
        Tell(kNoBindingText, false);
        os::SetFocus(m_hWnd);
        return;
    }
    // The reference pointer leads into this list and is stale after the erase; the steps below use
    // just the item.
    EraseReference(ofElement ? element_->eventProperties : page_->eventProperties1, reference->identifier);
    DeleteItem(&item);
    MarkModified();
}

void CUIPageModule::DeleteBindingItem(TreeItem& item)
{
    CDataSourceBinding* binding = BindingOf(item);
    CPageData* page = ShownPage();
    if (!binding || !page || !view_) {
        Tell(kNoBindingText, false);
        return;
    }
    // The removal below destroys or shifts the stored binding, yet its guid, mode and key are
    // still needed to match, notify and queue. From here on the copy stands in for it.
    const CDataSourceBinding copy = *binding;
    const std::wstring key = BindingKey(copy);
    if (element_) {
        element_->dataBinding.reset();
        // An element's server events need its binding.
        element_->eventProperties.clear();
        // Walks a copy of the child list, since DeleteItem takes entries out of the original. The
        // binding's own item is skipped because it is deleted further down.
        for (TreeItem* child : std::vector<TreeItem*>(elementRoot_->children))
            if (child != &item && (child->sortKey == kTagElementEvent || child->sortKey == kTagPresetFields))
                DeleteItem(child);
    } else {
        if (copy.mode == BindingMode::Source)
            AppServices().Notify<kNotifyPageUnmarked>(page->filePath);
        // Matches by guid without regard to case, and against the copy, because the entries move
        // while the list is being compacted.
        std::erase_if(page->dataLists,
                      [&](const CDataSourceBinding& b) { return IsSameTextNoCase(b.guid, copy.guid); });
    }
    os::SetFocus(m_hWnd);
    if (copy.mode != BindingMode::Source)
        view_->GetDocument().AddPendingDataSourceChange(key, copy, kBindingRemoved);
    DeleteItem(&item);
    SetProjectChanged();
    MarkModified();
}

// ---- Data preview and event lists ----

void CUIPageModule::ShowData()
{
    if (Tell(kShowQuestion, true) != os::PromptAnswer::Ok || !view_)
        return;
    view_->SendSetFocus();
    view_->GetHistory().Clear();
    // PreviewMap falls back on the view's page when page_ is null, so the view_ check above must
    // come first.
    const std::map<std::wstring, std::wstring> map = PreviewMap();
    CDataPreviewFill fill(view_);
    // With no element the whole page is filled. A bound element is filled as a list or as one
    // record, depending on its mode; an unbound one is left alone.
    if (!element_)
        fill.FillPage(view_->GetElements(), map);
    else if (element_->dataBinding && element_->dataBinding->mode == BindingMode::List)
        fill.FillList(*element_, map, true);
    else if (element_->dataBinding)
        fill.FillRecord(*element_, map);
    // The fill replaced children: the layer pane lists what the page holds now.
    AppServices().Notify<kNotifyTreeChanged>();
}

void CUIPageModule::HideData()
{
    if (Tell(kHideQuestion, true) != os::PromptAnswer::Ok || !view_)
        return;
    CDataPreviewFill fill(view_);
    if (element_)
        fill.RestoreElement(*element_);
    else
        fill.RestorePage();
    // Cleared after the restore, so no step recorded before or during it can be undone.
    view_->GetHistory().Clear();
    AppServices().Notify<kNotifyTreeChanged>();
}

void CUIPageModule::ChooseServerEvents()
{
    if (!element_ && !page_)
        return;
    // The dialog gets a local list of names to start from; changes to that list do not reach the
    // page or element by themselves.
    std::vector<std::wstring> names;
    for (const EventPropertyRecord& reference : element_ ? element_->eventProperties : page_->eventProperties1)
        names.push_back(reference.name);
    // Choices come back through the hub as they are made.
    CNDialogEventList dialog(&names);
    dialog.RunModal(true);
}

// Reads the page's bindings even when an element is shown. First rows {title: A, date: 1} and
// {title: B}, in that order, give title B and date 1. Bindings without sample rows are skipped.
std::map<std::wstring, std::wstring> CUIPageModule::PreviewMap() const
{
    std::map<std::wstring, std::wstring> map;
    const CPageData& page = page_ ? *page_ : view_->GetPageData();
    for (const CDataSourceBinding& binding : page.dataLists) {
        if (binding.sampleRows.empty())
            continue;
        for (const auto& [name, value] : binding.sampleRows.front())
            map[name] = value;
    }
    return map;
}

void CUIPageModule::EditPresetFields(bool addItem)
{
    if (view_)
        view_->SendSetFocus();
    if (!element_ || !element_->dataBinding)
        return;
    CNDialogEventBeforehand dialog(element_->dataBinding.get());
    if (dialog.RunModal(true) != os::IDOK)
        return;
    MarkModified();
    // Started from the root's menu there is no item yet, so one is added. Started from the item
    // itself, adding would list the fields twice.
    if (addItem)
        AddPresetFieldsItem();
    Relayout();
}

void CUIPageModule::EditGlobalFields(bool fromItem)
{
    if (!page_)
        return;
    CNDialogGlobalFields dialog(page_);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    MarkModified();
    // Looked up after the dialog, so the tree follows the result. Fields entered with no item
    // present add one; fields emptied from the item remove it; otherwise the item stays as it is.
    TreeItem* item = FindTagItem(pageRoot_, kTagGlobalFields);
    if (page_->globalFields.empty() && item && fromItem) {
        DeleteItem(item);
    } else if (!page_->globalFields.empty() && !item) {
        AddGlobalFieldsItem();
    }
    Relayout();
}

void CUIPageModule::ChooseScriptEvents()
{
    // Script events are handed over by identifier, not by name as server events are. Without a
    // page the dialog gets null rather than an empty list, which tells it that there is no page
    // selection to work on.
    std::vector<std::wstring> ids;
    if (page_)
        for (const EventPropertyRecord& reference : page_->eventProperties2)
            ids.push_back(reference.identifier);
    // Choices come back through the hub as they are made.
    CNDialogJsEventList dialog(page_ ? &ids : nullptr);
    dialog.RunModal(true);
}
