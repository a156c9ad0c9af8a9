/*
 * Builds a form of eight labelled edits from one table, fills it from an animation or with
 * starting values, and turns it back into a record on OK. OnInitDialog creates the edits before
 * LoadValues writes to them; after that they are reached by id through GetEdit. OnOK reads into a
 * local record, so the stored result changes only once the checks have passed and a difference was
 * found. Three of the lists keep their default as an empty text, converted on the way in and out.
 */
#include "editors/animation/CNDialogAnimationAdd.h"

#include <regex>

#include "editors/DialogLookServices.h"
#include "model/CAppServices.h"
#include "model/helpers/NumberHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUIText.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kBadName[] = L"动画名称必须为字母开头，由(数字、字母、-)组成！";
const wchar_t kBadDuration[] = L"无效动画播放时间！";
const wchar_t kBadDelay[] = L"无效动画开始播放时间！";
const wchar_t kBadCount[] = L"无效动画播放次数！";
const wchar_t kInfinite[] = L"infinte";
const wchar_t kUnit[] = L"单位(秒)";

constexpr int kTop = 45;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 40;
constexpr int kLeft = 20;
constexpr int kRight = 360;
constexpr int kShortRight = 240;
constexpr int kUnitLeft = 250;
constexpr int kLabelGap = 5;
constexpr int kUnitSize = 12;

// One row of the form; its index in the table gives both its vertical place and its slot in
// edits_.
struct Field {
    os::UINT id;
    const wchar_t* caption;
    int type;
    bool shortField;
};

// The order is shared: entry i is edits_[i] and sits at 45 + i * 40, and OnInitDialog names rows 1
// and 3 for the unit texts, so moving an entry can mean changing those too. A ninth entry would
// also need a larger edits_.
constexpr Field kFields[] = {
    {CNDialogAnimationAdd::kNameId, L"动画名称：", CUIEdit::kText, false},
    {CNDialogAnimationAdd::kDurationId, L"播放时间：", CUIEdit::kNumber, true},
    {CNDialogAnimationAdd::kTimingId, L"播放方式：", CUIEdit::kPickList, false},
    {CNDialogAnimationAdd::kDelayId, L"开始时间：", CUIEdit::kNumber, true},
    {CNDialogAnimationAdd::kCountId, L"播放次数：", CUIEdit::kCombo, true},
    {CNDialogAnimationAdd::kDirectionId, L"播放方向：", CUIEdit::kPickList, false},
    {CNDialogAnimationAdd::kPlayStateId, L"播放状态：", CUIEdit::kPickList, false},
    {CNDialogAnimationAdd::kFillModeId, L"时间属性：", CUIEdit::kPickList, false},
};

constexpr const wchar_t* kTimings[] = {L"ease", L"linear", L"ease-in", L"ease-out", L"ease-in-out"};
constexpr const wchar_t* kCounts[] = {L"infinte"};
constexpr const wchar_t* kDirections[] = {L"normal", L"alternate"};
constexpr const wchar_t* kPlayStates[] = {L"runing", L"paused"};
constexpr const wchar_t* kFillModes[] = {L"none", L"forwards", L"backwards", L"both"};

// The default of each list is stored as an empty text.
constexpr const wchar_t* kDefaults[] = {L"normal", L"runing", L"none"};

template <std::size_t N>
void AddOptions(CUIEdit& edit, const wchar_t* const (&options)[N])
{
    int value = 0;
    for (const wchar_t* option : options)
        edit.AddOption(option, value++, -1, -1);
}

// Ignores case and surrounding blanks, so " Normal " still counts as the default and is stored as
// empty.
bool SameText(const std::wstring& a, const std::wstring& b)
{
    return LowerCaseAZ(TrimText(a)) == LowerCaseAZ(TrimText(b));
}

// A plain decimal number: the shared reader takes "1s" as 1, which a play
// time must not.
bool ReadSeconds(const std::wstring& text, float* seconds)
{
    // Digits are required on both sides of a point: "1.5" and "-2" match, ".5", "1." and "1s" do
    // not. The sign is let through, and ReadValues deals with negative values.
    static const std::wregex plain(L"^-?\\d+(\\.\\d+)?$");
    const std::wstring trimmed = TrimText(text);
    return std::regex_match(trimmed, plain) && ParseDouble(trimmed, seconds);
}

// Only the default collapses to empty; other text is returned as given, neither trimmed nor
// lower-cased.
std::wstring Stored(const std::wstring& text, const wchar_t* defaultText)
{
    return SameText(text, defaultText) ? std::wstring() : text;
}

std::wstring Shown(const std::wstring& text, const wchar_t* defaultText)
{
    return text.empty() ? std::wstring(defaultText) : text;
}

}

// The pointer is kept, so the animation must live until the dialog has closed: OnOK compares
// against it again.
CNDialogAnimationAdd::CNDialogAnimationAdd(const CAnimationData* animation, std::wstring suffix)
    : animation_(animation), suffix_(std::move(suffix))
{
}

CNDialogAnimationAdd::~CNDialogAnimationAdd() = default;

// Null for an id outside the table, and for a known id until OnInitDialog has created its edit.
// The methods here dereference the result unchecked, so they must run after that.
CUIEdit* CNDialogAnimationAdd::GetEdit(os::UINT id) const
{
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (kFields[i].id == id)
            return edits_[i].get();
    return nullptr;
}

bool CNDialogAnimationAdd::OnInitDialog()
{
    SetTitle(animation_ ? L"编辑动画" : L"新建动画");
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const Field& field = kFields[i];
        const int top = kTop + int(i) * kRowStep;
        const os::RECT rect{kLeft, top, field.shortField ? kShortRight : kRight, top + kRowHeight};
        dialoglook::MakeEdit(edits_[i], this, field.caption, rect, field.id, field.type);
        edits_[i]->SetLabel(field.caption, kLabelGap, CUIEdit::kLabelLeft);
    }
    // The row numbers are indexes into kFields: 1 puts the unit beside the play time at 45 + 40 =
    // 85, 3 beside the delay at 45 + 120 = 165. Both fields are short and end at 240, which leaves
    // room for the text from 250.
    for (auto [slot, id, row] : {std::tuple{&durationUnit_, kDurationUnitId, 1}, {&delayUnit_, kDelayUnitId, 3}}) {
        *slot = std::make_unique<CUIText>();
        const int top = kTop + row * kRowStep;
        (*slot)->Create(this, os::RECT{kUnitLeft, top, kRight, top + kRowHeight}, id);
        (*slot)->SetText(kUnit, kUnitSize, false);
    }
    AddOptions(*GetEdit(kTimingId), kTimings);
    AddOptions(*GetEdit(kCountId), kCounts);
    AddOptions(*GetEdit(kDirectionId), kDirections);
    AddOptions(*GetEdit(kPlayStateId), kPlayStates);
    AddOptions(*GetEdit(kFillModeId), kFillModes);
    // These go in before LoadValues, which gives a new animation nothing but a name and would
    // otherwise overwrite them with the stored values.
    GetEdit(kDirectionId)->SetText(kDefaults[0], false);
    GetEdit(kPlayStateId)->SetText(kDefaults[1], false);
    GetEdit(kFillModeId)->SetText(kDefaults[2], false);
    LoadValues();
    return result;
}

void CNDialogAnimationAdd::LoadValues()
{
    if (!animation_) {
        GetEdit(kNameId)->SetText(L"AN_" + suffix_, false);
        return;
    }
    const CAnimationData& a = *animation_;
    GetEdit(kNameId)->SetText(a.name, false);
    GetEdit(kDurationId)->SetText(FormatFloatKeepDecimal(a.duration), false);
    GetEdit(kTimingId)->SetText(a.timing, false);
    GetEdit(kDelayId)->SetText(FormatFloatKeepDecimal(a.delay), false);
    // Any negative count is shown as the word for endless play, which ReadValues turns back into
    // -1.
    GetEdit(kCountId)->SetText(a.iterationCount < 0 ? kInfinite : std::to_wstring(a.iterationCount), false);
    GetEdit(kDirectionId)->SetText(Shown(a.direction, kDefaults[0]), false);
    GetEdit(kPlayStateId)->SetText(Shown(a.playState, kDefaults[1]), false);
    GetEdit(kFillModeId)->SetText(Shown(a.fillMode, kDefaults[2]), false);
}

bool CNDialogAnimationAdd::Refuse(const wchar_t* text, CUIEdit& field)
{
    AppServices().ShowAlert(text, os::kPromptOk);
    field.SetFocus();
    return false;
}

// Checks run from top to bottom and stop at the first bad field, so one alert appears and the
// focus lands there. On false the record is only partly filled and must be dropped.
bool CNDialogAnimationAdd::ReadValues(CAnimationData& values)
{
    static const std::wregex name(L"^[a-zA-Z]\\w+$");
    CUIEdit& nameEdit = *GetEdit(kNameId);
    values.name = nameEdit.GetText();
    if (!std::regex_match(values.name, name))
        return Refuse(kBadName, nameEdit);
    CUIEdit& durationEdit = *GetEdit(kDurationId);
    // Zero and negative times match the number pattern, so they are turned away here.
    if (!ReadSeconds(durationEdit.GetText(), &values.duration) || !(values.duration > 0.0f))
        return Refuse(kBadDuration, durationEdit);
    values.timing = GetEdit(kTimingId)->GetText();
    CUIEdit& delayEdit = *GetEdit(kDelayId);
    // An empty delay reads as 0. A negative one is accepted but raised to 0 below, so "-2" is
    // stored as 0.
    const std::wstring delay = TrimText(delayEdit.GetText());
    if (!ReadSeconds(delay.empty() ? L"0" : delay, &values.delay))
        return Refuse(kBadDelay, delayEdit);
    values.delay = std::max(values.delay, 0.0f);
    CUIEdit& countEdit = *GetEdit(kCountId);
    if (SameText(countEdit.GetText(), kInfinite)) {
        values.iterationCount = -1;
    } else {
        int ok = 0;
        values.iterationCount = ParseIntChecked(TrimText(countEdit.GetText()), &ok);
        if (!ok || values.iterationCount < 1)
            return Refuse(kBadCount, countEdit);
    }
    values.direction = Stored(GetEdit(kDirectionId)->GetText(), kDefaults[0]);
    values.playState = Stored(GetEdit(kPlayStateId)->GetText(), kDefaults[1]);
    values.fillMode = Stored(GetEdit(kFillModeId)->GetText(), kDefaults[2]);
    return true;
}

// A new animation counts as changed, so that OK hands it out even with its starting values.
bool CNDialogAnimationAdd::IsChanged(const CAnimationData& v) const
{
    if (!animation_)
        return true;
    const CAnimationData& a = *animation_;
    return v.name != a.name || v.duration != a.duration || v.timing != a.timing || v.delay != a.delay ||
           v.iterationCount != a.iterationCount || v.direction != a.direction || v.playState != a.playState ||
           v.fillMode != a.fillMode;
}

void CNDialogAnimationAdd::OnOK()
{
    CAnimationData values;
    if (!ReadValues(values))
        return;
    if (!IsChanged(values)) {
        EndDialog(os::IDCANCEL);
        return;
    }
    result_ = std::move(values);
    CUIDialogShadow::OnOK();
}
