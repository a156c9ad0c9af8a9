/*
 * Asks for a folder name, proposes one that is not taken yet, and has the folder created on OK.
 * OnInitDialog gets the proposal from MakeDefaultName, and OnOK leaves the judgement of the typed
 * name to AddSiteFolder. A failure shows its message and keeps the dialog open; success stores the
 * new entry before closing, so that the caller can fetch it.
 */
#include "editors/dialogs/CNDialogAddDirName.h"

#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "store/SiteFileActions.h"
#include "uikit/base/CUITheme.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"添加文件夹";
const wchar_t kLabel[] = L"文件夹名称：";
const wchar_t kDefaultBase[] = L"新文件夹";
const wchar_t kNoParentText[] = L"无效文件路径！";
constexpr os::RECT kEditRect{10, 40, 390, 95};
constexpr int kLabelGap = 10;
constexpr int kPadding = 2;

}

CNDialogAddDirName::CNDialogAddDirName(const ProjectFileEntry* parent, std::wstring projectFolder)
    : parent_(parent), projectFolder_(std::move(projectFolder))
{
}

CNDialogAddDirName::~CNDialogAddDirName() = default;

std::wstring CNDialogAddDirName::MakeDefaultName(const std::wstring& base) const
{
    if (!parent_)
        return {};
    // The folder is listed once and each candidate is looked up in that set. With the base and
    // base + "1" taken, the loop ends at base + "2".
    const std::set<std::wstring> names = ListFolder(parent_->path, true);
    std::wstring candidate = base;
    for (int counter = 1; names.count(LowerCaseAZ(TrimText(candidate))) != 0; ++counter)
        candidate = base + std::to_wstring(counter);
    return LowerCaseAZ(TrimText(candidate));
}

bool CNDialogAddDirName::FolderExists(const std::wstring& name) const
{
    // Lists the folder afresh on each call, so it sees folders added since the dialog opened.
    return parent_ && ListFolder(parent_->path, true).count(LowerCaseAZ(TrimText(name))) != 0;
}

bool CNDialogAddDirName::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    const CUITheme theme;
    edit_ = std::make_unique<CUIEdit>();
    edit_->SetLabel(kLabel, kLabelGap, CUIEdit::kLabelAbove);
    edit_->SetPadding(kPadding, kPadding, kPadding, kPadding);
    edit_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    edit_->SetBorderAroundLabel(false);
    edit_->Create(this, kEditRect, kNameId, CUIEdit::kText);
    // Without a parent the proposal is empty; the dialog still opens, and OnOK refuses.
    edit_->SetText(MakeDefaultName(kDefaultBase), true);
    edit_->SetFocus();
    return result;
}

void CNDialogAddDirName::Refuse(const std::wstring& text)
{
    os::AskUser({text, L"", os::kPromptOk, os::PromptStyle::Toolkit});
    if (edit_)
        edit_->SetFocus();
}

void CNDialogAddDirName::OnOK()
{
    if (!parent_) {
        Refuse(kNoParentText);
        return;
    }
    const SiteFileResult made = AddSiteFolder(parent_->path, projectFolder_, edit_->GetText());
    if (made.outcome != SiteFileOutcome::Done) {
        Refuse(made.message);
        return;
    }
    // Set only on success, so a refused try leaves no entry behind. The relative path stays empty
    // for the caller to fill.
    created_ = ProjectFileEntry{made.name, made.path, {}, 1};
    CUIDialogShadow::OnOK();
}
