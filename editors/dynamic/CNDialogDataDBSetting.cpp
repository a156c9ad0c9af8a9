/*
 * Lists the project's data sources on the left and the columns of the selected one on the right.
 * With a target binding the user ticks columns, and OnOK builds the query in working_, compares it
 * with the one at opening and commits it to the target. Without a target the dialog is a browser
 * with a single close button. The context menu acts on menuItem_, set when the menu opens, while
 * shownItem_ is the item whose columns fill the grid. Sources are looked up in the project by item
 * id each time, so edits and deletions made meanwhile are seen.
 */
#include "editors/dynamic/CNDialogDataDBSetting.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "dynamic/BindingCommit.h"
#include "dynamic/ProjectDatabase.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/CDialogDataDBAdvanced.h"
#include "editors/dynamic/CDialogDataDBOrder.h"
#include "editors/dynamic/CDialogDataDBWhere.h"
#include "editors/dynamic/CNDialogDataDBAdminShowFields.h"
#include "editors/dynamic/CNDialogDataDBNew.h"
#include "editors/dynamic/CNDialogShowSign.h"
#include "editors/dynamic/DataDialogServices.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "generate/CSQLVersionLog.h"
#include "generate/CSiteServices.h"
#include "generate/DataSourceActions.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CommandMessages.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/MListItem.h"

namespace {

const wchar_t kTitle[] = L"数据源列表";
const wchar_t kClose[] = L"关闭";
const wchar_t kNotSingle[] = L"不是单个数据源，请选择其它数据源！";
const wchar_t kSaveQuestion[] = L"确定要保存数据配置？";
const wchar_t kDeleteQuestion[] = L"确定要删除数据源？";
const wchar_t kIdColumn[] = L"id";
const wchar_t kNoDatabase[] = L"无法连接到数据库";

constexpr int kDesignScriptMode = 3;
constexpr int kTemplateOrigin = 3;

constexpr os::RECT kSourceLabelRect{10, 40, 290, 60};
constexpr os::RECT kSourceListRect{10, 65, 290, 540};
constexpr os::RECT kFieldLabelRect{300, 40, 690, 60};
constexpr os::RECT kFieldGridRect{300, 65, 690, 540};
constexpr int kNewButtonLeft = 10;
constexpr int kNewButtonRight = 80;
constexpr int kLabelSize = 13;
constexpr int kListFontSize = 12;

constexpr int kItemPadding = 5;
constexpr int kLinePadding = 3;
// A COLORREF holds red in its lowest byte and blue in its third: 0xFF9933 is red 0x33, green 0x99,
// blue 0xFF, a blue tone.
constexpr os::COLORREF kListHover = 0xF9F8CF;
constexpr os::COLORREF kListSelected = 0xFF9933;
constexpr os::COLORREF kListSelectedText = 0xFFFFFF;
constexpr os::COLORREF kKindColour = 0x3877E1;
constexpr os::COLORREF kRed = 0x0000FF;

constexpr float kCheckBoxSize = 14;
constexpr int kCheckColumnWidth = 30;
constexpr os::COLORREF kCheckBoxColour = 0x393939;
constexpr int kNameWidth = 150;
constexpr int kTypeWidth = 80;
constexpr int kSizeWidth = 50;
constexpr int kFixedWidth = 590;

}

// The connection is opened before the body runs, so the wait for the server comes before the
// dialog shows.
CNDialogDataDBSetting::CNDialogDataDBSetting(CDataSourceBinding* target)
    : target_(target), sql_(OpenProjectDatabaseWaiting())
{
    SetTitle(kTitle);
    // Read now: the statements the dialog builds later leave errors of their own.
    if (sql_ && !sql_->IsConnected())
        connectionError_ = sql_->GetErrorMsg(kNoDatabase);
    if (target_) {
        // Changes gather in this copy, and the target stays as it was until OnOK commits.
        working_ = *target_;
    } else {
        SetButtonMode(kOkOnly);
        ok_.caption = kClose;
    }
}

CNDialogDataDBSetting::~CNDialogDataDBSetting() = default;

bool CNDialogDataDBSetting::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateControls();
    CreateGrid();
    // Both are taken before anything is edited. openingSql_ uses the same arguments as the preview
    // in OnOK, so the two texts can be compared. openingFields_ must be filled before
    // FillSourceList, whose rows read it for their ticks.
    if (target_ && sql_) {
        openingSql_ = sql_->GetSQLScript(working_.script, 1, 0);
        openingFields_.insert(target_->script.columns.begin(), target_->script.columns.end());
    }
    FillSourceList();
    // A wait the user gave up needs no word; any other failure is told.
    if (!connectionError_.empty() && connectionError_ != CDataSQL::kCancelledText)
        PostMessage(kNoDatabaseNotice);
    return result;
}

void CNDialogDataDBSetting::TellNoDatabase()
{
    AppServices().ShowAlert(connectionError_, os::kPromptOk);
    // Binding needs the database, so that dialog closes as a cancel. A browser stays open, since
    // its lists come from the project.
    if (target_)
        EndDialog(os::IDCANCEL);
}

void CNDialogDataDBSetting::CreateControls()
{
    const std::wstring face = dialoglook::UiFace();
    sourceLabel_ = std::make_unique<CUIText>();
    sourceLabel_->Create(this, kSourceLabelRect, kSourceLabelId);
    sourceLabel_->SetText(L"数据源名称(N)：", kLabelSize, false);
    fieldLabel_ = std::make_unique<CUIText>();
    fieldLabel_->Create(this, kFieldLabelRect, kFieldLabelId);
    fieldLabel_->SetText(L"字段列表(Q)：", kLabelSize, false);

    list_ = std::make_unique<CMultirowList>();
    list_->SetFont(kListFontSize, face);
    list_->SetItemPadding(kItemPadding);
    list_->SetLinePadding(kLinePadding);
    list_->SetHoverColor(kListHover);
    list_->SetSelectedColor(kListSelected);
    list_->SetSelectedHoverColor(kListSelected);
    list_->SetSelectedTextColor(kListSelectedText);
    list_->SetSelectCallback([this](MListItem* item, int) { OnSourceSelected(item); });
    list_->SetContextMenuCallback([this](MListItem* item, os::POINT screen) { OnSourceContextMenu(item, screen); });
    list_->Create(this, kSourceListRect, kSourceListId);

    // Beside the bar's own button, at its height.
    const os::RECT ok = OkRect();
    newButton_ = std::make_unique<CUIImageTextButton>();
    newButton_->SetText(L"新建(N)");
    newButton_->Create(this, {kNewButtonLeft, ok.top, kNewButtonRight, ok.bottom}, kNewButtonId);
}

void CNDialogDataDBSetting::CreateGrid()
{
    grid_.Create(this, kFieldGridRect, kFieldGridId);
    ApplyDialogGridStyle(grid_, true);
    // Ticks choose columns for a binding, so a browser gets no check column.
    if (!browseOnly_)
        grid_.SetCheckColumn(true, kCheckBoxSize, kCheckColumnWidth, kCheckBoxColour, L"#");
    grid_.AddColumn(L"名称", kNameWidth);
    grid_.AddColumn(L"类型", kTypeWidth);
    grid_.AddColumn(L"大小", kSizeWidth);
    // The description takes what the other columns leave: a width of 700 gives 110, and anything
    // under 590 gives 0.
    grid_.AddColumn(L"描述", std::max(0, Width() - kFixedWidth));
    grid_.Relayout();
}

void CNDialogDataDBSetting::FillSourceList()
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    const bool singleMode = target_ && target_->mode == BindingMode::Single;
    for (const auto& [key, source] : project->GetTables()) {
        // A single-record binding is offered only sources of category 0.
        if (singleMode && source.category != 0)
            continue;
        const bool bound = target_ && IsSameTextNoCase(target_->script.tableName, key);
        AddSourceItem(source, bound);
        if (bound) {
            // back() is the item AddSourceItem has just appended. The bound source is selected and
            // its columns shown at once, so the dialog opens on the current choice.
            list_->SelectItem(list_->Items().back(), false);
            ShowSourceFields(list_->Items().back());
        }
    }
    list_->UpdateScrollBar();
}

void CNDialogDataDBSetting::AddSourceItem(const CDataTableInfo& source, bool bound)
{
    auto* item = new MListItem;
    FillSourceItem(*item, source, bound);
    list_->AddItem(item);
}

void CNDialogDataDBSetting::FillSourceItem(MListItem& item, const CDataTableInfo& source, bool bound)
{
    // Cleared first, because EditSource fills an existing item again and its old lines would
    // otherwise remain.
    item.lines.clear();
    // SourceOf looks the source up by this id, so it must equal the key in the project's table
    // map.
    item.id = source.name;
    item.AddLine(fmt::format(L"{}({})", source.name, source.alias));
    std::wstring kind = fmt::format(L"{} | {}", source.category != 0 ? L"列表数据源" : L"单个数据源",
                                    PluginGroupName(source.origin));
    if (bound)
        kind += L" | [已选]";
    item.AddLine(kind)->color = bound ? kRed : kKindColour;
    // This line exists just for sources without script output, so items differ in height.
    if (source.script == 0)
        item.AddLine(L"不输出脚本")->color = kRed;
}

// Exact match, case included; null when no item has the name.
MListItem* CNDialogDataDBSetting::FindItem(const std::wstring& name) const
{
    for (MListItem* item : list_->Items())
        if (item->id == name)
            return item;
    return nullptr;
}

// Null for no item, no open project or a source no longer in the project. The pointer leads into
// the project's own map, so use it at once and do not keep it across a deletion.
CDataTableInfo* CNDialogDataDBSetting::SourceOf(const MListItem* item) const
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!item || !project)
        return nullptr;
    const auto found = project->GetTables().find(item->id);
    return found == project->GetTables().end() ? nullptr : &found->second;
}

void CNDialogDataDBSetting::OnSourceSelected(MListItem* item)
{
    // A right click that opens the popup selects the item again: the ticks
    // the user made stay.
    if (item && item == shownItem_)
        return;
    ShowSourceFields(item);
}

void CNDialogDataDBSetting::ShowSourceFields(MListItem* item)
{
    // Recorded first, so selecting the same item again is ignored by OnSourceSelected. A null item
    // finds no source and leaves the grid empty.
    shownItem_ = item;
    shownFields_.clear();
    grid_.DeleteAllRows();
    const CDataTableInfo* source = SourceOf(item);
    // FillSourceList leaves list sources out for a single binding, but OnNewSource adds its item
    // whatever the category and an edit can change it, so the check is repeated here.
    if (source && source->category != 0 && working_.mode == BindingMode::Single) {
        grid_.RelayoutAndRedraw();
        AppServices().ShowAlert(kNotSingle, os::kPromptOk);
        return;
    }
    if (source) {
        const bool sameSource = target_ && IsSameTextNoCase(source->name, target_->script.tableName);
        // The id column is not among source->fields and is added by hand as the first row, so it
        // can be ticked like the others.
        AddFieldRow(kIdColumn, kFieldNumber, 0, L"数据默认索引值", sameSource);
        for (const CDataFieldInfo& field : source->fields) {
            shownFields_[field.name] = field;
            AddFieldRow(field.name, field.type, field.length, field.alias, sameSource);
        }
    }
    grid_.RelayoutAndRedraw();
}

void CNDialogDataDBSetting::AddFieldRow(const std::wstring& name, int type, int length, const std::wstring& alias,
                                        bool sameSource)
{
    CGridViewWnd::TR row;
    // Ticks are restored just for the source the binding already uses. If it is bound to "news"
    // with "title", the "title" row of "news" is ticked, while a "title" in another source is not.
    row.checked = sameSource && openingFields_.count(name) ? 1 : 0;
    const std::wstring cells[] = {name, DataFieldTypeName(type), std::to_wstring(length), alias};
    SetRowCells(grid_, row, cells);
    grid_.AddRow(row, false);
}

void CNDialogDataDBSetting::OnOK()
{
    // With nothing to bind, OK simply closes the dialog.
    if (browseOnly_ || !target_) {
        CUIDialogShadow::OnOK();
        return;
    }
    MListItem* item = list_->GetFirstSelectedItem();
    const CDataTableInfo* source = SourceOf(item);
    std::vector<CGridViewWnd::TR*> checked;
    grid_.GetCheckedRows(&checked);
    if (!item || !source || checked.empty()) {
        // The tests are nested so that the first thing missing is named: the item, then its
        // source, then the ticks.
        AppServices().ShowAlert(!item ? L"请选择数据源" : !source ? L"无法找到数据源" : L"请选择字段列表项", os::kPromptOk);
        return;
    }
    std::set<std::wstring> names;
    // Rebuilt from the ticks on each press. Without the clear, a second OK after a refused or
    // failed save would append the columns again.
    working_.script.columns.clear();
    for (const CGridViewWnd::TR* row : checked) {
        working_.script.columns.push_back(row->cells[0].text);
        names.insert(row->cells[0].text);
    }
    // Table and query type must be set before the preview below, which is built from
    // working_.script.
    working_.script.tableName = source->name;
    working_.script.tableId = source->guid;
    working_.script.queryType = kDesignScriptMode;
    // Stops here just when the user gave up the wait; working_ keeps the new choice and the dialog
    // stays open.
    if (!EnsureConnection())
        return;
    if (!sql_) {
        AppServices().ShowAlert(L"无法找到数据源", os::kPromptOk);
        return;
    }
    // Closes as a cancel without asking, so the caller can tell that nothing was stored.
    if (IsBindingUnchanged(sql_->GetSQLScript(working_.script, 1, 0))) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kSaveQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    const BindingCommitResult result = CommitBinding(sql_.get(), working_, names, *target_);
    // The dialog closes only after a stored commit. Otherwise it stays open with the ticks in
    // place, and a result without a message is passed over silently.
    if (result.outcome != BindingCommitOutcome::Stored) {
        if (!result.message.empty())
            AppServices().ShowAlert(result.message, os::kPromptOk);
        return;
    }
    CUIDialogShadow::OnOK();
}

// False only when the user gave up the wait. A null handle or another connection error still gives
// true, so the caller must go on to deal with sql_ as it finds it.
bool CNDialogDataDBSetting::EnsureConnection()
{
    if (sql_ && sql_->IsConnected())
        return true;
    // Tried again on each call while not connected, so a server that has come back is picked up
    // without reopening the dialog.
    sql_ = OpenProjectDatabaseWaiting();
    return !sql_ || sql_->GetErrorMsg(L"") != CDataSQL::kCancelledText;
}

bool CNDialogDataDBSetting::IsBindingUnchanged(const std::wstring& preview) const
{
    if (!target_ || !IsSameTextNoCase(preview, openingSql_))
        return false;
    // Matching SQL text is not enough: the row limit and the paging settings are compared one by
    // one, so going from 10 to 20 rows a page counts as a change even if the text is the same.
    const SQLScript& now = working_.script;
    const SQLScript& was = target_->script;
    return was.rowLimit == now.rowLimit && was.pagingEnabled == now.pagingEnabled &&
           was.pageSizeName == now.pageSizeName && was.pageSize == now.pageSize &&
           was.totalCountName == now.totalCountName;
}

void CNDialogDataDBSetting::OnSourceContextMenu(MListItem* item, os::POINT screen)
{
    // Kept for the whole life of the menu: the enabled checks and the chosen command both work on
    // this item. Null, from a click beside the items, opens no menu and disables the commands.
    menuItem_ = item;
    if (item)
        datadlg::ShowDataSourceMenu(this, screen);
}

bool CNDialogDataDBSetting::IsMenuCommandEnabled(int command) const
{
    if (!menuItem_)
        return false;
    const CDataTableInfo* source = SourceOf(menuItem_);
    // Editing, deleting and showing the identifier need a source still in the project and not of
    // the template origin. EditSource and ShowSourceIdentifier use SourceOf without a null check
    // and rely on this test.
    const bool editable = source && source->origin != kTemplateOrigin;
    // Conditions, order and advanced settings belong to a binding being edited, and just in the
    // List and Detail modes; a Single binding gets none of them.
    const bool shapesQuery =
        !browseOnly_ && target_ && (working_.mode == BindingMode::List || working_.mode == BindingMode::Detail);
    switch (command) {
    case kCmdSourceEdit:
    case kCmdSourceDelete:
    case kCmdSourceIdentifier: return editable;
    case kCmdSourceConditions:
    case kCmdSourceOrder:
    case kCmdSourceAdvanced: return shapesQuery;
    case kCmdSourceShownInAdmin: return browseOnly_ != 0;
    default: return false;
    }
}

void CNDialogDataDBSetting::OnMenuCommand(int command)
{
    switch (command) {
    case kCmdSourceEdit: EditSource(); break;
    case kCmdSourceDelete: DeleteSource(); break;
    case kCmdSourceConditions: OpenWhereDialog(); break;
    case kCmdSourceOrder: OpenOrderDialog(); break;
    case kCmdSourceAdvanced: OpenAdvancedDialog(); break;
    case kCmdSourceShownInAdmin: OpenAdminShowFields(); break;
    case kCmdSourceIdentifier: ShowSourceIdentifier(); break;
    default: break;
    }
}

os::LRESULT CNDialogDataDBSetting::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages come first, so the cases below see just the dialog's own notices.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    case ToolkitMsg::ButtonClicked: OnNewSource(); return 1;
    case kNoDatabaseNotice: TellNoDatabase(); return 1;
    default: return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDialogDataDBSetting::OnNewSource()
{
    CNDialogDataDBNew dialog(L"", nullptr);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    // The new dialog has already put the source into the project; its stored name leads to the
    // record. If it is not found, the list stays as it is.
    const auto found = project->GetTables().find(dialog.GetName());
    if (found == project->GetTables().end())
        return;
    AddSourceItem(found->second, false);
    // OnOK takes the first selected item, so the old selection must go before the new source is
    // selected.
    list_->ClearSelection(false);
    list_->SelectItem(list_->Items().back(), true);
    list_->UpdateScrollBar();
    ShowSourceFields(list_->Items().back());
}

void CNDialogDataDBSetting::EditSource()
{
    CDataTableInfo* source = SourceOf(menuItem_);
    CNDialogDataDBNew dialog(source->name, source);
    if (dialog.RunModal(true) != os::IDOK)
        return;
    // Looked up again, so the item shows the record as it stands after the edit.
    if (const CDataTableInfo* edited = SourceOf(menuItem_))
        FillSourceItem(*menuItem_, *edited, false);
    // The edit can switch script output on or off, which adds or removes a line, so the height has
    // to be measured again.
    list_->RemeasureItem(menuItem_, true);
    // Called directly, because OnSourceSelected would skip an item that is already shown and leave
    // the old columns in the grid.
    ShowSourceFields(menuItem_);
}

void CNDialogDataDBSetting::DeleteSource()
{
    if (AppServices().ShowAlert(kDeleteQuestion, os::kPromptOkCancel) == os::PromptAnswer::Cancel)
        return;
    CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    if (!EnsureConnection())
        return;
    // The name is read from the item, so the deletion must run before the item is removed from the
    // list.
    const DataSourceResult result =
        DeleteDataSource({*project, sql_.get(), SiteServices().GetVersionLog()}, menuItem_->id);
    if (result.projectChanged) {
        list_->DeleteItem(menuItem_, true);
        // Both pointers are cleared with the item. A stale shownItem_ could otherwise be compared
        // with later items, and menuItem_ would lead nowhere.
        menuItem_ = nullptr;
        shownItem_ = nullptr;
        ShowSourceFields(nullptr);
    }
    // Told whether or not the project changed, since a deletion that went through can carry a
    // message too.
    if (!result.message.empty())
        AppServices().ShowAlert(result.message, os::kPromptOk);
}

void CNDialogDataDBSetting::ShowSourceIdentifier()
{
    // Doubled braces print as single ones in fmt, so a guid of abc gives @{Table:abc}.
    CNDialogShowSign dialog(fmt::format(L"@{{Table:{}}}", SourceOf(menuItem_)->guid));
    dialog.RunModal(false);
}

void CNDialogDataDBSetting::OpenWhereDialog()
{
    // The dialog is handed working_, not the target, so what it writes there reaches the binding
    // only through OnOK.
    CDialogDataDBWhere dialog(menuItem_->id, &working_, this);
    dialog.DoModal();
}

void CNDialogDataDBSetting::OpenOrderDialog()
{
    CDialogDataDBOrder dialog(menuItem_->id, &working_, this);
    dialog.DoModal();
}

void CNDialogDataDBSetting::OpenAdvancedDialog()
{
    // Takes no source name, unlike the two dialogs above: it is given the working copy as a whole,
    // whichever item was clicked.
    CDialogDataDBAdvanced dialog(&working_, this);
    dialog.DoModal();
}

void CNDialogDataDBSetting::OpenAdminShowFields()
{
    // Works by source name alone and leaves working_ out, which suits a browser without a binding.
    CNDialogDataDBAdminShowFields dialog(menuItem_->id);
    dialog.RunModal(false);
}
