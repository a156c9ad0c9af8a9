/*
 * Edits one transition in a form of text fields, pick lists and times. OnInitDialog creates the
 * controls and their options first, and only then does LoadRecord put an existing transition into
 * them. OnOK gathers the form into a result owned by the dialog, closes as cancelled if an edit
 * changed nothing, and otherwise checks the title and property and asks before accepting. The
 * result is filled before those checks, so a caller must go by the dialog's return code and not by
 * whether a result exists.
 */
#include "editors/animation/CNDialogTransitionAdd.h"

#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/helpers/NumberHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"添加过渡";
const wchar_t kNoTitle[] = L"请填写过渡标题";
const wchar_t kNoProperty[] = L"请填写过渡属性名称";
const wchar_t kAskSave[] = L"确定要保存！";

// Five blocks, each 50 high with 10 between them. The two times split their block into a text of
// 20 and a narrow edit of 30, for example 160 to 180 and 180 to 210, while the other edits carry
// their label inside the block.
constexpr os::RECT kNameRect{10, 40, 290, 90};
constexpr os::RECT kPropertyRect{10, 100, 290, 150};
constexpr os::RECT kDurationLabelRect{10, 160, 290, 180};
constexpr os::RECT kDurationRect{10, 180, 90, 210};
constexpr os::RECT kFunctionRect{10, 220, 290, 270};
constexpr os::RECT kDelayLabelRect{10, 280, 290, 300};
constexpr os::RECT kDelayRect{10, 300, 90, 330};
constexpr int kLabelGap = 5;
constexpr int kLabelSize = 12;

// A property name for the pick list, with a mark for those that are left out unless the element is
// positioned.
struct OfferedProperty {
    const wchar_t* name;
    bool positionedOnly;
};

// The list shows the names in this order. Four of the 42 are for positioned elements only, which
// leaves 38 for the others.
constexpr OfferedProperty kProperties[] = {
    {L"background-color", false},    {L"background-position", false}, {L"border-width", false},
    {L"border-left-width", false},   {L"border-top-width", false},    {L"border-right-width", false},
    {L"border-bottom-width", false}, {L"border-color", false},        {L"border-left-color", false},
    {L"border-top-color", false},    {L"border-right-color", false},  {L"border-bottom-color", false},
    {L"left", true},                 {L"top", true},                  {L"right", true},
    {L"bottom", true},               {L"clip", false},                {L"border-spacing", false},
    {L"color", false},               {L"font-size", false},           {L"font-weight", false},
    {L"width", false},               {L"height", false},              {L"letter-spacing", false},
    {L"line-height", false},         {L"margin", false},              {L"margin-top", false},
    {L"margin-left", false},         {L"margin-right", false},        {L"margin-bottom", false},
    {L"padding", false},             {L"padding-left", false},        {L"padding-top", false},
    {L"padding-right", false},       {L"padding-bottom", false},      {L"max-height", false},
    {L"min-height", false},          {L"max-width", false},           {L"min-width", false},
    {L"opacity", false},             {L"text-indent", false},         {L"visibility", false}};

constexpr const wchar_t* kFunctions[] = {L"ease", L"linear", L"ease-in", L"ease-out", L"ease-in-out"};

// Compares the times exactly, with no tolerance.
bool SameRecord(const TransitionRecord& a, const TransitionRecord& b)
{
    return a.title == b.title && a.property == b.property && a.duration == b.duration && a.timing == b.timing &&
           a.delay == b.delay;
}

}

// The edited record is borrowed: it must stay alive and in place while the dialog runs, because
// LoadRecord and OnOK both read it.
CNDialogTransitionAdd::CNDialogTransitionAdd(const TransitionRecord* edited, bool positioned)
    : edited_(edited), positioned_(positioned)
{
}

CNDialogTransitionAdd::~CNDialogTransitionAdd() = default;

std::vector<std::wstring> CNDialogTransitionAdd::OfferedProperties(bool positioned)
{
    std::vector<std::wstring> offered;
    for (const OfferedProperty& property : kProperties)
        if (positioned || !property.positionedOnly)
            offered.push_back(property.name);
    return offered;
}

// The span points at a constant table with static lifetime, so it stays valid after the dialog is
// gone.
std::span<const wchar_t* const> CNDialogTransitionAdd::TimingFunctions()
{
    return kFunctions;
}

// A known id also gives null until OnInitDialog has created its edit.
CUIEdit* CNDialogTransitionAdd::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return name_.get();
    case kPropertyId: return property_.get();
    case kDurationId: return duration_.get();
    case kFunctionId: return function_.get();
    case kDelayId: return delay_.get();
    default: return nullptr;
    }
}

bool CNDialogTransitionAdd::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateEdit(name_, L"过度标题：", kNameRect, kNameId, CUIEdit::kText);
    CreateEdit(property_, L"过度属性名称：", kPropertyRect, kPropertyId, CUIEdit::kPickList);
    CreateLabel(durationLabel_, L"完成过渡所需要的时间(单位秒)：", kDurationLabelRect, kDurationLabelId);
    CreateEdit(duration_, nullptr, kDurationRect, kDurationId, CUIEdit::kNumber);
    CreateEdit(function_, L"过渡函数：", kFunctionRect, kFunctionId, CUIEdit::kPickList);
    CreateLabel(delayLabel_, L"过渡开始出现的延迟时间(单位秒)：", kDelayLabelRect, kDelayLabelId);
    CreateEdit(delay_, nullptr, kDelayRect, kDelayId, CUIEdit::kNumber);
    int value = 0;
    for (const wchar_t* function : kFunctions)
        function_->AddOption(function, value++, -1, -1);
    // A new transition starts with value 0, the first entry "ease"; for an existing one LoadRecord
    // replaces it with the stored function.
    function_->SelectOptionByValue(0, false);
    // Numbering starts again and follows the filtered list, so a property's value depends on the
    // element: "clip" is 16 when positioned and 12 when not. OnOK therefore goes by the text and
    // not the number.
    value = 0;
    for (const std::wstring& property : OfferedProperties(positioned_))
        property_->AddOption(property, value++, -1, -1);
    if (edited_)
        LoadRecord();
    return result;
}

void CNDialogTransitionAdd::CreateEdit(std::unique_ptr<CUIEdit>& slot, const wchar_t* label, const os::RECT& rect,
                                       os::UINT id, int editType)
{
    // A null label marks the time edits, whose caption is a separate text control above them. They
    // are created with an empty caption and skip SetLabel.
    dialoglook::MakeEdit(slot, this, label ? label : L"", rect, id, editType);
    if (label)
        slot->SetLabel(label, kLabelGap, CUIEdit::kLabelAbove);
}

void CNDialogTransitionAdd::CreateLabel(std::unique_ptr<CUIText>& slot, const wchar_t* text, const os::RECT& rect,
                                        os::UINT id)
{
    slot = std::make_unique<CUIText>();
    slot->Create(this, rect, id);
    slot->SetText(text, kLabelSize, false);
}

void CNDialogTransitionAdd::LoadRecord()
{
    name_->SetText(edited_->title, false);
    property_->SetText(edited_->property, false);
    function_->SetText(edited_->timing, false);
    duration_->SetText(FormatFloatCompact(edited_->duration), false);
    delay_->SetText(FormatFloatCompact(edited_->delay), false);
}

// Text that cannot be read counts as 0 instead of holding up OK. The value is set back to 0 on
// failure, so the outcome does not depend on what the parser left in it.
float CNDialogTransitionAdd::ReadSeconds(const CUIEdit& edit)
{
    float seconds = 0.0f;
    if (!ParseDouble(edit.GetText(), &seconds))
        seconds = 0.0f;
    return seconds;
}

void CNDialogTransitionAdd::OnOK()
{
    // After a refused OK the dialog stays open, and the next try fills the same record again.
    if (!result_)
        result_ = std::make_unique<TransitionRecord>();
    result_->title = name_->GetText();
    result_->property = property_->GetText();
    result_->duration = ReadSeconds(*duration_);
    result_->delay = ReadSeconds(*delay_);
    result_->timing = function_->GetText();
    // This comes before the checks for empty fields, so opening a transition and pressing OK
    // without a change closes the dialog with no alert or question, even if its title is empty.
    if (edited_ && SameRecord(*result_, *edited_)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    if (result_->title.empty()) {
        AppServices().ShowAlert(kNoTitle, os::kPromptOk);
        name_->SetFocus();
        return;
    }
    if (result_->property.empty()) {
        AppServices().ShowAlert(kNoProperty, os::kPromptOk);
        property_->SetFocus();
        return;
    }
    // Declining returns to the form with everything still filled in.
    if (AppServices().ShowAlert(kAskSave, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    CUIDialogShadow::OnOK();
}
