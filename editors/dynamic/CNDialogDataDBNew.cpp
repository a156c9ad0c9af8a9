/*
 * Collects the name, texts and columns of a data source, checks them and passes them on as a
 * DataSourceForm. The grid shows the columns, while fields_, keyed by column name, holds the data
 * that is saved; add, edit and delete keep the two in step. For a stored source, changes_ also
 * records added and dropped columns in the order they were made. OnOK validates, then goes through
 * SaveNew or SaveExisting to Finish, which closes the dialog once the project has changed.
 */
#include "editors/dynamic/CNDialogDataDBNew.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "dynamic/DataFieldTypes.h"
#include "dynamic/DataNameRules.h"
#include "dynamic/ProjectDatabase.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/CNDialogDataDBField.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/RecordGridRows.h"
#include "generate/CSQLVersionLog.h"
#include "generate/CSiteServices.h"
#include "generate/DataSourceActions.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kNewTitle[] = L"新建数据源";
const wchar_t kEditTitle[] = L"修改数据源";
const wchar_t kBadName[] = L"请填写有效的表名称(字母+数字组合，并且开头必须为字母)";
const wchar_t kNoAlias[] = L"请填写数据源的别名！";
const wchar_t kNoFields[] = L"请填写数据源的字段！";
const wchar_t kCreateQuestion[] = L"确定要新建数据源？";
const wchar_t kSaveQuestion[] = L"确定要保存据源？";
const wchar_t kYes[] = L"是";
const wchar_t kNo[] = L"否";

constexpr int kNewFieldLength = 50;
constexpr int kLeft = 10;
constexpr int kTop = 45;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 40;
constexpr int kGridBottomGap = 55;

struct Column {
    const wchar_t* title;
    int width;
};
// The order must match CellTexts. The name has to stay first, because EditField and DeleteField
// read cell 0 as the key into fields_.
constexpr Column kColumns[] = {
    {L"名称", 100}, {L"类型", 80},        {L"大小", 50},     {L"空?", 50},      {L"别名", 150},
    {L"编辑?", 50}, {L"正则表达式", 150}, {L"提示信息", 150}, {L"错误信息", 150},
};

// Row 0 covers 45 to 75 and row 3 covers 165 to 195, which leaves a gap of 10 between rows.
os::RECT RowRect(int row, int right)
{
    const int top = kTop + row * kRowStep;
    return {kLeft, top, right, top + kRowHeight};
}

// No selection counts as 0, the value of the second option in both pick lists.
int SelectedValue(CUIEdit& edit)
{
    const CUIDropOption* option = edit.GetSelectedOption();
    return option ? option->value : 0;
}

const wchar_t* YesNo(int flag)
{
    return flag ? kYes : kNo;
}

// Alias and name are compared without regard to case, so a change of case alone does not count as
// an edit. The pattern and the two texts must match exactly.
bool SameField(const CDataFieldInfo& a, const CDataFieldInfo& b)
{
    return IsSameTextNoCase(a.alias, b.alias) && IsSameTextNoCase(a.name, b.name) && a.nullAllowed == b.nullAllowed &&
           a.length == b.length && a.type == b.type && a.editable == b.editable && a.pattern == b.pattern &&
           a.tip == b.tip && a.errorText == b.errorText;
}

}

// A stored record switches the whole dialog to editing: the title, the locked name, the change
// list and the save path all follow editing_.
CNDialogDataDBNew::CNDialogDataDBNew(const std::wstring& key, CDataTableInfo* stored)
    : key_(key), stored_(stored), editing_(stored != nullptr)
{
    SetTitle(editing_ ? kEditTitle : kNewTitle);
}

CNDialogDataDBNew::~CNDialogDataDBNew() = default;

CUIEdit* CNDialogDataDBNew::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return nameEdit_.get();
    case kAliasId: return aliasEdit_.get();
    case kListId: return listEdit_.get();
    case kScriptId: return scriptEdit_.get();
    default: return nullptr;
    }
}

bool CNDialogDataDBNew::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateControls();
    // Needs the edits and the grid that CreateControls has just made.
    if (editing_)
        ShowStored();
    grid_.RelayoutAndRedraw();
    return result;
}

void CNDialogDataDBNew::CreateControls()
{
    const int right = Width() - kLeft;
    dialoglook::MakeEdit(nameEdit_, this, L"名称：", RowRect(0, right), kNameId, CUIEdit::kText);
    dialoglook::MakeEdit(aliasEdit_, this, L"别名：", RowRect(1, right), kAliasId, CUIEdit::kText);
    dialoglook::MakeEdit(listEdit_, this, L"类别：", RowRect(2, right), kListId, CUIEdit::kPickList);
    listEdit_->AddOption(L"列表数据源", 1, -1, -1);
    listEdit_->AddOption(L"单个数据源", 0, -1, -1);
    // A new source starts as a list with script output; ShowStored replaces both choices for a
    // stored one.
    listEdit_->SelectOptionByValue(1, false);
    dialoglook::MakeEdit(scriptEdit_, this, L"脚本：", RowRect(3, right), kScriptId, CUIEdit::kPickList);
    scriptEdit_->AddOption(L"输出脚本", 1, -1, -1);
    scriptEdit_->AddOption(L"不输出脚本", 0, -1, -1);
    scriptEdit_->SelectOptionByValue(1, false);
    // Row 4 starts at 45 + 4 * 40 = 205, directly after the four edits. The grid runs from there
    // to 55 above the bottom edge.
    const int gridTop = RowRect(4, right).top;
    grid_.Create(this, {kLeft, gridTop, right, Height() - kGridBottomGap}, kGridId);
    ApplyDialogGridStyle(grid_);
    for (const Column& column : kColumns)
        grid_.AddColumn(column.title, column.width);
    grid_.Relayout();
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        RunCommand(command, row);
    });
}

void CNDialogDataDBNew::ShowStored()
{
    listEdit_->SelectOptionByValue(stored_->category, true);
    scriptEdit_->SelectOptionByValue(stored_->script, true);
    nameEdit_->SetText(key_, true);
    // The name is the key of the source, so it cannot be changed here; ReadForm takes key_ and not
    // the edit's text.
    nameEdit_->Enable(false, true);
    aliasEdit_->SetText(stored_->alias, true);
    // The grid keeps the stored order, while fields_ sorts by name. The two orders may differ, so
    // rows are matched to fields by name and not by position.
    for (const CDataFieldInfo& field : stored_->fields) {
        AddFieldRow(field);
        fields_[field.name] = field;
    }
}

std::vector<std::wstring> CNDialogDataDBNew::CellTexts(const CDataFieldInfo& field)
{
    return {field.name,  DataFieldTypeName(field.type), std::to_wstring(field.length), YesNo(field.nullAllowed),
            field.alias, YesNo(field.editable),           field.pattern,                 field.tip,
            field.errorText};
}

void CNDialogDataDBNew::AddFieldRow(const CDataFieldInfo& field)
{
    AddRecordRow(grid_, nullptr, CellTexts(field));
}

os::LRESULT CNDialogDataDBNew::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages go to the grid's menu first; what is left goes to the base dialog.
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogDataDBNew::RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row)
{
    // Adding ignores row, but editing and deleting dereference it, so those commands must come
    // with a row.
    switch (command) {
    case CGridItemMenu::kAdd: AddField(); break;
    case CGridItemMenu::kEdit: EditField(*row); break;
    case CGridItemMenu::kDelete: DeleteField(*row); break;
    }
}

void CNDialogDataDBNew::AddField()
{
    CDataFieldInfo field;
    field.length = kNewFieldLength;
    // The dialog gets the names already taken and fills the local field. Nothing reaches fields_
    // or the grid unless it ends with OK.
    CNDialogDataDBField dialog(&field, &fields_);
    if (dialog.RunModal(false) != os::IDOK)
        return;
    fields_[field.name] = field;
    AddFieldRow(field);
    // A new source is created whole from fields_, so the change list is kept just for a stored
    // one.
    if (editing_)
        changes_.push_back({field.name, DBChangeField::Add, field.type, field.length});
    grid_.RelayoutAndRedraw();
}

void CNDialogDataDBNew::EditField(CGridViewWnd::TR& row)
{
    // A row without cells looks up the empty name; a name not in the map ends the command quietly.
    const auto found = fields_.find(row.cells.empty() ? std::wstring() : row.cells[0].text);
    if (found == fields_.end())
        return;
    // The dialog edits the map entry in place. Null in place of the map marks a stored column,
    // whose name, type and length stay fixed, so the key remains right and no entry for changes_
    // is needed.
    CNDialogDataDBField dialog(&found->second, nullptr);
    if (dialog.RunModal(false) != os::IDOK)
        return;
    SetRowCells(grid_, row, CellTexts(found->second));
    grid_.RelayoutAndRedraw();
}

void CNDialogDataDBNew::DeleteField(CGridViewWnd::TR& row)
{
    const std::wstring name = row.cells.empty() ? std::wstring() : row.cells[0].text;
    if (AppServices().ShowAlert(fmt::format(L"确定要删除数据源\"{}\"字段？", name), os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Earlier entries are kept: adding "age" and then deleting it leaves an Add followed by a
    // Drop. The order matters to whoever replays the list.
    if (editing_)
        changes_.push_back({name, DBChangeField::Drop, 0, 0});
    fields_.erase(name);
    grid_.DeleteRow(&row);
    grid_.RelayoutAndRedraw();
}

DataSourceForm CNDialogDataDBNew::ReadForm() const
{
    DataSourceForm form;
    form.alias = aliasEdit_->GetText();
    // A typed name is trimmed and lower-cased before it is checked, so the checks and the saved
    // form see the same text.
    form.name = editing_ ? key_ : LowerCaseAZ(TrimText(nameEdit_->GetText()));
    form.category = SelectedValue(*listEdit_);
    form.script = SelectedValue(*scriptEdit_);
    CollectFields(form.fields);
    return form;
}

void CNDialogDataDBNew::CollectFields(std::vector<CDataFieldInfo>& columns) const
{
    for (const auto& [name, field] : fields_)
        columns.push_back(field);
}

// Needs stored_, so it is for editing alone. Equal counts plus a match for each stored column also
// rule out additions: with a and b stored and a and c now, the counts agree but b is not found.
bool CNDialogDataDBNew::IsUnchanged(const DataSourceForm& form) const
{
    if (!IsSameTextNoCase(form.alias, stored_->alias) || form.category != stored_->category ||
        form.script != stored_->script || fields_.size() != stored_->fields.size())
        return false;
    for (const CDataFieldInfo& field : stored_->fields) {
        const auto found = fields_.find(field.name);
        if (found == fields_.end() || !SameField(found->second, field))
            return false;
    }
    return true;
}

bool CNDialogDataDBNew::Refuse(const std::wstring& text, os::UINT focusId)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    // An id that GetEdit does not know, such as the 0 passed for general messages, leaves the
    // focus where it is.
    if (CUIEdit* edit = GetEdit(focusId))
        edit->SetFocus();
    return false;
}

void CNDialogDataDBNew::OnOK()
{
    CProjectModel* project = StoreServices().GetCurrentProject();
    // Without an open project there is nothing to save into, and the dialog stays open.
    if (!project)
        return;
    const DataSourceForm form = ReadForm();
    // The checks run in the order of the form, and the first failure stops the save with one
    // message.
    if (!IsDataFieldName(form.name)) {
        Refuse(kBadName, kNameId);
        return;
    }
    if (form.alias.empty()) {
        Refuse(kNoAlias, kAliasId);
        return;
    }
    if (grid_.GetRowCount() == 0) {
        Refuse(kNoFields, 0);
        return;
    }
    if (editing_)
        SaveExisting(*project, form);
    else
        SaveNew(*project, form);
}

void CNDialogDataDBNew::SaveNew(CProjectModel& project, const DataSourceForm& form)
{
    // The name is checked before the question and before connecting, so a taken name costs no
    // wait.
    const DataSourceResult taken = CheckNewSourceName(project, form.name);
    if (taken.outcome != DataSourceOutcome::Done) {
        Refuse(taken.message, kNameId);
        return;
    }
    if (AppServices().ShowAlert(kCreateQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    const SqlHandle database = OpenProjectDatabaseWaiting();
    if (IsCancelled(database))
        return;
    // The handle is lent to the action through get() and must live until the call returns.
    Finish(CreateDataSource({project, database.get(), SiteServices().GetVersionLog()}, form), form.name);
}

void CNDialogDataDBNew::SaveExisting(CProjectModel& project, const DataSourceForm& form)
{
    // Nothing to store: closes as a cancel without asking or connecting.
    if (IsUnchanged(form)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kSaveQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Only column changes need the database: a new alias is not held up by a
    // server that does not answer.
    const SqlHandle database =
        changes_.empty() ? SqlHandle(nullptr, &CDataSQL::DeleteSQL) : OpenProjectDatabaseWaiting();
    if (IsCancelled(database))
        return;
    Finish(ChangeDataSource({project, database.get(), SiteServices().GetVersionLog()}, form, changes_), form.name);
}

bool CNDialogDataDBNew::IsCancelled(const SqlHandle& database)
{
    // A null handle is no cancellation; it is what SaveExisting passes when no column changed.
    // Other connection errors also give false and go on with the handle to the action.
    if (!database || database->GetErrorMsg(L"") != CDataSQL::kCancelledText)
        return false;
    Refuse(CDataSQL::kCancelledText, 0);
    return true;
}

void CNDialogDataDBNew::Finish(const DataSourceResult& result, const std::wstring& name)
{
    // The dialog closes as the project shows, so a second 确定 cannot run
    // the statement again.
    if (!result.projectChanged) {
        // The dialog stays open with its entries, so the user can correct them and press OK again.
        if (!result.message.empty())
            Refuse(result.message, 0);
        return;
    }
    if (!result.message.empty())
        AppServices().ShowAlert(result.message, os::kPromptOk);
    // Set before closing, because the caller reads GetName after the dialog has ended with OK. The
    // base OnOK is called, as this class's own would start the save again.
    name_ = name;
    CUIDialogShadow::OnOK();
}
