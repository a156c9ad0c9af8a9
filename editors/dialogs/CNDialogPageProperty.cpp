/*
 * Shows the current page's name, title and two switches, and applies the edits together when OK is
 * pressed. OnInitDialog keeps pointers to the view and its page data and sets the file extension
 * aside, since the user edits only the base name. OnOK validates, looks for a real difference,
 * asks for confirmation and then takes one of two paths: ChangePageProperties when the file name
 * stays, or Rename when it differs. Without a view the dialog still opens, with empty fields, and
 * OK then acts as cancel.
 */
#include "editors/dialogs/CNDialogPageProperty.h"

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CPageData.h"
#include "model/PageRenamedNotice.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUITheme.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"

namespace {

const wchar_t kTitle[] = L"页面属性";
const wchar_t kNameLabel[] = L"文件名称：";
const wchar_t kTitleLabel[] = L"文件标题：";
const wchar_t kScriptText[] = L"输出脚本";
const wchar_t kPositionText[] = L"定位元素";
const wchar_t kBadNameText[] = L"名称只能是字母加数字下划线，且开头不能为数字";
const wchar_t kNoTitleText[] = L"请填写标题";
const wchar_t kQuestion[] = L"确定要修改页面属性？";
constexpr os::RECT kNameRect{10, 45, 355, 75};
constexpr os::RECT kTitleRect{10, 85, 355, 115};
constexpr int kSwitchTop = 125;
constexpr int kSwitchWidth = 110;
constexpr int kSwitchHeight = 30;
constexpr int kSwitchGap = 10;
constexpr int kLabelGap = 10;
constexpr int kIconSize = 20;
constexpr int kSwitchIconRow = 60;
constexpr int kIconGap = 5;

// Plain ranges instead of a locale-dependent test, so accented and Chinese letters are refused on
// any system.
bool IsNameChar(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_';
}

// Both edits get the same control id, so they are told apart by the member that owns them, not by
// id.
void MakeEdit(std::unique_ptr<CUIEdit>& slot, os::CWnd* parent, const wchar_t* label, const os::RECT& rect)
{
    const CUITheme theme;
    slot = std::make_unique<CUIEdit>();
    slot->SetLabel(label, kLabelGap, CUIEdit::kLabelLeft);
    slot->SetPadding(5, 5, 0, 0);
    slot->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    slot->SetBorderAroundLabel(false);
    slot->Create(parent, rect, CNDialogPageProperty::kEditId, CUIEdit::kText);
}

// The extension of a file name from its last ".", dot included.
std::wstring ExtensionOf(const std::wstring& fileName)
{
    // "index.html" gives ".html"; a name without a dot gives an empty extension, and nothing is
    // then appended on OK.
    const std::size_t dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : fileName.substr(dot);
}

}

CNDialogPageProperty::CNDialogPageProperty() = default;

CNDialogPageProperty::~CNDialogPageProperty() = default;

std::wstring CNDialogPageProperty::GetBaseName(const std::wstring& fileName)
{
    const std::size_t dot = fileName.find(L'.');
    return dot == std::wstring::npos ? std::wstring() : fileName.substr(0, dot);
}

bool CNDialogPageProperty::IsValidName(const std::wstring& name)
{
    // The length test comes first and also makes name[0] valid to read. "a1" passes, while "a" and
    // "1a" fail.
    if (name.size() < 2 || (name[0] >= L'0' && name[0] <= L'9'))
        return false;
    for (wchar_t ch : name)
        if (!IsNameChar(ch))
            return false;
    return true;
}

bool CNDialogPageProperty::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    view_ = CanvasServices().GetCurrentView();
    // Points into the view's own data and is null exactly when the view is; the uses below test it
    // before reading.
    page_ = view_ ? &view_->GetPageData() : nullptr;
    const std::wstring fileName = page_ ? GetFileNameOfPath(page_->filePath) : std::wstring();
    extension_ = ExtensionOf(fileName);
    MakeEdit(name_, this, kNameLabel, kNameRect);
    name_->SetText(GetBaseName(fileName), true);
    MakeEdit(title_, this, kTitleLabel, kTitleRect);
    title_->SetText(page_ ? page_->title : std::wstring(), true);
    MakeSwitch(script_, kScriptText, 10, page_ && page_->outputScript != 0);
    // The script switch can be changed only for template pages. For others it still shows the
    // stored value, and OnOK reads that same value back.
    script_->EnableWindow(page_ && page_->pageType == PageType::Template);
    // Places the second switch at 10 + 110 + 10 = 130, just right of the first.
    MakeSwitch(position_, kPositionText, 10 + kSwitchWidth + kSwitchGap, page_ && page_->positionElements != 0);
    name_->SetFocus();
    return result;
}

// Both switches share one row and one id; only the left edge differs. With left 10 the button
// covers x 10 to 120 and y 125 to 155.
void CNDialogPageProperty::MakeSwitch(std::unique_ptr<CUIImageTextButton>& slot, const wchar_t* text, int left,
                                      bool checked)
{
    slot = std::make_unique<CUIImageTextButton>();
    slot->SetText(text);
    slot->SetToggle(true);
    slot->SetIconLayout(kIconGap, true);
    slot->SetIconIndexes(3, 5, 4);
    slot->SetCheckedIconIndexes(2, 2, 1);
    slot->Create(this, {left, kSwitchTop, left + kSwitchWidth, kSwitchTop + kSwitchHeight}, kSwitchId);
    slot->SetIcon(CUITheme().GetIconSheet(), kIconSize, kIconSize, kSwitchIconRow);
    slot->SetChecked(checked);
}

void CNDialogPageProperty::Refuse(const std::wstring& text, CUIEdit* focus)
{
    CanvasServices().ShowAlert(text, os::kPromptOk);
    if (focus)
        focus->SetFocus();
}

void CNDialogPageProperty::OnOK()
{
    if (!view_ || !page_) {
        CUIDialogShadow::OnCancel();
        return;
    }
    const std::wstring name = name_->GetText();
    if (!IsValidName(name)) {
        Refuse(kBadNameText, name_.get());
        return;
    }
    const std::wstring title = title_->GetText();
    if (title.empty()) {
        Refuse(kNoTitleText, title_.get());
        return;
    }
    const std::wstring oldFileName = GetFileNameOfPath(page_->filePath);
    // The extension set aside at opening is put back, so the user cannot change the file type
    // here.
    const std::wstring newFileName = name + extension_;
    const bool script = script_->IsChecked();
    const bool position = position_->IsChecked();
    // Letter case is ignored, so "Index.html" and "index.html" count as the same file and do not
    // lead to a rename.
    const bool sameName = IsSameTextNoCase(newFileName, oldFileName);
    // The page stores the switches as numbers, so they are turned into booleans before the
    // comparison. When nothing differs the dialog closes without a question or a save.
    if (sameName && IsSameTextNoCase(title, page_->title) && script == (page_->outputScript != 0) &&
        position == (page_->positionElements != 0)) {
        CUIDialogShadow::OnOK();
        return;
    }
    if (CanvasServices().ShowAlert(kQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    const PageProperties properties{title, script, position};
    if (sameName) {
        // A change of letter case only is not applied to the name.
        view_->SetModified(true);
        // The view was marked modified first; the plain page name goes back on the tab only after
        // a successful save.
        if (ChangePageProperties(*view_, properties).outcome == PageChangeOutcome::Saved)
            view_->SetTitle(page_->name);
        CUIDialogShadow::OnOK();
        return;
    }
    // When the rename is refused the dialog stays open, so another name can be tried.
    if (Rename(newFileName, properties))
        CUIDialogShadow::OnOK();
}

bool CNDialogPageProperty::Rename(const std::wstring& newFileName, const PageProperties& properties)
{
    // A copy, because RenamePage updates page_->filePath and the notice below needs both the old
    // and the new path.
    const std::wstring oldPath = page_->filePath;
    const PageChangeResult result =
        RenamePage(*view_, CanvasServices().GetCurrentProject(), newFileName, properties);
    if (result.outcome == PageChangeOutcome::NameTaken || result.outcome == PageChangeOutcome::NotMoved) {
        Refuse(result.message, nullptr);
        return false;
    }
    // Outcomes that get this far can still carry a message. It is shown, but the rename stands and
    // the dialog closes.
    if (!result.message.empty())
        CanvasServices().ShowAlert(result.message, os::kPromptOk);
    // The tab names the page without its extension, as when it was opened;
    // the loader has told the user when it could not write, and the mark
    // then stays.
    view_->SetTitle(result.outcome == PageChangeOutcome::Saved ? page_->name : page_->name + L"*");
    CanvasServices().Notify<kNotifyPageRenamed>(PageRenamedNotice{oldPath, page_->filePath, newFileName});
    return true;
}
