/*
 * Edits the class name, the main function and the parameter list of a server event. Load copies
 * the event's parameters into params_, which owns them, while each grid row points to its record
 * there. The menu commands change record and row together. Validate checks the names, and for a
 * system function the parameters as well, and tells the user what is wrong; the caller reads the
 * names back through the getters.
 */
#include "editors/dynamic/CNTabEventFunction.h"

#include <algorithm>

#include "dynamic/EventNameRule.h"
#include "editors/DialogLookServices.h"
#include "editors/dynamic/CNDialogEventParamerAdd.h"
#include "editors/dynamic/DialogGridStyle.h"
#include "editors/dynamic/EventDialogServices.h"
#include "editors/dynamic/RecordGridRows.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CStoreServices.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kListLabel[] = L"参数列表：";
const wchar_t kBadFunction[] = L"主函数名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kNoSystemFunction[] = L"无效的系统函数！";
const wchar_t kSystemParamsDiffer[] = L"系统函数参数错误，请查考对应的文档说明！";
const wchar_t kBadClass[] = L"类名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kAskDelete[] = L"确定要删除参数？";
const wchar_t kSystemPrefix[] = L"sys_";
const wchar_t kYes[] = L"是";
const wchar_t kNo[] = L"否";

constexpr int kFieldWidth = 300;
constexpr int kFieldHeight = 55;
constexpr int kFieldGap = 10;
constexpr int kLabelHeight = 25;
// The sum of the widths in kColumns, 150 + 70 + 80 + 70 + 150 = 520; a changed width there must be
// carried over here.
constexpr int kFixedColumnsWidth = 520;
constexpr int kLabelSize = 12;

struct Column {
    const wchar_t* title;
    int width;
};
constexpr Column kColumns[] = {{L"名称", 150}, {L"数据类型", 70}, {L"获取值方式", 80}, {L"必须有值", 70}, {L"默认值", 150}};
const wchar_t kPatternColumn[] = L"正则表达式";

}

CNTabEventFunction::CNTabEventFunction() = default;
CNTabEventFunction::~CNTabEventFunction() = default;

bool CNTabEventFunction::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    // The tab comes first because the fields and the grid take it as their parent.
    const bool created = CUControls::Create(parent, rect, id, L"CNTabEventFunction");
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    dialoglook::MakeEdit(class_, this, L"类名称：", {0, 0, kFieldWidth, kFieldHeight}, kClassId, CUIEdit::kText);
    const int functionTop = kFieldHeight + kFieldGap;
    dialoglook::MakeEdit(function_, this, L"主函数名：", {0, functionTop, kFieldWidth, functionTop + kFieldHeight},
                         kFunctionId, CUIEdit::kText);
    // The parts are stacked from the top: class 0 to 55, function 65 to 120, label 130 to 155, and
    // the grid from there to the bottom.
    const int labelTop = functionTop + kFieldHeight + kFieldGap;
    listLabel_ = {0, labelTop, width, labelTop + kLabelHeight};
    grid_.Create(this, {0, listLabel_.bottom, width, height}, kGridId);
    ApplyDialogGridStyle(grid_);
    for (const Column& column : kColumns)
        grid_.AddColumn(column.title, column.width);
    // The pattern column takes the rest: a tab 700 wide leaves 180, and one narrower than 520
    // gives 0 instead of a negative width.
    grid_.AddColumn(kPatternColumn, std::max(0, width - kFixedColumnsWidth));
    grid_.Relayout();
    menu_.Attach(grid_, *this, [this](CGridItemMenu::Command command, CGridViewWnd::TR* row) {
        RunCommand(command, row);
    });
    return created;
}

// The list's label is painted text, not a control, set 5 below the top of its strip.
void CNTabEventFunction::Draw(gfx::Graphics* g)
{
    const gfx::Font font(dialoglook::UiFace(), float(kLabelSize));
    const gfx::SolidBrush brush(gfx::Color::FromRgb(57, 57, 57));
    const gfx::RectF where{float(listLabel_.left), float(listLabel_.top) + 5, float(listLabel_.right - listLabel_.left),
                           float(kLabelHeight)};
    g->DrawString(kListLabel, font, where, gfx::StringFormat::GenericTypographic(), brush);
}

// Adds to params_ without emptying it, so a second call would list the parameters twice. Each
// record is allocated on its own, which keeps its address fixed for the row while params_ grows.
void CNTabEventFunction::Load(const ServerEventRecord& event)
{
    class_->SetText(event.className, true);
    function_->SetText(event.mainFunction, true);
    for (const EventParamRecord& param : event.parameters)
        AddRow(*params_.emplace_back(std::make_unique<EventParamRecord>(param)));
    grid_.RelayoutAndRedraw();
}

std::wstring CNTabEventFunction::GetClassName() const
{
    return class_->GetText();
}

std::wstring CNTabEventFunction::GetMainFunction() const
{
    return function_->GetText();
}

// Returns false in every case, so a check can tell the user and fail in one statement. With a null
// edit the focus stays where it is.
bool CNTabEventFunction::Refuse(const std::wstring& text, CUIEdit* edit)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    if (edit)
        edit->SetFocus();
    return false;
}

// Stops at the first fault found. The lower-case name serves the checks only; the field keeps what
// was typed. A name with the system prefix is judged by ValidateSystemFunction and needs no class
// name.
bool CNTabEventFunction::Validate()
{
    const std::wstring function = LowerCaseAZ(GetMainFunction());
    if (!IsEventWordName(function))
        return Refuse(kBadFunction, function_.get());
    if (StartsWith(function, kSystemPrefix, false))
        return ValidateSystemFunction(function);
    if (!IsEventWordName(GetClassName()))
        return Refuse(kBadClass, class_.get());
    return true;
}

bool CNTabEventFunction::ValidateSystemFunction(const std::wstring& function)
{
    std::vector<int> kinds;
    if (!eventdlg::FindSystemFunction(function, kinds))
        return Refuse(kNoSystemFunction, function_.get());
    // The sizes are compared first because std::equal reads as many parameters as there are kinds.
    // Order counts: kinds 1, 2 do not match parameters of types 2, 1.
    const bool same = kinds.size() == params_.size()
        && std::equal(kinds.begin(), kinds.end(), params_.begin(),
                      [](int kind, const std::unique_ptr<EventParamRecord>& param) { return kind == param->type; });
    if (!same)
        return Refuse(kSystemParamsDiffer, nullptr);
    // A system function goes without a class, so a class name typed earlier is cleared, but only
    // once the checks have passed. GetClassName is therefore best read after Validate.
    class_->SetText(L"", true);
    return true;
}

os::LRESULT CNTabEventFunction::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (CUIMenuOwner::IsMenuMessage(message))
        return menu_.AnswerMenuMessage(message, wParam, lParam);
    return CUControls::OnUserMessage(message, wParam, lParam);
}

// Edit and delete need a row; add ignores it.
void CNTabEventFunction::RunCommand(CGridItemMenu::Command command, CGridViewWnd::TR* row)
{
    switch (command) {
    case CGridItemMenu::kAdd: AddParam(); break;
    case CGridItemMenu::kEdit: EditParam(*row); break;
    case CGridItemMenu::kDelete: DeleteParam(*row); break;
    }
}

void CNTabEventFunction::AddParam()
{
    CNDialogEventParamerAdd dialog(nullptr);
    if (dialog.RunModal(false) != os::IDOK)
        return;
    // The record enters params_ before its row is made, since the row keeps a pointer to it.
    AddRow(*params_.emplace_back(std::make_unique<EventParamRecord>(dialog.GetParam())));
    grid_.RelayoutAndRedraw();
}

void CNTabEventFunction::EditParam(CGridViewWnd::TR& row)
{
    auto* param = static_cast<EventParamRecord*>(row.data);
    CNDialogEventParamerAdd dialog(param);
    if (dialog.RunModal(false) != os::IDOK)
        return;
    *param = dialog.GetParam();
    // The record was overwritten in place, so the row's pointer stays valid and just the cell
    // texts have to be renewed.
    SetRowCells(grid_, row, CellTexts(*param));
    grid_.RelayoutAndRedraw();
}

void CNTabEventFunction::DeleteParam(CGridViewWnd::TR& row)
{
    if (AppServices().ShowAlert(kAskDelete, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Gets params_ as well as the grid, because the record behind the row is owned there.
    DeleteRecordRow(grid_, params_, row);
    grid_.RelayoutAndRedraw();
}

void CNTabEventFunction::AddRow(EventParamRecord& param)
{
    AddRecordRow(grid_, &param, CellTexts(param));
}

// The order must match the columns made in Create: those of kColumns, then the pattern. AddRow and
// EditParam both use it, so new and edited rows read alike.
std::vector<std::wstring> CNTabEventFunction::CellTexts(const EventParamRecord& param)
{
    return {param.name,
            DataFieldTypeName(param.type),
            ValueSourceName(param.source),
            param.required ? kYes : kNo,
            param.defaultValue,
            param.pattern};
}
