/*
 * Edits one field of a data source in a column of labelled edits built from a table. The field's
 * type splits the work in two: kNewDataFieldType marks a field being created, and any other value
 * a stored one. For a new field, choosing a type adjusts the name and length edits, and OK checks
 * the form before overwriting the caller's record. For a stored field the identifying edits are
 * locked, and OK asks before copying the remaining properties. Both ways read the form through
 * ReadForm.
 */
#include "editors/dynamic/CNDialogDataDBField.h"

#include "dynamic/DataFieldTypes.h"
#include "dynamic/DataNameRules.h"
#include "editors/DialogLookServices.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CStoreServices.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"数据源字段";
const wchar_t kBadName[] = L"请填写有效的字段名称(字母+数字组合，并且开头必须为字母)";
const wchar_t kReservedName[] = L" 为系统字段，不能添加！";
const wchar_t kZeroString[] = L"字符串的长度不能设置为“0”？";
const wchar_t kNameTaken[] = L"字段的名称已经存在，请更换！";
const wchar_t kChangeQuestion[] = L"确定要修改字段属性值？";
// The longest label: every label takes its width.
const wchar_t kWidestLabel[] = L"错误信息：";

constexpr int kUnmeasuredCaption = 70;
constexpr int kLabelSize = 12;
constexpr int kLeft = 10;
constexpr int kRight = 390;
constexpr int kTop = 40;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 40;

struct Row {
    os::UINT id;
    const wchar_t* label;
    int editType;
};
// The order must match the ids, because CreateEdits stores by position while GetEdit looks up by
// id - kNameId. The type row is third, in slot 2, so kTypeId has to equal kNameId + 2.
constexpr Row kRows[] = {
    {CNDialogDataDBField::kNameId, L"名称：", CUIEdit::kText},
    {CNDialogDataDBField::kAliasId, L"别名：", CUIEdit::kText},
    {CNDialogDataDBField::kTypeId, L"类型：", CUIEdit::kPickList},
    {CNDialogDataDBField::kLengthId, L"长度：", CUIEdit::kNumber},
    {CNDialogDataDBField::kNullId, L"空值：", CUIEdit::kPickList},
    {CNDialogDataDBField::kEditableId, L"编辑：", CUIEdit::kPickList},
    {CNDialogDataDBField::kPatternId, L"表达式：", CUIEdit::kText},
    {CNDialogDataDBField::kTipId, L"提示信息：", CUIEdit::kText},
    {CNDialogDataDBField::kErrorId, L"错误信息：", CUIEdit::kText},
};

// With nothing selected the caller's fallback is returned, so a pick list without a choice does
// not change the value.
int SelectedValue(CUIEdit& edit, int fallback)
{
    const CUIDropOption* option = edit.GetSelectedOption();
    return option ? option->value : fallback;
}

}

// The field must not be null and must outlive the dialog, since saving writes into it. The map of
// existing fields may be null, in which case SaveNew skips its duplicate check.
CNDialogDataDBField::CNDialogDataDBField(CDataFieldInfo* field, const std::map<std::wstring, CDataFieldInfo>* fields)
    : field_(field), fields_(fields)
{
    SetTitle(kTitle);
}

CNDialogDataDBField::~CNDialogDataDBField() = default;

CUIEdit* CNDialogDataDBField::GetEdit(os::UINT id) const
{
    if (id < kNameId || id > kErrorId)
        return nullptr;
    return edits_[id - kNameId].get();
}

bool CNDialogDataDBField::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    os::SIZE measured{};
    // Falls back to 70 when measuring fails or gives no width. This must come before CreateEdits,
    // which gives the width to each edit.
    captionWidth_ = UIToolkit().MeasureText(m_hWnd, kWidestLabel, dialoglook::UiFace(), kLabelSize, &measured, true,
                                            false) && measured.cx > 0
                        ? measured.cx
                        : kUnmeasuredCaption;
    CreateEdits();
    ShowField();
    return result;
}

void CNDialogDataDBField::CreateEdits()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        // Rows are 30 high and start 40 apart, leaving gaps of 10: the first spans 40 to 70, the
        // second 80 to 110 and the ninth 360 to 390.
        const int top = kTop + int(i) * kRowStep;
        dialoglook::MakeEdit(edits_[i], this, kRows[i].label, {kLeft, top, kRight, top + kRowHeight}, kRows[i].id,
                             kRows[i].editType);
        edits_[i]->SetCaptionWidth(captionWidth_, 1);
    }
    CUIEdit& type = *GetEdit(kTypeId);
    // The option's value is the type code itself, so a selection can be stored in the field
    // without translation.
    for (int code = 0; code < kDataFieldTypeCount; ++code)
        type.AddOption(DataFieldTypeName(code), code, -1, -1);
    GetEdit(kNullId)->AddOption(L"允许为空值", 1, -1, -1);
    GetEdit(kNullId)->AddOption(L"不允许为空值", 0, -1, -1);
    GetEdit(kEditableId)->AddOption(L"允许编辑", 1, -1, -1);
    GetEdit(kEditableId)->AddOption(L"不允许编辑", 0, -1, -1);
}

void CNDialogDataDBField::ShowField()
{
    const CDataFieldInfo& f = *field_;
    GetEdit(kNameId)->SetText(f.name, false);
    GetEdit(kAliasId)->SetText(f.alias, false);
    // The marker for a new field is not a type to show, so the list starts on the string type
    // instead.
    GetEdit(kTypeId)->SelectOptionByValue(f.type == kNewDataFieldType ? kFieldString : f.type, false);
    GetEdit(kLengthId)->SetText(std::to_wstring(f.length), false);
    GetEdit(kNullId)->SelectOptionByValue(f.nullAllowed, false);
    GetEdit(kEditableId)->SelectOptionByValue(f.editable, false);
    GetEdit(kPatternId)->SetText(f.pattern, false);
    GetEdit(kTipId)->SetText(f.tip, false);
    GetEdit(kErrorId)->SetText(f.errorText, false);
    if (f.type == kNewDataFieldType)
        return;
    // Name, type, length and the null setting are fixed once the field is stored.
    for (os::UINT id : {kNameId, kTypeId, kLengthId, kNullId})
        GetEdit(id)->Enable(false, false);
}

os::LRESULT CNDialogDataDBField::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The sender is compared as a CUControls pointer. The cast to that base comes first because a
    // base part's address can differ from that of the whole object.
    if (message == ToolkitMsg::EditChanged && wParam == 2 &&
        lParam == reinterpret_cast<os::LPARAM>(static_cast<CUControls*>(GetEdit(kTypeId)))) {
        // For a stored field the message is still answered, but the name and length are left
        // alone.
        if (field_->type == kNewDataFieldType)
            OnTypeChosen();
        return 1;
    }
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

void CNDialogDataDBField::OnTypeChosen()
{
    CUIEdit& name = *GetEdit(kNameId);
    CUIEdit& length = *GetEdit(kLengthId);
    const int type = SelectedValue(*GetEdit(kTypeId), kFieldString);
    // Both edits are enabled first to undo what the previous type locked; the new type's rule then
    // locks them again where needed.
    name.Enable(true, false);
    length.Enable(true, false);
    const DataFieldTypeRule& rule = DataFieldTypeRuleOf(type);
    length.SetText(rule.lengthText, true);
    length.Enable(rule.lengthEnabled, true);
    if (rule.forcedName) {
        name.SetText(rule.forcedName, true);
        // A name left by a named type is cleared when an ordinary type follows. Between two
        // ordinary types, the name the user typed is kept. This needs lastType_ to hold the
        // previous type, so it is updated last.
        name.Enable(false, true);
    } else if (IsNamedDataFieldType(lastType_)) {
        name.SetText(L"", true);
    }
    name.Invalidate(false);
    lastType_ = type;
}

CDataFieldInfo CNDialogDataDBField::ReadForm() const
{
    // Starting from a copy keeps the values of members that have no edit in the form.
    CDataFieldInfo form = *field_;
    form.alias = GetEdit(kAliasId)->GetText();
    form.type = SelectedValue(*GetEdit(kTypeId), field_->type == kNewDataFieldType ? kFieldString : field_->type);
    form.nullAllowed = SelectedValue(*GetEdit(kNullId), field_->nullAllowed);
    form.editable = SelectedValue(*GetEdit(kEditableId), field_->editable);
    // Uses form.type, so the type has to be read first.
    form.length = ReadFieldLength(GetEdit(kLengthId)->GetText(), form.type);
    form.pattern = GetEdit(kPatternId)->GetText();
    form.tip = GetEdit(kTipId)->GetText();
    form.errorText = GetEdit(kErrorId)->GetText();
    // The name is normalised here, before the checks, so " Title " is tested and looked up as
    // "title".
    form.name = LowerCaseAZ(TrimText(GetEdit(kNameId)->GetText()));
    return form;
}

bool CNDialogDataDBField::Refuse(const std::wstring& text, os::UINT focusId)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    // Callers return right after this, so the dialog stays open with the focus on the edit to
    // correct. The id must be one of the form's, as GetEdit gives null for others.
    GetEdit(focusId)->SetFocus();
    return false;
}

void CNDialogDataDBField::OnOK()
{
    const CDataFieldInfo form = ReadForm();
    if (field_->type == kNewDataFieldType)
        SaveNew(form);
    else
        SaveStored(form);
}

void CNDialogDataDBField::SaveNew(const CDataFieldInfo& form)
{
    // The checks stop at the first failure, so the user sees one message at a time.
    if (!IsDataFieldName(form.name)) {
        Refuse(kBadName, kNameId);
        return;
    }
    if (IsReservedFieldName(form.name, form.type)) {
        Refuse(form.name + kReservedName, kNameId);
        return;
    }
    // Only the string type is refused a length of 0; other types may have it.
    if (form.type == kFieldString && form.length == 0) {
        Refuse(kZeroString, kLengthId);
        return;
    }
    if (fields_ && fields_->count(form.name)) {
        Refuse(kNameTaken, kNameId);
        return;
    }
    *field_ = form;
    // The record now carries the chosen type instead of the marker, so opening it again treats it
    // as stored.
    CUIDialogShadow::OnOK();
}

void CNDialogDataDBField::SaveStored(const CDataFieldInfo& form)
{
    const CDataFieldInfo& f = *field_;
    // Name, type and length are not compared, being locked for a stored field. With nothing
    // changed the dialog ends as cancelled and no question is asked.
    if (form.alias == f.alias && form.tip == f.tip && form.errorText == f.errorText && form.pattern == f.pattern &&
        form.editable == f.editable && form.nullAllowed == f.nullAllowed) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (AppServices().ShowAlert(kChangeQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // Copied one by one, not as a whole form, so the stored name, type and length stay exactly as
    // they were, even where ReadForm normalised its own copy.
    field_->alias = form.alias;
    field_->tip = form.tip;
    field_->errorText = form.errorText;
    field_->pattern = form.pattern;
    field_->editable = form.editable;
    field_->nullAllowed = form.nullAllowed;
    CUIDialogShadow::OnOK();
}
