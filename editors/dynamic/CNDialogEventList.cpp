/*
 * Lists the project's server events in a grid whose rows point straight at the records in the
 * project's event map. FillList builds the rows from the source and type filters; a right click
 * passes through OpenMenu, which keeps the row in row_, and the menu commands then act on that
 * row's event. Adding, deleting and refilling can invalidate rows or records, so those paths reset
 * row_. In selection mode the set selected_ adds a status column and a filter, and changes to it
 * are announced by notifications.
 */
#include "editors/dynamic/CNDialogEventList.h"

#include "dynamic/EventActions.h"
#include "dynamic/ScriptEventFiles.h"
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "editors/dynamic/CNDialogEventAdd.h"
#include "editors/dynamic/CNDialogExport.h"
#include "editors/dynamic/CNDialogShowSign.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/CAppServices.h"
#include "model/NotifyIds.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/FileChooser.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/UserPrompt.h"
#include "store/CConfigStore.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUILine.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"事件列表";
const wchar_t kCloseText[] = L"关闭";
const wchar_t kSelectedMark[] = L"已选";
const wchar_t kAskSelect[] = L"确定要选择事件？";
const wchar_t kAskDeselect[] = L"确定要取消选择事件？";
const wchar_t kAskDelete[] = L"确定要删除事件？";
const wchar_t kOnlyLoad[] = L"请选择LOAD 事件";
const wchar_t kNoClass[] = L"SysEvent";

constexpr os::RECT kSourceRect{10, 40, 210, 65};
constexpr os::RECT kTypeRect{230, 40, 430, 65};
constexpr os::RECT kLineRect{5, 74, 915, 75};
constexpr os::RECT kGridRect{10, 76, 650, 440};
const CDetailColumn::Layout kDetailLayout{{660, 45, 910, 65}, 660, 910, 81, 25, 440};
constexpr int kLabelGap = 5;
constexpr int kStatusWidth = 50;
constexpr int kSourceWidth = 100;
constexpr int kMethodWidth = 100;

// Both filters must let the event through. The selected source looks at the selection flag and
// ignores the origin, so it mixes events of different origins.
bool Passes(const ServerEventRecord& event, int source, int type, bool selected)
{
    const bool sourcePasses = source == CNDialogEventList::kAllSources ||
                              (source == CNDialogEventList::kSelectedSource ? selected : event.origin == source);
    return sourcePasses && (type == CNDialogEventList::kAllTypes || event.requestType == type);
}

void TellPlain(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Plain});
}

}

// The pointer itself switches selection mode on: an empty list still opens it, while null does
// not. The names are copied, so later selecting changes selected_ and not the caller's list.
CNDialogEventList::CNDialogEventList(const std::vector<std::wstring>* referencedNames)
    : selectionMode_(referencedNames != nullptr)
{
    if (referencedNames)
        selected_.insert(referencedNames->begin(), referencedNames->end());
}

CNDialogEventList::~CNDialogEventList() = default;

bool CNDialogEventList::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    SetButtonMode(kOkOnly);
    ok_.caption = kCloseText;
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateFilters();
    line_ = std::make_unique<CUILine>();
    line_->Create(this, kLineRect, kLineId, UIToolkit().GetTheme().separatorLine);
    CreateGrid();
    CreateDetails();
    // Selection mode opens on the selected LOAD events.
    FillList(selectionMode_ ? kSelectedSource : kAllSources, selectionMode_ ? EventMethod::Load : kAllTypes);
    grid_.Relayout();
    // No event is chosen at the start, so the detail column opens with empty values.
    ShowDetails(nullptr);
    return result;
}

void CNDialogEventList::CreateFilters()
{
    dialoglook::MakeEdit(source_, this, L"来源：", kSourceRect, kSourceId, CUIEdit::kPickList);
    source_->SetLabel(L"来源：", kLabelGap, CUIEdit::kLabelLeft);
    source_->AddOption(L"全部", kAllSources, -1, -1);
    source_->AddOption(L"系统", EventOrigin::Designer, -1, -1);
    source_->AddOption(L"导入", EventOrigin::Imported, -1, -1);
    source_->AddOption(L"组件", EventOrigin::Component, -1, -1);
    // Offered in selection mode alone, as without it nothing is selected and the filter would show
    // an empty list.
    if (selectionMode_)
        source_->AddOption(L"选择", kSelectedSource, -1, -1);
    source_->SelectOptionByValue(selectionMode_ ? kSelectedSource : kAllSources, false);

    dialoglook::MakeEdit(type_, this, L"类型：", kTypeRect, kTypeId, CUIEdit::kPickList);
    type_->SetLabel(L"类型：", kLabelGap, CUIEdit::kLabelLeft);
    type_->AddOption(L"全部", kAllTypes, -1, -1);
    for (int method : {EventMethod::Get, EventMethod::Post, EventMethod::Load})
        type_->AddOption(EventMethodName(method), method, -1, -1);
    type_->SelectOptionByValue(kAllTypes, false);
}

void CNDialogEventList::CreateGrid()
{
    grid_.Create(this, kGridRect, kGridId);
    ApplyDialogGridStyle(grid_);
    const int width = kGridRect.right - kGridRect.left;
    // The name column takes what the fixed ones leave of the grid's 640: 440 normally, or 390 when
    // the status column is added. The columns must be added in the order in which RowTexts gives
    // its cells.
    const int fixed = kSourceWidth + kMethodWidth + (selectionMode_ ? kStatusWidth : 0);
    grid_.AddColumn(L"事件名称", width - fixed);
    if (selectionMode_)
        grid_.AddColumn(L"状态", kStatusWidth);
    grid_.AddColumn(L"来源", kSourceWidth);
    grid_.AddColumn(L"请求方式", kMethodWidth);
    grid_.SetHotTrack(true);
    // A click that hits no row passes null and clears the details. The row's data is the record
    // pointer given to AddRecordRow, which is why the cast holds.
    grid_.SetRowClickCallback([this](int, CGridViewWnd::TR* row) {
        ShowDetails(row ? static_cast<const ServerEventRecord*>(row->data) : nullptr);
    });
    grid_.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { OpenMenu(row, screen); });
}

void CNDialogEventList::CreateDetails()
{
    details_.Create(this, kDetailId, kDetailLayout, L"事件详情", {L"作者：", L"版本：", L"对象：", L"描述："});
}

int CNDialogEventList::CurrentSource() const
{
    // With nothing selected in the edit the filter counts as "all", so the list is not narrowed.
    const CUIDropOption* option = source_->GetSelectedOption();
    return option ? option->value : kAllSources;
}

int CNDialogEventList::CurrentType() const
{
    const CUIDropOption* option = type_->GetSelectedOption();
    return option ? option->value : kAllTypes;
}

std::vector<std::wstring> CNDialogEventList::RowTexts(const ServerEventRecord& event) const
{
    std::vector<std::wstring> cells{event.name};
    // The status cell exists only when CreateGrid has added its column; otherwise the later texts
    // would shift by one column.
    if (selectionMode_)
        cells.push_back(selected_.contains(event.name) ? kSelectedMark : L"");
    cells.push_back(PluginGroupName(event.origin));
    cells.push_back(EventMethodName(event.requestType));
    return cells;
}

void CNDialogEventList::FillList(int source, int type)
{
    grid_.DeleteAllRows();
    // row_ pointed at one of the rows just deleted, so it is cleared even when there is no project
    // to list.
    row_ = nullptr;
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    // Taken by reference because each row keeps the record's address; a loop over copies would
    // leave the rows dangling. Selection is tested by event name.
    for (auto& [name, event] : project->GetServerEvents())
        if (Passes(event, source, type, selected_.contains(event.name)))
            AddRecordRow(grid_, &event, RowTexts(event));
}

void CNDialogEventList::Refill()
{
    FillList(CurrentSource(), CurrentType());
    grid_.RelayoutAndRedraw();
}

void CNDialogEventList::ShowDetails(const ServerEventRecord* event)
{
    std::wstring object;
    if (event)
        object = (event->className.empty() ? std::wstring(kNoClass) : event->className) + L"." + event->mainFunction;
    // The order must match the captions given in CreateDetails: author, version, object,
    // description. A null event gives four empty texts.
    const std::wstring values[] = {event ? event->author : L"", event ? FormatFloatKeepDecimal(event->version) : L"",
                                   object, event ? event->description : L""};
    details_.Show({std::begin(values), std::end(values)});
}

const std::wstring& CNDialogEventList::DetailText(int index) const
{
    return details_.Text(index);
}

void CNDialogEventList::OpenMenu(CGridViewWnd::TR* row, os::POINT screen)
{
    // Kept even when null, so that a menu opened beside the rows does not act on the row of an
    // earlier click.
    row_ = row;
    if (row)
        ShowDetails(static_cast<const ServerEventRecord*>(row->data));
    // Hot tracking pauses while the menu is open; OnMenuClosed turns it on again.
    grid_.SetHotTrack(false);
    editormenu::ShowEventListMenu(this, screen, true);
}

ServerEventRecord* CNDialogEventList::RowEvent() const
{
    return row_ ? static_cast<ServerEventRecord*>(row_->data) : nullptr;
}

bool CNDialogEventList::IsMenuCommandEnabled(int command) const
{
    const ServerEventRecord* event = RowEvent();
    // These two commands need no row, so they are available in an empty list as well.
    if (command == kNew || command == kImport)
        return true;
    // OnMenuCommand dereferences the event without a test and relies on this answer for every
    // command below.
    if (!event)
        return false;
    const int group = event->origin;
    const bool selected = selected_.contains(event->name);
    switch (command) {
    case kSelect: return selectionMode_ && group != EventOrigin::Component && !selected;
    // Needs no test of selectionMode_, because outside that mode selected_ stays empty.
    case kDeselect: return group != EventOrigin::Component && selected;
    case kEdit: return group != EventOrigin::Imported && group != EventOrigin::Component;
    // A selected event has to be deselected before it can be deleted.
    case kDelete: return group != EventOrigin::Component && !selected;
    case kDetails: return group == EventOrigin::Imported;
    case kIdentifier: return group != EventOrigin::Component;
    case kExport: return group == EventOrigin::Designer;
    default: return false;
    }
}

void CNDialogEventList::OnMenuCommand(int command)
{
    // Null when the menu was opened beside the rows; the two commands that remain enabled then do
    // not use it.
    ServerEventRecord* event = RowEvent();
    switch (command) {
    case kNew: AddEvent(); break;
    case kImport: OnImportPackage(); break;
    case kSelect: SelectEvent(*event); break;
    case kDeselect: DeselectEvent(*event); break;
    case kEdit: EditEvent(*event); break;
    case kDelete: DeleteEvent(*event); break;
    case kDetails: OpenDetailsPage(*event); break;
    case kExport: CNDialogExport::RunForEvent(*event); break;
    // The braces give the dialog its own scope; without them the jump to the default label would
    // cross its initialization, which C++ does not allow.
    case kIdentifier: {
        CNDialogShowSign dialog(event->identifier);
        dialog.RunModal(true);
        break;
    }
    default: break;
    }
}

// ---- Commands on events ----

void CNDialogEventList::AddEvent()
{
    CNDialogEventAdd dialog(nullptr);
    CProjectModel* project = StoreServices().GetCurrentProject();
    // Leaving the dialog without OK, or having no project, leaves the grid as it was.
    if (dialog.RunModal(true) != os::IDOK || !project)
        return;
    // The new event is listed whatever the filters; the next refill
    // applies them.
    if (ServerEventRecord* added = project->FindServerEvent(dialog.GetEventName())) {
        ShowDetails(added);
        // Adding may move the rows: no pointer to one survives it.
        row_ = nullptr;
        AddRecordRow(grid_, added, RowTexts(*added));
        grid_.RelayoutAndRedraw();
    }
}

void CNDialogEventList::EditEvent(ServerEventRecord& event)
{
    CNDialogEventAdd dialog(&event);
    // The row is noted before the modal dialog runs, so the result goes to the row the edit began
    // on.
    CGridViewWnd::TR* row = row_;
    if (dialog.RunModal(true) != os::IDOK)
        return;
    // A rename stores the event anew; the row follows the stored record.
    ServerEventRecord* edited = dialog.GetEditedEvent();
    // If the event is not found after saving, the row has no record to show and the whole list is
    // rebuilt from the map.
    if (!edited)
        return Refill();
    // After a rename the old address may be dead, so the row gets the new record first, and from
    // here on the parameter event is not used.
    row->data = edited;
    SetRowCells(grid_, *row, RowTexts(*edited));
    ShowDetails(edited);
    grid_.RelayoutAndRedraw();
}

void CNDialogEventList::SelectEvent(ServerEventRecord& event)
{
    if (AppServices().ShowAlert(kAskSelect, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Selecting is limited to LOAD events; another request type is answered with a message and
    // selected_ stays unchanged.
    if (event.requestType != EventMethod::Load) {
        AppServices().ShowAlert(kOnlyLoad, os::kPromptOk);
        return;
    }
    // Entered before RowTexts is called below, since the status cell is read from this set.
    selected_.insert(event.name);
    AppServices().Notify<kNotifyServerEventAdded>(event);
    SetRowCells(grid_, *row_, RowTexts(event));
    grid_.RelayoutAndRedraw();
}

void CNDialogEventList::DeselectEvent(ServerEventRecord& event)
{
    if (AppServices().ShowAlert(kAskDeselect, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Removed first, so that the new cell texts no longer carry the mark.
    selected_.erase(event.name);
    // Under the "selected" filter the event no longer belongs in the list and its row goes; under
    // the other filters just its cells change.
    if (CurrentSource() == kSelectedSource) {
        grid_.DeleteRow(row_);
        row_ = nullptr;
    } else {
        SetRowCells(grid_, *row_, RowTexts(event));
    }
    grid_.RelayoutAndRedraw();
    AppServices().Notify<kNotifyServerEventRemoved>(event);
}

void CNDialogEventList::DeleteEvent(ServerEventRecord& event)
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project || AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // A copy, because event refers to the record that is about to be deleted, while its name and
    // the notification are needed afterwards.
    ServerEventRecord deleted = event;
    // The row points into the event map: it goes before the record.
    grid_.DeleteRow(row_);
    row_ = nullptr;
    if (DeleteServerEvent(*project, deleted.name).outcome != EventActionOutcome::Done) {
        // The row is already gone at this point, so after a failed deletion the list is rebuilt
        // from what the map really holds.
        Refill();
        return;
    }
    ShowDetails(nullptr);
    grid_.RelayoutAndRedraw();
    // The page showing the event in its component pane drops it now, not
    // only when the page is shown again.
    AppServices().Notify<kNotifyServerEventRemoved>(deleted);
}

void CNDialogEventList::OpenDetailsPage(const ServerEventRecord& event)
{
    const std::wstring address = PluginPageAddress(StoreServices().GetConfig().pluginSite, event.identifier);
    // An empty address opens nothing.
    if (!address.empty())
        os::ShellOpen(address);
}

// ---- Event package import ----

void CNDialogEventList::OnImportPackage()
{
    os::FileChoice choice;
    choice.filters = {{L"plugins format(*.exeqel)", L"*.exeqel"}};
    choice.owner = m_hWnd;
    const std::optional<std::wstring> path = os::ChooseFile(choice);
    // A chooser closed without a file ends the import here without a message.
    if (path && !path->empty())
        ImportPackage(*path);
}

void CNDialogEventList::ImportPackage(const std::wstring& path)
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    const EventActionResult result = ImportEventPackage(*project, path);
    switch (result.outcome) {
    case EventActionOutcome::Done:
        // The source filter moves to imported events so that the new one can be seen; the type
        // filter stays as it is and still applies in Refill.
        source_->SelectOptionByValue(EventOrigin::Imported, false);
        Refill();
        return;
    // An outcome of this kind is told through a plain prompt; the others go through the
    // application's alert.
    case EventActionOutcome::OtherKind: return TellPlain(result.message);
    default:
        // A result without a message ends silently. Otherwise the error flag decides whether the
        // alert carries the error icon.
        if (!result.message.empty())
            AppServices().ShowAlert(result.message, result.error ? os::PromptType(os::kPromptOk | os::kPromptIconError)
                                                                 : os::kPromptOk);
        return;
    }
}

void CNDialogEventList::OnOK()
{
    // The one button "关闭" closes the dialog as Cancel does.
    OnCancel();
}

void CNDialogEventList::OnMenuClosed()
{
    grid_.SetHotTrack(true);
}

os::LRESULT CNDialogEventList::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages are answered first and do not reach the base class.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    // Whichever filter has changed, Refill reads both of them again, so the sender need not be
    // told apart.
    if (message == ToolkitMsg::EditChanged && wParam == 2) {
        Refill();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
