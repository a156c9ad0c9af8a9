/*
 * Runs one style tab, chosen by the mode number, on a selected element, one of its events, or the
 * project. ResolveTarget finds what is edited, MakeHandle picks the matching handle, and the tab
 * loads and commits through it. Choosing an event or pressing the new-event button swaps the
 * handle under the same tab, and shownEvent_ remembers which event the tab holds. OnOK compares
 * that with the event box, so a style is never saved under a name whose style was not loaded.
 */
#include "editors/style/CNDialogStyle.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "editors/style/CNTabStyleBackGround.h"
#include "editors/style/CNTabStyleBorder.h"
#include "editors/style/CNTabStyleBorderRadius.h"
#include "editors/style/CNTabStyleFont.h"
#include "editors/style/CNTabStyleMargin.h"
#include "editors/style/CNTabStylePadding.h"
#include "editors/style/CNTabStylePosition.h"
#include "editors/style/CNTabStyleRotate.h"
#include "editors/style/CNTabStyleScale.h"
#include "editors/style/CNTabStyleScript.h"
#include "editors/style/CNTabStyleShadow.h"
#include "editors/style/CNTabStyleSkew.h"
#include "editors/style/CNTabStyleTranslate.h"
#include "editors/style/CStyleEventHandle.h"
#include "editors/style/CStyleModelHandle.h"
#include "editors/style/CStyleProjectHandle.h"
#include "model/CAppServices.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

#include <array>

namespace {

const wchar_t kOnLoad[] = L"onload";
const wchar_t kOnHover[] = L"onhover";
const wchar_t kEventLabel[] = L"事件：";
const wchar_t kNewEventText[] = L"新建事件";
const wchar_t kEventNotShownBefore[] = L"事件“";
const wchar_t kEventNotShownAfter[] = L"”的样式尚未打开：请从列表中选择事件，或点击“新建事件”";
const wchar_t kStatusPrefix[] = L"当前事件名称为：";
constexpr int kEventLabelGap = 5;
constexpr int kButtonTextSize = 12;
constexpr int kStatusTextSize = 12;
constexpr int kMargin = 20;
constexpr int kRowTop = 40;
constexpr int kRowBottom = 65;
constexpr int kTabTop = 75;
constexpr int kTabBottom = 330;
constexpr int kBoxRightGap = 110;
constexpr int kButtonWidth = 80;
constexpr int kStatusGap = 10;
constexpr os::COLORREF kBarBack = os::RGB(246, 246, 246);
// The event box says an option was chosen.
constexpr os::WPARAM kOptionChosen = 2;

template <class Tab>
std::unique_ptr<CNTabStyleBase> MakeTab()
{
    return std::make_unique<Tab>();
}

struct Mode {
    const wchar_t* caption;
    std::unique_ptr<CNTabStyleBase> (*makeTab)();
};

// The position in this table is the mode number: 0 makes the padding tab, 3 the font tab. Moving a
// row changes what callers of that number get.
constexpr std::array<Mode, CNDialogStyle::kModeCount> kModes{{
    {L"内边框", &MakeTab<CNTabStylePadding>},
    {L"外边框", &MakeTab<CNTabStyleMargin>},
    {L"背景样式", &MakeTab<CNTabStyleBackGround>},
    {L"字体样式", &MakeTab<CNTabStyleFont>},
    {L"边框", &MakeTab<CNTabStyleBorder>},
    {L"脚本", &MakeTab<CNTabStyleScript>},
    {L"定位", &MakeTab<CNTabStylePosition>},
    {L"阴影", &MakeTab<CNTabStyleShadow>},
    {L"弧度", &MakeTab<CNTabStyleBorderRadius>},
    {L"缩放", &MakeTab<CNTabStyleScale>},
    {L"旋转", &MakeTab<CNTabStyleRotate>},
    {L"平移", &MakeTab<CNTabStyleTranslate>},
    {L"倾斜", &MakeTab<CNTabStyleSkew>},
}};

const Mode* ModeOf(int mode)
{
    // Modes 0 to kModeCount - 1 give a row; others give null, which the callers turn into an empty
    // caption or no tab.
    return mode >= 0 && mode < CNDialogStyle::kModeCount ? &kModes[std::size_t(mode)] : nullptr;
}

}

CNDialogStyle::CNDialogStyle(int mode) : mode_(mode)
{
    SetCaptionByMode();
}

CNDialogStyle::~CNDialogStyle()
{
    // The tab keeps a plain pointer to the handle, so its window and then the tab itself go before
    // the handle is freed.
    if (tab_ && tab_->m_hWnd)
        tab_->DestroyWindow();
    tab_.reset();
    handle_.reset();
}

std::wstring CNDialogStyle::CaptionOfMode(int mode)
{
    const Mode* entry = ModeOf(mode);
    return entry ? entry->caption : L"";
}

void CNDialogStyle::SetCaptionByMode()
{
    SetTitle(CaptionOfMode(mode_));
}

bool CNDialogStyle::OnInitDialog()
{
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // Width() is read only after the content size is set and the base has built the dialog.
    tabRect_ = {kMargin, kTabTop, Width() - kMargin, kTabBottom};
    CreateEventRow();
    CreateStatusLabel();
    // Needs both the event box and the status label, so it follows the two calls that create them.
    UpdateEventLabel();
    view_ = CanvasServices().GetCurrentView();
    // Uses view_ and the event box from above, and settles element_, by which CreateStyleTab then
    // chooses the handle.
    ResolveTarget();
    CreateStyleTab();
    return result;
}

void CNDialogStyle::CreateEventRow()
{
    const CUITheme theme;
    eventBox_ = std::make_unique<CUIEdit>();
    eventBox_->SetLabel(kEventLabel, kEventLabelGap, CUIEdit::kLabelLeft);
    eventBox_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    eventBox_->SetBorderAroundLabel(false);
    eventBox_->Create(this, {kMargin, kRowTop, Width() - kBoxRightGap, kRowBottom}, kEventBoxId, CUIEdit::kCombo);
    // The box starts on "onload", the event whose handle CreateStyleTab opens, so box and tab
    // agree from the beginning.
    eventBox_->SetText(kOnLoad, false);
    eventBox_->AddOption(kOnLoad, 0, -1, -1);
    eventBox_->AddOption(kOnHover, 1, -1, -1);

    newEvent_ = std::make_unique<CUIImageTextButton>();
    newEvent_->SetText(kNewEventText, 0, L"", CUControls::kTextColour, kButtonTextSize);
    newEvent_->Create(this, {Width() - kMargin - kButtonWidth, kRowTop, Width() - kMargin, kRowBottom}, kNewEventId);
}

void CNDialogStyle::CreateStatusLabel()
{
    status_ = std::make_unique<CUIText>();
    status_->SetBackColor(kBarBack);
    status_->SetVerticalCenter();
    // The label sits in the button bar and ends 10 pixels left of the OK button.
    status_->Create(this, {kMargin, Height() - kButtonBarHeight, OkRect().left - kStatusGap, Height()}, kStatusId);
}

void CNDialogStyle::ResolveTarget()
{
    // A project style has no events to choose from, so the event controls are switched off and the
    // selection is not looked at.
    if (targetKind_ == kTargetProject) {
        eventBox_->Enable(false, true);
        newEvent_->Enable(false, true);
        return;
    }
    if (view_) {
        page_ = &view_->GetPageData();
        const CElementList& selected = view_->GetSelection().GetList();
        // With several elements selected, only the first one is edited.
        element_ = selected.empty() ? nullptr : selected.front();
    }
    // Without an element there is no event to switch to either, so the controls are disabled here
    // too.
    if (!element_) {
        eventBox_->Enable(false, true);
        newEvent_->Enable(false, true);
        return;
    }
    // Values 0 and 1 already belong to "onload" and "onhover". With the events "onhover" and
    // "onclick", the first is skipped because the box lists it already, and "onclick" gets 2.
    int value = 2;
    for (const auto& [name, state] : element_->triggers.events) {
        if (!IsSameTextNoCase(name, kOnHover))
            eventBox_->AddOption(name, value++, -1, -1);
    }
}

std::unique_ptr<CStyleHandle> CNDialogStyle::MakeHandle(const std::wstring& eventName) const
{
    std::unique_ptr<CStyleHandle> handle;
    // An element comes before the target kind: "onload" edits the element's own style, another
    // name edits that event's state. With no element, the project handle or the plain base handle
    // is used.
    if (element_ && IsSameTextNoCase(eventName, kOnLoad)) {
        handle = std::make_unique<CStyleModelHandle>();
    } else if (element_) {
        auto state = std::make_unique<CStyleEventHandle>();
        // The name is trimmed before the lookup, so " onclick " finds the state stored as
        // "onclick".
        const std::wstring name = TrimText(eventName);
        state->SetEventState(name, element_->triggers.Find(name));
        handle = std::move(state);
    } else if (targetKind_ == kTargetProject) {
        handle = std::make_unique<CStyleProjectHandle>();
    } else {
        handle = std::make_unique<CStyleHandle>();
    }
    if (view_)
        handle->BindPage(element_, view_);
    return handle;
}

void CNDialogStyle::CreateStyleTab()
{
    // An unknown mode leaves the dialog without a tab or handle, which is why later methods test
    // tab_.
    const Mode* entry = ModeOf(mode_);
    if (!entry)
        return;
    tab_ = entry->makeTab();
    handle_.reset();
    handle_ = MakeHandle(kOnLoad);
    shownEvent_ = kOnLoad;
    // Handle and mode are set before the window is created, the element only after it.
    tab_->SetHandle(handle_.get());
    tab_->SetMode(mode_);
    tab_->Create(this, tabRect_, kTabId);
    tab_->SetElement(element_);
}

void CNDialogStyle::GetEventName(std::wstring& out) const
{
    // This is the text as typed, not trimmed; callers that compare or store it trim it themselves.
    out = eventBox_ ? eventBox_->GetText() : std::wstring();
}

void CNDialogStyle::UpdateEventLabel()
{
    std::wstring name;
    GetEventName(name);
    if (status_)
        status_->SetText(kStatusPrefix + name, kStatusTextSize, true);
}

void CNDialogStyle::SwitchEvent()
{
    // Without an element there are no event styles, so the handle made at the start stays in use.
    if (!tab_ || !element_)
        return;
    std::wstring name;
    GetEventName(name);
    // The tab lets go of the old handle before it is freed.
    std::unique_ptr<CStyleHandle> next = MakeHandle(name);
    tab_->SetHandle(next.get());
    handle_ = std::move(next);
    // Kept trimmed, because OnOK compares it with the trimmed text of the box.
    shownEvent_ = TrimText(name);
    // Swapping the handle does not fill the tab's fields; this loads the newly chosen event's
    // style into them.
    tab_->CTabLoad();
}

void CNDialogStyle::OnEventEditNotify(os::WPARAM code)
{
    // Other codes are ignored, so typing a name alone neither changes the label nor switches the
    // style.
    if (code != kOptionChosen)
        return;
    UpdateEventLabel();
    SwitchEvent();
}

void CNDialogStyle::OnButtonClicked()
{
    // The button opens whatever name the box holds. After typing "onclick", this is the step that
    // makes it the shown event.
    UpdateEventLabel();
    SwitchEvent();
}

void CNDialogStyle::OnOK()
{
    // The tab can refuse its input with a text, which is shown while the dialog stays open. A
    // dialog without a tab has nothing to refuse.
    if (const std::wstring refusal = tab_ ? tab_->CTabRefusal() : std::wstring(); !refusal.empty()) {
        AppServices().ShowAlert(refusal, os::kPromptOk);
        return;
    }
    std::wstring name;
    GetEventName(name);
    // If the tab shows "onload" and the box says "onclick", saving stops and the focus returns to
    // the box. "ONLOAD " passes, since case and outer spaces do not count.
    if (element_ && !IsSameTextNoCase(TrimText(name), shownEvent_)) {
        AppServices().ShowAlert(kEventNotShownBefore + TrimText(name) + kEventNotShownAfter, os::kPromptOk);
        eventBox_->SetFocus();
        return;
    }
    // With no tab, or when the tab answers true, the dialog closes with no question and no commit.
    if (!tab_ || tab_->CTabIsModified()) {
        CUIDialogShadow::OnOK();
        return;
    }
    // The typed name is an argument of the question, never its format.
    const std::wstring question = L"确定要保存事件源 \"" + name + L"\" 中的 " + CaptionOfMode(mode_) + L" ?";
    if (AppServices().ShowAlert(question, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    tab_->CTabCommit();
    // The project file's writer has told the user; the edits stay to retry.
    if (handle_ && handle_->SaveFailed())
        return;
    // Reached only after a commit that did not fail, and only for the element's own style; the
    // styles of other events are not passed on.
    if (element_ && IsSameTextNoCase(name, kOnLoad))
        InheritTemplateRootStyle(*element_);
    CUIDialogShadow::OnOK();
}

os::LRESULT CNDialogStyle::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::EditChanged:
        // lParam carries the address of the sending control. Edit messages from another control do
        // nothing here, but are still answered with 1 and do not reach the base.
        if (eventBox_ && lParam == os::LPARAM(eventBox_.get()))
            OnEventEditNotify(wParam);
        return 1;
    case ToolkitMsg::ButtonClicked:
        if (newEvent_ && lParam == os::LPARAM(newEvent_.get()))
            OnButtonClicked();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}
