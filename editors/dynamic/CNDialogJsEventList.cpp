/*
 * Lists the project's script events in a grid with a details pane and runs the context menu's
 * commands on them. FillList rebuilds the rows from the project, filtered by the chosen source,
 * and each row's data points straight at the stored record. OpenMenu remembers the row in row_,
 * and IsMenuCommandEnabled and OnMenuCommand both work from it. Commands that remove or may
 * replace records must therefore clear the rows first and refill afterwards. When referenced ids
 * are given, the dialog also tracks a selection in selected_ and announces its changes through
 * AppServices.
 */
#include "editors/dynamic/CNDialogJsEventList.h"

#include "dynamic/CScriptEventPackage.h"
#include "dynamic/EventActions.h"
#include "dynamic/ScriptEventFiles.h"
#include "editors/DialogLookServices.h"
#include "editors/EditorMenuServices.h"
#include "editors/dynamic/CNDialogJsEventAdd.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/CAppServices.h"
#include "model/NotifyIds.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/FileChooser.h"
#include "platform/os/ShellLauncher.h"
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

const wchar_t kTitle[] = L"JavaScript事件";
const wchar_t kCloseText[] = L"关闭";
const wchar_t kSelectedMark[] = L"已选";
const wchar_t kAskSelect[] = L"确定要选择事件？";
const wchar_t kAskDeselect[] = L"确定要取消选择的事件？";
const wchar_t kAskDelete[] = L"确定要删除事件？";
const wchar_t kAskExport[] = L"确定要导出的JavaScript事件？";

constexpr os::RECT kSourceRect{10, 40, 210, 65};
constexpr os::RECT kLineRect{5, 74, 815, 75};
constexpr os::RECT kGridRect{10, 76, 550, 440};
const CDetailColumn::Layout kDetailLayout{{560, 45, 810, 65}, 560, 810, 81, 25, 440};
constexpr int kSourceLabelGap = 5;
constexpr int kStatusWidth = 50;
constexpr int kTypeWidth = 100;
constexpr int kAuthorWidth = 150;
constexpr int kSelectionNarrowing = 50;

}

// A non-null list turns on selection mode even when it is empty; null means the library is only
// managed. The ids are copied into selected_, so the caller's vector is neither kept nor updated.
CNDialogJsEventList::CNDialogJsEventList(const std::vector<std::wstring>* referencedIds)
    : selectionMode_(referencedIds != nullptr)
{
    if (referencedIds)
        selected_.insert(referencedIds->begin(), referencedIds->end());
}

CNDialogJsEventList::~CNDialogJsEventList() = default;

bool CNDialogJsEventList::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    SetButtonMode(kOkOnly);
    ok_.caption = kCloseText;
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateSource();
    line_ = std::make_unique<CUILine>();
    line_->Create(this, kLineRect, kLineId, UIToolkit().GetTheme().separatorLine);
    CreateGrid();
    CreateDetails();
    FillList(CurrentSource());
    grid_.Relayout();
    ShowDetails(nullptr);
    return result;
}

void CNDialogJsEventList::CreateSource()
{
    dialoglook::MakeEdit(source_, this, L"来源：", kSourceRect, kSourceId, CUIEdit::kPickList);
    source_->SetLabel(L"来源：", kSourceLabelGap, CUIEdit::kLabelLeft);
    source_->AddOption(L"全部", kAllSources, -1, -1);
    source_->AddOption(PluginGroupName(EventOrigin::Designer), EventOrigin::Designer, -1, -1);
    source_->AddOption(PluginGroupName(EventOrigin::Imported), EventOrigin::Imported, -1, -1);
    if (selectionMode_)
        source_->AddOption(L"选择", kSelectedSource, -1, -1);
    source_->SelectOptionByValue(selectionMode_ ? kSelectedSource : kAllSources, false);
}

void CNDialogJsEventList::CreateGrid()
{
    grid_.Create(this, kGridRect, kGridId);
    ApplyDialogGridStyle(grid_);
    const int width = kGridRect.right - kGridRect.left;
    // The name column takes what is left of the 540: 290 beside type and author, or 240 in
    // selection mode, where the narrowing of 50 makes room for the status column.
    const int fixed = kTypeWidth + kAuthorWidth + (selectionMode_ ? kSelectionNarrowing : 0);
    grid_.AddColumn(L"事件名称", width - fixed);
    if (selectionMode_)
        grid_.AddColumn(L"状态", kStatusWidth);
    grid_.AddColumn(L"类型", kTypeWidth);
    grid_.AddColumn(L"作者", kAuthorWidth);
    grid_.SetHotTrack(true);
    grid_.SetRowClickCallback([this](int, CGridViewWnd::TR* row) {
        ShowDetails(row ? static_cast<const ScriptEventRecord*>(row->data) : nullptr);
    });
    grid_.SetContextMenuCallback([this](int, CGridViewWnd::TR* row, os::POINT screen) { OpenMenu(row, screen); });
}

void CNDialogJsEventList::CreateDetails()
{
    details_.Create(this, kDetailId, kDetailLayout, L"事件详情", {L"作者：", L"版本：", L"时间：", L"描述："});
}

int CNDialogJsEventList::CurrentSource()
{
    const CUIDropOption* option = source_->GetSelectedOption();
    return option ? option->value : kAllSources;
}

void CNDialogJsEventList::FillList(int source)
{
    // row_ points at a grid row, so it is reset together with the rows. Without a current project
    // the grid is left empty.
    grid_.DeleteAllRows();
    row_ = nullptr;
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    // The loop must bind by reference: the address of event is stored in the row and later used to
    // edit, delete or export that very record.
    for (auto& [key, event] : project->GetJsEvents()) {
        const bool selected = selected_.contains(event.identifier);
        // The selected source passes chosen events of either origin, while the two origin sources
        // compare the origin alone. A chosen imported event thus appears under all, imported and
        // selected, but not under designer.
        const bool passes = source == kAllSources || (source == kSelectedSource ? selected : event.origin == source);
        if (!passes)
            continue;
        // The cells must follow the column order of CreateGrid, with the mark present only in
        // selection mode.
        std::vector<std::wstring> cells{event.name};
        if (selectionMode_)
            cells.push_back(selected ? kSelectedMark : L"");
        cells.push_back(PluginGroupName(event.origin));
        cells.push_back(event.author);
        AddRecordRow(grid_, &event, cells);
    }
}

void CNDialogJsEventList::Refill()
{
    FillList(CurrentSource());
    grid_.RelayoutAndRedraw();
}

void CNDialogJsEventList::ShowDetails(const ScriptEventRecord* event)
{
    // The values stand in the order of the labels given in CreateDetails: author, version, time,
    // description. A null event yields four empty texts.
    const std::wstring values[] = {event ? event->author : L"", event ? FormatFloatKeepDecimal(event->version) : L"",
                                   event ? event->time : L"", event ? event->description : L""};
    details_.Show({std::begin(values), std::end(values)});
}

const std::wstring& CNDialogJsEventList::DetailText(int index) const
{
    return details_.Text(index);
}

void CNDialogJsEventList::OpenMenu(CGridViewWnd::TR* row, os::POINT screen)
{
    // Set even when null, so that a menu opened off the rows cannot act on the row of the previous
    // menu.
    row_ = row;
    if (row)
        ShowDetails(static_cast<const ScriptEventRecord*>(row->data));
    // Hot tracking is off while the menu is up; OnMenuClosed turns it back on.
    grid_.SetHotTrack(false);
    editormenu::ShowEventListMenu(this, screen, false);
}

ScriptEventRecord* CNDialogJsEventList::RowEvent() const
{
    return row_ ? static_cast<ScriptEventRecord*>(row_->data) : nullptr;
}

// Without a row only New and Import are enabled. For an unselected imported event in selection
// mode, Select, Delete and Details are enabled as well, while Deselect, Edit and Export are not.
bool CNDialogJsEventList::IsMenuCommandEnabled(int command) const
{
    const ScriptEventRecord* event = RowEvent();
    const bool selected = event && selected_.contains(event->identifier);
    switch (command) {
    case kNew:
    case kImport: return true;
    case kSelect: return event && selectionMode_ && !selected;
    case kDeselect: return event && selectionMode_ && selected;
    case kEdit:
    case kExport: return event && event->origin == EventOrigin::Designer;
    case kDelete: return event != nullptr;
    case kDetails: return event && event->origin == EventOrigin::Imported;
    default: return false;
    }
}

// The six commands that dereference event may be sent only when IsMenuCommandEnabled allows them,
// since event is null without a row. New and Import do not use it.
void CNDialogJsEventList::OnMenuCommand(int command)
{
    ScriptEventRecord* event = RowEvent();
    switch (command) {
    case kNew: AddEvent(); break;
    case kSelect: SelectEvent(*event); break;
    case kDeselect: DeselectEvent(*event); break;
    case kEdit: EditEvent(*event); break;
    case kDelete: DeleteEvent(*event); break;
    case kDetails: OpenDetailsPage(*event); break;
    case kExport: ExportPackage(*event); break;
    case kImport: ImportPackage(); break;
    default: break;
    }
}

void CNDialogJsEventList::AddEvent()
{
    CNDialogJsEventAdd dialog(nullptr);
    if (dialog.RunModal(true) == os::IDOK)
        Refill();
}

void CNDialogJsEventList::EditEvent(ScriptEventRecord& event)
{
    CNDialogJsEventAdd dialog(&event);
    if (dialog.RunModal(true) == os::IDOK)
        Refill();
}

void CNDialogJsEventList::SelectEvent(ScriptEventRecord& event)
{
    if (AppServices().ShowAlert(kAskSelect, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    selected_.insert(event.identifier);
    // Updating one row is enough: an unselected event is not listed under the selected source, so
    // gaining the mark cannot change which rows pass the filter.
    SetRowCells(grid_, *row_, std::vector<std::wstring>{event.name, kSelectedMark, PluginGroupName(event.origin),
                                                        event.author});
    AppServices().Notify<kNotifyScriptEventAdded>(event);
    grid_.RelayoutAndRedraw();
}

void CNDialogJsEventList::DeselectEvent(ScriptEventRecord& event)
{
    if (AppServices().ShowAlert(kAskDeselect, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Deselecting needs a full refill, because under the selected source the event's row has to
    // disappear. The event reference stays usable afterwards, as it refers to the library and not
    // to the row.
    selected_.erase(event.identifier);
    Refill();
    AppServices().Notify<kNotifyScriptEventRemoved>(event);
}

void CNDialogJsEventList::DeleteEvent(ScriptEventRecord& event)
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project || AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // A copy, because event refers to the record being deleted, while the identifier and the
    // notification still need its data.
    ScriptEventRecord deleted = event;
    // The rows point into the library: none may outlive the record.
    grid_.DeleteAllRows();
    row_ = nullptr;
    if (DeleteScriptEvent(*project, deleted.identifier).outcome == EventActionOutcome::Done) {
        ShowDetails(nullptr);
        // The page showing the event in its component pane drops it now,
        // not only when the page is shown again.
        AppServices().Notify<kNotifyScriptEventRemoved>(deleted);
    }
    Refill();
}

void CNDialogJsEventList::OpenDetailsPage(const ScriptEventRecord& event)
{
    const std::wstring address = PluginPageAddress(StoreServices().GetConfig().pluginSite, event.identifier);
    if (!address.empty())
        os::ShellOpen(address);
}

void CNDialogJsEventList::ExportPackage(const ScriptEventRecord& event)
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project || AppServices().ShowAlert(kAskExport, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    AppServices().ShowAlert(CScriptEventPackage::Export(*project, event).message, os::kPromptOk);
}

void CNDialogJsEventList::ImportPackage()
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    os::FileChoice choice;
    choice.filters = {{L"plugins format(*.exjqel)", L"*.exjqel"}};
    choice.owner = m_hWnd;
    const std::optional<std::wstring> chosen = os::ChooseFile(choice);
    // Cancelling the chooser leaves the rows, row_ and the details as they are.
    if (!chosen)
        return;
    // The rows point into the library, which the import may change.
    grid_.DeleteAllRows();
    row_ = nullptr;
    ShowDetails(nullptr);
    const CScriptEventPackage::Outcome outcome = CScriptEventPackage::Import(*project, *chosen);
    // Runs whether or not the import succeeded, since the grid was emptied above, and before the
    // alert, so the list is already current while the message is open.
    Refill();
    // A declined replacement was the user's own answer: nothing more to say.
    if (!outcome.message.empty())
        AppServices().ShowAlert(outcome.message, outcome.error ? os::PromptType(os::kPromptOk | os::kPromptIconError)
                                                               : os::kPromptOk);
}

void CNDialogJsEventList::OnOK()
{
    // The one button "关闭" closes the dialog as Cancel does.
    OnCancel();
}

void CNDialogJsEventList::OnMenuClosed()
{
    grid_.SetHotTrack(true);
}

os::LRESULT CNDialogJsEventList::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    if (message == ToolkitMsg::EditChanged && wParam == 2) {
        // Refill rereads the chosen source itself, so no value has to be taken from the message.
        Refill();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}
