/*
 * Builds the conditions of a binding's query from a column, an operator and a value source chosen
 * in turn. WindowProc routes each choice to its handler, which enables the next step and writes
 * previews into expression_ and valueShown_; OnAdd reads those previews to decide whether the
 * condition is complete. working_ is the dialog's own copy of the conditions and must match the
 * rows of conditions_ index by index. The binding receives it only in OnOK.
 */
#include "editors/dynamic/CDialogDataDBWhere.h"

#include <algorithm>

#include "dynamic/QueryConditions.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/QueryDialogFrame.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/ShellHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/controls/ControlMessages.h"
#include "store/CDataTableInfo.h"
#include "store/CProjectModel.h"
#include "store/CStoreServices.h"

namespace {

using Kind = os::CDialogTemplate::Kind;
constexpr int kNoId = os::CDialogTemplate::kNoId;
constexpr QueryDialogFrame kFrame{L"条件选项", 330, 291, true};
constexpr int kListHeight = 72;
// The position of a name is what a condition stores as its source, through chosenSource_, so
// reordering these would change the meaning of saved conditions. "None" at 0 stands for a literal
// value.
constexpr const wchar_t* kSourceNames[] = {L"None", L"Form", L"QueryString", L"Session", L"Cookies"};

constexpr os::CDialogTemplate::Item kTemplate[] = {
    {kNoId, Kind::Static, L"列(&C):", 10, 8, 100, 8},
    {CDialogDataDBWhere::kColumnId, Kind::ListBox, nullptr, 10, 19, 100, kListHeight},
    {kNoId, Kind::Static, L"运算符(&P):", 117, 8, 90, 8},
    {CDialogDataDBWhere::kOperatorId, Kind::ListBox, nullptr, 117, 19, 90, kListHeight},
    {kNoId, Kind::Static, L"源(&S):", 214, 8, 106, 8},
    {CDialogDataDBWhere::kSourceId, Kind::ListBox, nullptr, 214, 19, 106, kListHeight},
    {kNoId, Kind::GroupBox, L"参数属性", 10, 97, 310, 34},
    {CDialogDataDBWhere::kValueCaptionId, Kind::Static, nullptr, 18, 113, 62, 8},
    {CDialogDataDBWhere::kValueId, Kind::Edit, nullptr, 80, 110, 90, 14},
    {CDialogDataDBWhere::kDefaultCaptionId, Kind::Static, L"默认值:", 180, 113, 40, 8},
    {CDialogDataDBWhere::kDefaultId, Kind::Edit, nullptr, 220, 110, 92, 14},
    {kNoId, Kind::Static, L"SQL表达式:", 10, 143, 50, 8},
    {CDialogDataDBWhere::kExpressionId, Kind::Edit, nullptr, 60, 140, 150, 14},
    {kNoId, Kind::Static, L"值:", 218, 143, 20, 8},
    {CDialogDataDBWhere::kValueShownId, Kind::Edit, nullptr, 238, 140, 82, 14},
    {kNoId, Kind::Static, L"条件 语句(&W):", 10, 161, 100, 8},
    {CDialogDataDBWhere::kConditionsId, Kind::ReportList, nullptr, 10, 172, 310, 88},
    {CDialogDataDBWhere::kAddId, Kind::PushButton, L"添 加", 10, 267, 50, 16},
    {CDialogDataDBWhere::kRemoveId, Kind::PushButton, L"移 除", 65, 267, 50, 16},
    {os::IDOK, Kind::DefPushButton, L"确定", 215, 267, 50, 16},
    {os::IDCANCEL, Kind::PushButton, L"取消", 270, 267, 50, 16},
};

}

// The binding must not be null, as OnInitDialog and OnOK dereference it untested.
CDialogDataDBWhere::CDialogDataDBWhere(const std::wstring& source, CDataSourceBinding* binding, os::CWnd* parent)
    : os::CDialogEx(kResource, parent), source_(source), binding_(binding)
{
}

bool CDialogDataDBWhere::OnInitDialog()
{
    os::CDialogEx::OnInitDialog();
    template_.Bind(kColumnId, columns_);
    template_.Bind(kOperatorId, operators_);
    template_.Bind(kSourceId, sources_);
    template_.Bind(kExpressionId, expression_);
    template_.Bind(kValueShownId, valueShown_);
    template_.Bind(kConditionsId, conditions_);
    template_.Bind(kAddId, add_);
    template_.Bind(kValueCaptionId, valueCaption_);
    template_.Bind(kValueId, value_);
    template_.Bind(kDefaultCaptionId, defaultCaption_);
    template_.Bind(kDefaultId, default_);
    PlaceQueryDialog(*this, kFrame, caption_, template_, kTemplate);
    const CProjectModel* project = StoreServices().GetCurrentProject();
    const auto found = project ? project->GetTables().find(source_) : CProjectModel::TableMap::const_iterator{};
    // The project test comes first because found is a default iterator when there is no project.
    // An unknown source ends the dialog before any list is filled.
    if (!project || found == project->GetTables().end()) {
        dialoglook::PlainAlert(L"无法找到数据源！");
        EndDialog(os::IDCANCEL);
        return true;
    }
    // Both shown texts are the outcome of choices, never typed.
    expression_.EnableWindow(false);
    valueShown_.EnableWindow(false);
    operators_.EnableWindow(false);
    sources_.EnableWindow(false);
    add_.EnableWindow(false);
    ShowParameterEdits(false, false);
    for (const wchar_t* name : kSourceNames)
        sources_.AddString(name);
    // The key column is offered even if the table's fields lack it, which is why later lookups in
    // fields_ fall back to kFieldNumber.
    columns_.AddString(kWhereKeyColumn);
    for (const CDataFieldInfo& field : found->second.fields) {
        columns_.AddString(field.name);
        // Kept by name, so that the text of a selected column leads back to its type.
        fields_[field.name] = field;
    }
    conditions_.InsertColumn(L"SQL表达式", 300);
    conditions_.InsertColumn(L"值", 120);
    conditions_.InsertColumn(L"默认值", 100);
    // Row and entry are added in the same order, which sets up the match between conditions_ and
    // working_ that OnRemove needs.
    for (const SQLWhere& where : binding_->script.where) {
        AddRow(where);
        working_.push_back(where);
    }
    return true;
}

std::wstring CDialogDataDBWhere::SelectedText(const os::CListBox& list) const
{
    const int index = list.GetCurSel();
    return index < 0 ? std::wstring() : list.GetText(index);
}

void CDialogDataDBWhere::AddRow(const SQLWhere& where)
{
    // The returned row index addresses the two further cells of the same line.
    const int row = conditions_.InsertItem(WhereExpression(where));
    conditions_.SetItemText(row, 1, WhereValueDisplay(where));
    conditions_.SetItemText(row, 2, where.defaultValue);
}

void CDialogDataDBWhere::ShowParameterEdits(bool value, bool withDefault)
{
    valueCaption_.ShowWindow(value ? os::SW_SHOW : os::SW_HIDE);
    value_.ShowWindow(value ? os::SW_SHOW : os::SW_HIDE);
    defaultCaption_.ShowWindow(withDefault ? os::SW_SHOW : os::SW_HIDE);
    default_.ShowWindow(withDefault ? os::SW_SHOW : os::SW_HIDE);
}

void CDialogDataDBWhere::OnColumnChosen()
{
    operators_.EnableWindow(true);
    sources_.EnableWindow(true);
    // The operators depend on the column's type, so the list is rebuilt for each choice. A column
    // that is neither the key nor a known field leaves it empty.
    operators_.ResetContent();
    const std::wstring column = SelectedText(columns_);
    const auto field = fields_.find(column);
    if (IsSameTextNoCase(column, kWhereKeyColumn) || field != fields_.end()) {
        const int type = field == fields_.end() ? kFieldNumber : field->second.type;
        for (const std::wstring& text : WhereOperatorsOfType(type))
            operators_.AddString(text);
    }
    // The first operator is preselected without OnOperatorChosen running, because a selection set
    // in code sends no LBN_SELCHANGE. The user can go straight on to a source, and OnSourceChosen
    // reads this operator.
    operators_.SetCurSel(operators_.GetCount() > 0 ? 0 : -1);
}

void CDialogDataDBWhere::OnOperatorChosen()
{
    const int code = WhereOperatorCode(SelectedText(operators_));
    const SQLWhere where{.column = SelectedText(columns_), .op = code};
    // A null test has no right-hand side, so its expression is complete at once and the sources
    // are locked. For other operators the expression is cleared, and OnAdd refuses until a source
    // is chosen, again if need be.
    const bool nullTest = code == WhereOperator::IsNull || code == WhereOperator::IsNotNull;
    sources_.EnableWindow(!nullTest);
    expression_.SetWindowText(nullTest ? WhereExpression(where) : std::wstring());
    add_.EnableWindow(true);
}

void CDialogDataDBWhere::OnSourceChosen()
{
    const std::wstring name = SelectedText(sources_);
    value_.SetWindowText(L"");
    // A literal has a value but no default. For the other sources the edit takes a name, so
    // "Session" gives the caption "Session名称：" and brings up the default value edit.
    const bool literal = IsSameTextNoCase(name, L"None");
    valueCaption_.SetWindowText(literal ? L"值：" : name + L"名称：");
    ShowParameterEdits(true, !literal);
    expression_.SetWindowText(
        WhereExpression({.column = SelectedText(columns_), .op = WhereOperatorCode(SelectedText(operators_))}));
    // With no selection the index is -1; the lower bound turns that into 0, the literal source.
    chosenSource_ = std::max(0, sources_.GetCurSel());
}

void CDialogDataDBWhere::OnValueChanged()
{
    const std::wstring value = value_.GetWindowText();
    // Emptying the value does not disable the button again; OnAdd makes its own check of the
    // previews.
    if (!value.empty())
        add_.EnableWindow(true);
    valueShown_.SetWindowText(WhereValueDisplay({.source = chosenSource_, .value = value}));
}

void CDialogDataDBWhere::OnAdd()
{
    const int code = WhereOperatorCode(SelectedText(operators_));
    const bool nullTest = code == WhereOperator::IsNull || code == WhereOperator::IsNotNull;
    // Needs an expression and, except for a null test, a shown value; otherwise the click does
    // nothing.
    if (expression_.GetWindowText().empty() || (valueShown_.GetWindowText().empty() && !nullTest))
        return;
    const std::wstring column = SelectedText(columns_);
    const auto field = fields_.find(column);
    // The type is stored with the condition; a column missing from fields_, as the key may be,
    // counts as a number.
    SQLWhere where{.column = column,
                   .op = code,
                   .columnType = field == fields_.end() ? kFieldNumber : field->second.type};
    // A null test compares with nothing: the value and source left hidden
    // from an earlier condition must not ride along into the query.
    if (!nullTest) {
        where.source = chosenSource_;
        where.value = value_.GetWindowText();
        where.defaultValue = default_.GetWindowText();
    }
    std::wstring message;
    // A refused value returns before anything is added or reset, so the choices stay in place to
    // be corrected.
    if (!CheckWhereValue(where, message)) {
        dialoglook::PlainAlert(message);
        return;
    }
    AddRow(where);
    where.parameterName = NewWhereParamName(working_, where.column);
    // Appended only after its parameter name was made from the entries already in working_, and at
    // the end, like its row in the list.
    working_.push_back(where);
    // Back to the starting state: only the column list stays usable, and OnColumnChosen opens the
    // other lists again. value_ keeps its text until the next source choice clears it.
    add_.EnableWindow(false);
    operators_.EnableWindow(false);
    sources_.EnableWindow(false);
    columns_.SetCurSel(-1);
    operators_.SetCurSel(-1);
    sources_.SetCurSel(-1);
    expression_.SetWindowText(L"");
    valueShown_.SetWindowText(L"");
    default_.SetWindowText(L"");
    ShowParameterEdits(false, false);
}

void CDialogDataDBWhere::OnRemove()
{
    // One index serves both the list and working_, so both deletions must happen together. Without
    // a selected row nothing is removed.
    const int row = conditions_.GetSelectedRow();
    if (row < 0 || row >= int(working_.size()))
        return;
    conditions_.DeleteItem(row);
    working_.erase(working_.begin() + row);
}

void CDialogDataDBWhere::OnOK()
{
    // Replaces all stored conditions at once, so additions and removals are dropped together if
    // the dialog is cancelled.
    binding_->script.where = working_;
    EndDialog(os::IDOK);
}

os::LRESULT CDialogDataDBWhere::WindowProc(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_COMMAND) {
        const unsigned id = os::LOWORD(wParam);
        const unsigned code = os::HIWORD(wParam);
        // Code and id are tested together, since a notification code alone does not tell which
        // control sent it: three list boxes share LBN_SELCHANGE.
        if (code == os::LBN_SELCHANGE && id == unsigned(kColumnId))
            OnColumnChosen();
        else if (code == os::LBN_SELCHANGE && id == unsigned(kOperatorId))
            OnOperatorChosen();
        else if (code == os::LBN_SELCHANGE && id == unsigned(kSourceId))
            OnSourceChosen();
        else if (code == os::EN_CHANGE && id == unsigned(kValueId))
            OnValueChanged();
        else if (code == os::BN_CLICKED && id == unsigned(kAddId))
            OnAdd();
        else if (code == os::BN_CLICKED && id == unsigned(kRemoveId))
            OnRemove();
    } else if (message == os::WM_NCLBUTTONDOWN) {
        OpenHelpPage(int(wParam), kHelpPage);
    }
    // Handled messages go on to the base class as well.
    return os::CDialogEx::WindowProc(message, wParam, lParam);
}
