/*
 * Edits the script handlers of the selected element, or of the page when there is no element. The
 * tree lists the events; current_ is the one on show, and LoadEvent puts its stored record into
 * the name field and the tab pages, then keeps the resulting text in snapshot_. OK compares the
 * form with that snapshot and, after a confirmation, writes a changed record into the element's
 * jsEvents or the page's scriptEvent. Deleting works on the stored record at once, without waiting
 * for OK.
 */
#include "editors/dynamic/CNDialogEvent.h"

#include "canvas/CPageView.h"
#include "dynamic/DomEventNames.h"
#include "dynamic/EventNameRule.h"
#include "dynamic/ScriptEventFiles.h"
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "editors/dynamic/ReferencedFilePicker.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/helpers/TextHelpers.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITextArea.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUITreeCtrl.h"

namespace {

const wchar_t kPageTitle[] = L"页面事件";
const wchar_t kElementTitle[] = L"元素事件";
const wchar_t kBadName[] = L"请添写有效事件名称，必须为字母加数字组合（开头必须为字母）";
const wchar_t kAskSave[] = L"确定要保存事件\"";
const wchar_t kAskTail[] = L"\"？";
const wchar_t kAskDelete[] = L"确定要删除事件？事件一旦删除将无法恢复！";

constexpr os::RECT kLabelRect{10, 40, 160, 60};
constexpr int kTreeLeft = 10;
constexpr int kTreeTop = 65;
constexpr int kTreeWidth = 150;
constexpr int kTreeAboveBottom = 50;
// The tree covers 10 to 160, so starting the right column here leaves a gap of 10; move this along
// with kTreeWidth.
constexpr int kRightLeft = 170;
constexpr int kRightGap = 10;
constexpr int kNameTop = 40;
constexpr int kNameBottom = 70;
constexpr int kTabsTop = 80;
constexpr int kNameLabelGap = 10;
constexpr int kLabelSize = 13;
constexpr int kIconSize = 20;
constexpr int kIconRow = 280;

// Reads back the pointer AddSourceItem stored. The item holds no copy of the name, so the string
// has to outlive the tree item.
const wchar_t* ItemName(const TreeItem& item)
{
    return static_cast<const wchar_t*>(item.data);
}

}

// The target is fixed here for the dialog's lifetime: a null element_ switches the title, the
// event list, lookup, saving and deleting to the page.
CNDialogEvent::CNDialogEvent(CPageView* view) : view_(view)
{
    if (view_)
        element_ = view_->GetSelection().GetLast();
}

CNDialogEvent::~CNDialogEvent() = default;

std::wstring CNDialogEvent::DomEventName(const std::wstring& item)
{
    // The leading :: reaches the free function of the same name; without it the method would call
    // itself.
    return ::DomEventName(item);
}

std::wstring CNDialogEvent::FormatReferencedFiles(const ScriptEventRecord& record)
{
    return ::FormatReferencedFiles(record, false);
}

void CNDialogEvent::ParseReferencedFiles(const std::wstring& text, ScriptEventRecord& record)
{
    ::ParseReferencedFiles(text, record, false);
}

bool CNDialogEvent::OnInitDialog()
{
    SetTitle(element_ ? kElementTitle : kPageTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateControls();
    FillTree();
    return result;
}

void CNDialogEvent::CreateControls()
{
    label_ = std::make_unique<CUIText>();
    label_->Create(this, kLabelRect, kLabelId);
    label_->SetText(L"事件源列表：", kLabelSize, false);
    tree_ = std::make_unique<CUITreeCtrl>();
    tree_->SetIconStrip(UIToolkit().GetTheme().GetIconSheet(), kIconSize, kIconSize, kIconRow);
    tree_->Create(this, {kTreeLeft, kTreeTop, kTreeLeft + kTreeWidth, Height() - kTreeAboveBottom}, kTreeId);
    const int right = Width() - kRightGap;
    dialoglook::MakeEdit(name_, this, L"事件名称：", {kRightLeft, kNameTop, right, kNameBottom}, kNameId,
                         CUIEdit::kText);
    name_->SetLabel(L"事件名称：", kNameLabelGap, CUIEdit::kLabelLeft);
    pages_.Create(this, {kRightLeft, kTabsTop, right, Height() - kTreeAboveBottom}, kTabsId);
    pages_.CreateAddButton(this, OkRect(), kAddFileId, dialoglook::UiFace());
}

// Prefers the first event that has a handler, which AddSourceItem has already loaded by the end of
// the loop. If there is none, the first event is shown with an empty form, which also gives
// snapshot_ its starting value. CreateControls must have run, since loading writes into the edits.
void CNDialogEvent::FillTree()
{
    for (const wchar_t* item : element_ ? ElementEventItems() : PageEventItems())
        AddSourceItem(item);
    tree_->RefreshLayout(true);
    if (!current_) {
        current_ = first_;
        LoadEvent(nullptr);
    }
    if (current_)
        tree_->SelectItem(current_, true);
}

void CNDialogEvent::AddSourceItem(const wchar_t* name)
{
    auto* item = new TreeItem();
    item->text = name;
    // The cast only fits the name into the item's untyped pointer; ItemName turns it back to const
    // and nothing here writes through it.
    item->data = const_cast<wchar_t*>(name);
    tree_->AddItem(item, false);
    if (!first_)
        first_ = item;
    const ScriptEventRecord* handler = FindHandler(*item);
    MarkItem(*item, handler != nullptr);
    // Only the first handler found is loaded. With events A, B and C and handlers on B and C,
    // first_ is A, current_ becomes B, and C just gets its icon.
    if (handler && !current_) {
        current_ = item;
        LoadEvent(handler);
    }
}

// An element's handlers are keyed by DOM event name, not by the item's label, hence the
// conversion. A page holds a single record, so there the item plays no part. The pointer leads
// into the stored data and must not be kept across a save or a delete.
const ScriptEventRecord* CNDialogEvent::FindHandler(const TreeItem& item) const
{
    const std::wstring dom = DomEventName(ItemName(item));
    if (element_) {
        auto found = element_->jsEvents.find(dom);
        return found == element_->jsEvents.end() ? nullptr : &found->second;
    }
    return view_ ? view_->GetPageData().scriptEvent.get() : nullptr;
}

void CNDialogEvent::MarkItem(TreeItem& item, bool withHandler)
{
    item.icon = withHandler ? kEventIcon : kPlainIcon;
    item.selectedIcon = withHandler ? kEventSelectedIcon : kPlainSelectedIcon;
}

void CNDialogEvent::LoadEvent(const ScriptEventRecord* event)
{
    const ScriptEventRecord empty;
    const ScriptEventRecord& shown = event ? *event : empty;
    name_->SetText(shown.functionName, true);
    pages_.script->SetText(shown.script);
    pages_.files->SetText(FormatReferencedFiles(shown));
    pages_.global->SetText(shown.globalScript);
    pages_.description->SetText(shown.description);
    // Taken from the controls after all of them are filled, not from the record, so a change the
    // controls themselves make to the text does not count as an edit.
    snapshot_ = Snapshot();
}

// Each part is trimmed, so blanks added at the start or end of a field do not make the event count
// as changed.
std::wstring CNDialogEvent::Snapshot() const
{
    return TrimText(name_->GetText()) + TrimText(ScriptEventPages::Text(*pages_.script)) +
           TrimText(ScriptEventPages::Text(*pages_.files)) + TrimText(ScriptEventPages::Text(*pages_.description)) +
           TrimText(ScriptEventPages::Text(*pages_.global));
}

void CNDialogEvent::OnTreeClick()
{
    TreeItem* clicked = tree_->GetFirstSelectedItem();
    // A click on the event already shown must not reload it, or the text being typed would be
    // lost.
    if (!clicked || clicked == current_)
        return;
    // What was typed for the previous item is dropped.
    current_ = clicked;
    LoadEvent(FindHandler(*current_));
}

void CNDialogEvent::OnTreeRightClick()
{
    // Treated as a left click first, because the menu's delete command works on current_.
    OnTreeClick();
    os::POINT screen{};
    os::GetCursorPos(&screen);
    editormenu::ShowDeleteMenu(this, screen);
}

// Asks only when a stored handler exists. The record goes first, then the icon and the form are
// reset to match it.
void CNDialogEvent::DeleteCurrent()
{
    if (!current_ || !FindHandler(*current_)
        || AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    if (element_)
        element_->jsEvents.erase(DomEventName(ItemName(*current_)));
    else
        view_->GetPageData().scriptEvent.reset();
    MarkItem(*current_, false);
    LoadEvent(nullptr);
    snapshot_.clear();
    tree_->Redraw();
    view_->SetModified(true);
}

void CNDialogEvent::AddReferencedFile()
{
    // The picked line only extends the text on the files page; it reaches the record when
    // SaveCurrentEvent parses that text.
    const std::wstring text = ScriptEventPages::Text(*pages_.files);
    const std::wstring line = PickReferencedFileLine(text);
    if (!line.empty())
        pages_.files->SetText(text + line);
}

// True means the dialog may close: either nothing changed or the record was stored. A bad name or
// a declined question gives false and leaves the form as typed.
bool CNDialogEvent::SaveCurrentEvent()
{
    ScriptEventRecord record;
    record.script = ScriptEventPages::Text(*pages_.script);
    record.description = ScriptEventPages::Text(*pages_.description);
    record.globalScript = ScriptEventPages::Text(*pages_.global);
    const std::wstring function = name_->GetText();
    if (!IsEventWordName(function)) {
        AppServices().ShowAlert(kBadName, os::kPromptOk);
        return false;
    }
    record.name = current_ ? DomEventName(ItemName(*current_)) : L"";
    record.functionName = function;
    // An unchanged event ends here, with no question and without marking the view as modified.
    if (Snapshot() == snapshot_)
        return true;
    ParseReferencedFiles(ScriptEventPages::Text(*pages_.files), record);
    if (AppServices().ShowAlert(kAskSave + function + kAskTail, os::kPromptOkCancel) != os::PromptAnswer::Ok || !view_)
        return false;
    if (element_) {
        record.identifier = element_->GetId();
        // Inserts the handler or replaces the whole record under that DOM name; the other events
        // of the element stay as they are.
        element_->jsEvents[record.name] = record;
    } else {
        CPageData& page = view_->GetPageData();
        record.identifier = page.guid;
        page.scriptEvent = std::make_unique<ScriptEventRecord>(record);
    }
    view_->SetModified(true);
    return true;
}

void CNDialogEvent::OnOK()
{
    if (SaveCurrentEvent())
        CUIDialogShadow::OnOK();
}

bool CNDialogEvent::IsMenuCommandEnabled(int command) const
{
    // Delete is offered for stored handlers only; text typed but not yet saved does not enable it.
    return command == kDeleteCommand && current_ && FindHandler(*current_);
}

void CNDialogEvent::OnMenuCommand(int command)
{
    if (command == kDeleteCommand)
        DeleteCurrent();
}

os::LRESULT CNDialogEvent::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    case TreeMsg::Clicked:
        OnTreeClick();
        return 1;
    case TreeMsg::RightClicked:
        OnTreeRightClick();
        return 1;
    case ToolkitMsg::TabActivated:
        pages_.OnTabActivated(int(wParam));
        return 1;
    // The sender is not compared, so a click that arrives here means the add-file button. Another
    // button in this dialog would need a check of lParam first.
    case ToolkitMsg::ButtonClicked:
        AddReferencedFile();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}
