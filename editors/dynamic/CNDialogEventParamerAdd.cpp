/*
 * Shows one request parameter in a form and, on OK, reads the form back, checks it and decides
 * whether anything changed. The constructor seeds result_ with defaults or a copy of the given
 * parameter, and OnInitDialog shows that record, so adding and editing share one path. The given
 * parameter is only read, and result_ is replaced only once the checks pass and the content
 * differs. The controls are created in OnInitDialog, so ShowParam, ReadFields and OnOK depend on
 * it having run.
 */
#include "editors/dynamic/CNDialogEventParamerAdd.h"

#include "dynamic/EventNameRule.h"
#include "editors/DialogLookServices.h"
#include "model/helpers/Catalogues.h"
#include "store/CStoreServices.h"
#include "uikit/controls/CUIDropOption.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUISelectButtom.h"

namespace {

const wchar_t kAddTitle[] = L"添加事件参数";
const wchar_t kEditTitle[] = L"修改事件参数";
const wchar_t kBadName[] = L"参数名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kRequiredLabel[] = L"必须有值：";

constexpr int kLeft = 10;
constexpr int kRight = 350;
constexpr int kTop = 40;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 36;
constexpr int kRequiredGap = 10;
constexpr int kLabelSize = 12;
constexpr int kRequiredYes = 1;
constexpr int kRequiredNo = 0;

// The data types a parameter may take, and the value sources.
constexpr int kParamTypes[] = {kFieldNumber, kFieldString, kFieldDate, kFieldDecimal};
// A name's position here is the value stored as the parameter's source, such as 2 for QueryString,
// so reordering the list would change what existing records mean.
const wchar_t* const kSourceNames[] = {L"None", L"Form", L"QueryString", L"Session", L"Cookies"};

// Row 0 spans 40 to 70 and row 5 spans 220 to 250; the step of 36 leaves 6 between rows.
os::RECT RowRect(int row)
{
    const int top = kTop + row * kRowStep;
    return {kLeft, top, kRight, top + kRowHeight};
}

int SelectedValue(CUIEdit& edit, int fallback)
{
    const CUIDropOption* option = edit.GetSelectedOption();
    return option ? option->value : fallback;
}

}

CNDialogEventParamerAdd::CNDialogEventParamerAdd(const EventParamRecord* param) : param_(param)
{
    // These defaults hold only for a new parameter, because the assignment below replaces the
    // whole record when one is given.
    result_.type = kFieldString;
    result_.required = kRequiredYes;
    if (param)
        result_ = *param;
}

CNDialogEventParamerAdd::~CNDialogEventParamerAdd() = default;

CUIEdit* CNDialogEventParamerAdd::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return name_.get();
    case kTypeId: return type_.get();
    case kSourceId: return source_.get();
    case kDefaultId: return default_.get();
    case kPatternId: return pattern_.get();
    default: return nullptr;
    }
}

bool CNDialogEventParamerAdd::OnInitDialog()
{
    SetTitle(param_ ? kEditTitle : kAddTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateFields();
    // Must follow CreateFields, as it uses the controls and options made there.
    ShowParam(result_);
    return result;
}

void CNDialogEventParamerAdd::CreateFields()
{
    dialoglook::MakeEdit(name_, this, L"参数名称：", RowRect(0), kNameId, CUIEdit::kText);
    dialoglook::MakeEdit(type_, this, L"参数类型：", RowRect(1), kTypeId, CUIEdit::kPickList);
    for (int type : kParamTypes)
        type_->AddOption(DataFieldTypeName(type), type, -1, -1);
    dialoglook::MakeEdit(source_, this, L"获取方式：", RowRect(2), kSourceId, CUIEdit::kPickList);
    for (int source = 0; source < int(std::size(kSourceNames)); ++source)
        source_->AddOption(kSourceNames[source], source, -1, -1);
    dialoglook::MakeEdit(default_, this, L"默认数据：", RowRect(3), kDefaultId, CUIEdit::kText);
    dialoglook::MakeEdit(pattern_, this, L"正则公式：", RowRect(4), kPatternId, CUIEdit::kText);
    required_ = std::make_unique<CUISelectButtom>();
    required_->SetText(kRequiredLabel, kRequiredGap, dialoglook::UiFace(), CUControls::kTextColour, kLabelSize);
    required_->Create(this, RowRect(5), kRequiredId);
    required_->SetKeepSelection(true);
    required_->AddItem(L"是", kRequiredYes);
    required_->AddItem(L"否", kRequiredNo);
}

void CNDialogEventParamerAdd::ShowParam(const EventParamRecord& param)
{
    name_->SetText(param.name, false);
    type_->SelectOptionByValue(param.type, false);
    source_->SelectOptionByValue(param.source, false);
    default_->SetText(param.defaultValue, false);
    pattern_->SetText(param.pattern, false);
    // The choice is made by item position, not value: "yes" was added first, so required selects 0
    // and not required selects 1. Changing the AddItem order means changing this line too.
    required_->SetSelected(param.required ? 0 : 1, true, false);
}

EventParamRecord CNDialogEventParamerAdd::ReadFields() const
{
    EventParamRecord param;
    param.name = name_->GetText();
    param.type = SelectedValue(*type_, kFieldString);
    param.source = SelectedValue(*source_, 0);
    param.defaultValue = default_->GetText();
    param.pattern = pattern_->GetText();
    const ButtonItem* chosen = required_->GetSelectedItem();
    // With no item chosen the parameter counts as required, the same default as for a new one.
    param.required = chosen && chosen->selected ? chosen->value : kRequiredYes;
    return param;
}

void CNDialogEventParamerAdd::OnOK()
{
    const EventParamRecord param = ReadFields();
    if (!IsEventWordName(param.name)) {
        AppServices().ShowAlert(kBadName, os::kPromptOk);
        name_->SetFocus();
        return;
    }
    std::wstring message;
    if (!CheckValueOfFieldType(param.type, param.defaultValue, message)) {
        AppServices().ShowAlert(message, os::kPromptOk);
        return;
    }
    // Compared exactly with the caller's record, which therefore has to outlive the dialog. For a
    // new parameter param_ is null, so it is never taken as unchanged.
    const bool unchanged = param_ && param.name == param_->name && param.type == param_->type
        && param.source == param_->source && param.defaultValue == param_->defaultValue
        && param.pattern == param_->pattern && param.required == param_->required;
    if (unchanged) {
        // Closing as cancelled tells the caller there is nothing to take over.
        EndDialog(os::IDCANCEL);
        return;
    }
    result_ = param;
    CUIDialogShadow::OnOK();
}
