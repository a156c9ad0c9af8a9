/*
 * Takes in one named, typed value and accepts it only after checking the name's form, the type,
 * the value against that type and, last, the name against its siblings. The first failed check
 * shows a message and leaves the dialog open. SetSiblings has to be called before OK, since the
 * list starts empty and no name would then count as repeated.
 */
#include "editors/dynamic/CNDialogEventPropertyADD.h"

#include <algorithm>

#include "dynamic/EventNameRule.h"
#include "editors/DialogLookServices.h"
#include "model/helpers/Catalogues.h"
#include "model/helpers/TextHelpers.h"
#include "store/CStoreServices.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"添加属性值";
const wchar_t kBadName[] = L"名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kNoType[] = L"请选择有效的参数类型";
const wchar_t kRepeated[] = L"名称重复！";

constexpr int kValueTypes[] = {kFieldNumber, kFieldString, kFieldDate, kFieldDecimal};
constexpr os::RECT kNameRect{10, 40, 390, 70};
constexpr os::RECT kTypeRect{10, 80, 390, 110};
constexpr os::RECT kValueRect{10, 120, 390, 150};

}

// The pointer is kept and written through on OK, so an edited value must outlive the dialog.
CNDialogEventPropertyADD::CNDialogEventPropertyADD(NamedValue* value) : value_(value)
{
    if (value)
        result_ = *value;
}

CNDialogEventPropertyADD::~CNDialogEventPropertyADD() = default;

CUIEdit* CNDialogEventPropertyADD::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return name_.get();
    case kTypeId: return type_.get();
    case kValueId: return default_.get();
    default: return nullptr;
    }
}

bool CNDialogEventPropertyADD::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    dialoglook::MakeEdit(name_, this, L"参数名称：", kNameRect, kNameId, CUIEdit::kText);
    dialoglook::MakeEdit(type_, this, L"参数类型：", kTypeRect, kTypeId, CUIEdit::kPickList);
    for (int type : kValueTypes)
        type_->AddOption(DataFieldTypeName(type), type, -1, -1);
    dialoglook::MakeEdit(default_, this, L"默认数据：", kValueRect, kValueId, CUIEdit::kText);
    if (value_) {
        name_->SetText(value_->name, false);
        type_->SelectOptionByValue(value_->type, false);
        default_->SetText(value_->value, false);
    }
    return result;
}

bool CNDialogEventPropertyADD::Refuse(const std::wstring& text, CUIEdit* edit)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    // A null edit leaves the focus where it is.
    if (edit)
        edit->SetFocus();
    return false;
}

bool CNDialogEventPropertyADD::RepeatsSibling(const std::wstring& name) const
{
    return std::any_of(siblings_.begin(), siblings_.end(), [&](const NamedValue* sibling) {
        // Skipping by address lets an edited "id" become "ID", while a new "ID" beside "id" is
        // refused. For a new value value_ is null, so no sibling is skipped.
        return sibling != value_ && IsSameTextNoCase(sibling->name, name);
    });
}

void CNDialogEventPropertyADD::OnOK()
{
    NamedValue value;
    value.name = name_->GetText();
    value.value = default_->GetText();
    if (!IsEventWordName(value.name)) {
        Refuse(kBadName, name_.get());
        return;
    }
    // The type is read as the shown text and parsed back; OnInitDialog presets none for a new
    // value, hence the check for empty text.
    const std::wstring typeText = type_->GetText();
    if (typeText.empty()) {
        Refuse(kNoType, nullptr);
        return;
    }
    value.type = ParseDataFieldType(typeText);
    std::wstring message;
    if (!CheckValueOfFieldType(value.type, value.value, message)) {
        dialoglook::PlainAlert(message);
        return;
    }
    if (RepeatsSibling(value.name)) {
        Refuse(kRepeated, name_.get());
        return;
    }
    if (value_) {
        // This comparison is exact, so a change of letter case alone is still saved.
        if (value.name == value_->name && value.value == value_->value && value.type == value_->type) {
            EndDialog(os::IDCANCEL);
            return;
        }
        *value_ = value;
    }
    result_ = value;
    CUIDialogShadow::OnOK();
}
