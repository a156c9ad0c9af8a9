#include "editors/dialogs/CNDialogAddDirName.h"

#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/UserPrompt.h"
#include "uikit/base/CUITheme.h"
#include "uikit/controls/CUIEdit.h"

namespace {

const wchar_t kTitle[] = L"添加文件夹";
const wchar_t kLabel[] = L"文件夹名称：";
const wchar_t kDefaultBase[] = L"新文件夹";
const wchar_t kNoParentText[] = L"无效文件路径！";
const wchar_t kEmptyNameText[] = L"请填写文件夹名称";
const wchar_t kBadNameText[] = L"请填写有效的文件夹名称，不能包含“\\/:*?\"<>|”";
const wchar_t kExistsText[] = L"文件夹已经存在！";
const wchar_t kCreateFailedText[] = L"无法创建文件夹！";
const wchar_t kForbidden[] = L"\\/:*?\"<>|";
constexpr os::RECT kEditRect{10, 40, 390, 95};
constexpr int kLabelGap = 10;
constexpr int kPadding = 2;

// "." and ".." (and any name of dots only) name the folder itself or its
// parent, never a new folder.
bool IsDotsOnly(const std::wstring& name)
{
    return name.find_first_not_of(L'.') == std::wstring::npos;
}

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
    const std::set<std::wstring> names = ListFolder(parent_->path, true);
    std::wstring candidate = base;
    for (int counter = 1; names.count(LowerCaseAZ(TrimText(candidate))) != 0; ++counter)
        candidate = base + std::to_wstring(counter);
    return LowerCaseAZ(TrimText(candidate));
}

bool CNDialogAddDirName::FolderExists(const std::wstring& name) const
{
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
    const std::wstring name = TrimText(edit_->GetText());
    if (name.empty()) {
        Refuse(kEmptyNameText);
        return;
    }
    if (name.find_first_of(kForbidden) != std::wstring::npos || IsDotsOnly(name)) {
        Refuse(kBadNameText);
        return;
    }
    if (FolderExists(name)) {
        Refuse(kExistsText);
        return;
    }
    ProjectFileEntry folder{name, parent_->path + L"\\" + name, {}, 1};
    if (!EnsureFolder(folder.path)) {
        Refuse(kCreateFailedText);
        return;
    }
    created_ = folder;
    // The mirror under HTML: the part of the new path after the project's
    // BIN folder.
    const std::wstring bin = projectFolder_ + L"\\BIN\\";
    if (StartsWith(folder.path, bin, true)) {
        const std::wstring mirror = projectFolder_ + L"\\HTML\\" + folder.path.substr(bin.size());
        EnsureFolderPath(projectFolder_ + L"\\HTML", folder.path.substr(bin.size()));
        if (!PathExists(mirror)) {
            Refuse(kCreateFailedText + mirror);
            return;
        }
    }
    CUIDialogShadow::OnOK();
}
