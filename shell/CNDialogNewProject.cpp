/*
 * Gathers the settings of a new project and creates it. OnInitDialog builds the controls; a click
 * or SelectKind reaches OnTypeSelected, which keeps the chosen row in chosen_, and OnOK reads that
 * row and the edits back. OnOK runs its checks and questions first, then makes the folders, fills
 * a CProjectModel and lends it to the loading box. The connection dialog is one callback shared by
 * the whole process behind a mutex, and it has to be registered before kind 1 or 2 can get through
 * OnOK.
 */
#include "shell/CNDialogNewProject.h"

#include <mutex>

#include "model/NotifyIds.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/FileChooser.h"
#include "shell/CNDialogLoading.h"
#include "shell/CNDialogVirtualPath.h"
#include "shell/CTAVROSoftApp.h"
#include "shell/DialogEdit.h"
#include "shell/KindList.h"
#include "store/CProjectModel.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CMultirowList.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/MListItem.h"

namespace {

const wchar_t kTitle[] = L"新建项目";
const wchar_t kDefaultBase[] = L"QELApplication";
const wchar_t kFolderPrompt[] = L"请选择需要保存的目录：";
const wchar_t kNoKindText[] = L"请选择有效的项目";
const wchar_t kBadNameText[] = L"请填写项目名称(数字+字母+\"_\"组成)";
const wchar_t kNoTitleText[] = L"请填写标题";
const wchar_t kCreateFolderQuestion[] = L"路径不存在，确定要创建路径？";
const wchar_t kCreateFolderFailed[] = L"创建文件路径失败!\r\n";
const wchar_t kUnsavedQuestion[] = L"当前文档尚未保存，确定要关闭？";
// The star also matches an empty string, so CheckName tests for an empty name separately.
const char kNamePattern[] = "^\\w*$";

constexpr os::RECT kListLabelRect{15, 45, 165, 65};
constexpr os::RECT kDescriptionLabelRect{445, 45, 545, 65};
constexpr os::RECT kKindListRect{15, 70, 15 + 420, 70 + 230};
constexpr os::RECT kDescriptionRect{445, 70, 630, 300};
constexpr os::RECT kNameRect{15, 315, 625, 345};
constexpr os::RECT kTitleRect{15, 360, 625, 390};
constexpr os::RECT kPathRect{15, 405, 495, 435};
constexpr os::RECT kBrowseRect{515, 405, 625, 435};
constexpr os::RECT kDirectoryRect{15, 450, 215, 480};
constexpr int kBandTop = 30;
constexpr os::COLORREF kBandColour = os::RGB(246, 246, 246);
constexpr int kDescriptionPadding = 5;
constexpr int kBandHeight = 280;
constexpr int kIconRow = 350;
// Spelled as the generated pages link them ("/images/default.png"): a server
// on a case-sensitive disk finds only that spelling.
constexpr const wchar_t* kSubFolders[] = {L"\\BIN", L"\\Cache", L"\\HTML", L"\\HTML\\images", L"\\HTML\\scripts",
                                          L"\\HTML\\styles"};

// Built on first use, so a registration made while other globals are still being constructed finds
// a live mutex.
std::mutex& ConnectionDialogLock()
{
    static std::mutex lock;
    return lock;
}

// Hands out the shared object itself: hold ConnectionDialogLock() for as long as the reference is
// used.
CNDialogNewProject::ConnectionDialog& ConnectionDialogSlot()
{
    static CNDialogNewProject::ConnectionDialog dialog;
    return dialog;
}

}

// Replaces whatever was registered before. Passing an empty function unregisters the dialog, and
// OnOK then stops for kinds 1 and 2.
void CNDialogNewProject::SetConnectionDialog(ConnectionDialog dialog)
{
    std::lock_guard<std::mutex> guard(ConnectionDialogLock());
    ConnectionDialogSlot() = std::move(dialog);
}

// The numbers closing each record are kind, icon and selectedIcon, so 2, 2, 5 is kind 2 with icons
// 2 and 5. SelectKind and OnTypeSelected find a row by its kind, so the kinds must stay distinct;
// OnOK also tests for 1 and 2 literally.
CNDialogNewProject::CNDialogNewProject()
    : kinds_{{L"HTML页面（UI）设计", L"且生成HTML页面程序，可提供快速UI设计。", 0, 0, 3},
             {L"Asp.Net + SQLSERVER程序设计",
              L"生成Asp.Net，数据库为SQLSERVER(2005+)的应用程序。可以在设置中使用iis express来访问，或者利用本地IIS来访问。",
              1, 1, 4},
             {L"PHP + MYSQL程序设计", L"生成PHP(7.0)，数据库为MYSQL(5.0+)的应用程序。需要安装PHP环境（Apache等等）。", 2,
              2, 5}}
{
}

// Defined here because the header only forward-declares the control classes, and unique_ptr needs
// the complete types to delete them.
CNDialogNewProject::~CNDialogNewProject() = default;

// Only a proposal: nothing is created or reserved. With a sub-folder QELApplication already there,
// the result is QELApplication1.
std::wstring CNDialogNewProject::MakeDefaultProjectName(const std::wstring& folder)
{
    return MakeUniqueName(ListFolder(folder, true), kDefaultBase, L"", 0);
}

// The dialog keeps ownership. The result is null for an id that is no edit, and also before
// CreateEdits has run.
CUIEdit* CNDialogNewProject::GetEdit(os::UINT id) const
{
    switch (id) {
    case kNameId: return name_.get();
    case kTitleId: return title_.get();
    case kPathId: return path_.get();
    case kDirectoryId: return directory_.get();
    default: return nullptr;
    }
}

bool CNDialogNewProject::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    CreateKindList();
    // The labels stand on the band behind the list.
    listLabel_ = std::make_unique<CUIText>();
    listLabel_->SetBackColor(kBandColour);
    listLabel_->Create(this, kListLabelRect, kLabelId);
    listLabel_->SetTextDefault(L"项目列表(L)：", false);
    descriptionLabel_ = std::make_unique<CUIText>();
    descriptionLabel_->SetBackColor(kBandColour);
    descriptionLabel_->Create(this, kDescriptionLabelRect, kLabelId);
    descriptionLabel_->SetTextDefault(L"描述(D)：", false);
    description_ = std::make_unique<CUIText>();
    description_->SetWrap(true);
    description_->SetPadding(kDescriptionPadding, kDescriptionPadding, kDescriptionPadding, kDescriptionPadding);
    description_->Create(this, kDescriptionRect, kDescriptionId);
    CreateEdits();
    name_->SetFocus();
    // Comes last because OnTypeSelected writes into description_, which must exist by now. It also
    // sets chosen_, so OK works without a click in the list.
    SelectKind(kinds_.front().kind);
    return result;
}

void CNDialogNewProject::CreateKindList()
{
    kindList_ = MakeKindList(this, kKindListRect, kKindListId, kIconRow,
                             [this](MListItem* item, int) { OnTypeSelected(item); });
    AddKindRows(*kindList_, kinds_);
}

void CNDialogNewProject::CreateEdits()
{
    MakeDialogEdit(name_, this, L"名称：", kNameRect, kNameId);
    MakeDialogEdit(title_, this, L"标题：", kTitleRect, kTitleId);
    MakeDialogEdit(path_, this, L"路径：", kPathRect, kPathId);
    browse_ = std::make_unique<CUIImageTextButton>();
    browse_->SetText(L"浏览(B)...");
    browse_->Create(this, kBrowseRect, kBrowseId);
    MakeDialogEdit(directory_, this, L"目录：", kDirectoryRect, kDirectoryId);
}

// A kind without a row leaves the selection as it was. OnTypeSelected is called directly, so
// chosen_ and the description follow whether or not SelectItem reports the change itself.
void CNDialogNewProject::SelectKind(int kind)
{
    for (MListItem* item : kindList_->Items()) {
        if (item->hostValue == kind) {
            kindList_->SelectItem(item, true);
            OnTypeSelected(item);
        }
    }
}

// Keeps a borrowed pointer to the list's row. A null item clears the choice, which makes OnOK stop
// with kNoKindText, while the previous description stays on show.
void CNDialogNewProject::OnTypeSelected(MListItem* item)
{
    chosen_ = item;
    if (!item)
        return;
    for (const KindRecord& kind : kinds_)
        if (kind.kind == item->hostValue)
            description_->SetText(kind.description, 12, true);
}

void CNDialogNewProject::Draw(gfx::Graphics* g)
{
    CUIDialogShadow::Draw(g);
    const gfx::SolidBrush band(gfx::Color::FromColorRef(kBandColour));
    // Painted over the base's drawing. The band runs from y 30 to 310, behind the labels and the
    // list (45 to 300), and ends above the name edit at 315.
    g->FillRectangle(band, 0, float(kBandTop), float(Width()), float(kBandHeight));
}

os::LRESULT CNDialogNewProject::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The sender is not checked, because browse_ is the one button this class creates; adding
    // another means telling them apart here.
    if (message == ToolkitMsg::ButtonClicked)
        return OnBrowse();
    return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
}

// Returns 1 for a cancelled choice as well: the click has been handled either way, and cancelling
// leaves the edits untouched.
int CNDialogNewProject::OnBrowse()
{
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::Folder;
    choice.title = kFolderPrompt;
    choice.owner = m_hWnd;
    const std::optional<std::wstring> folder = os::ChooseFile(choice);
    if (!folder)
        return 1;
    path_->SetText(*folder, true);
    const std::wstring name = MakeDefaultProjectName(*folder);
    // Only empty edits are filled, so typed text survives. A name proposed for the first folder
    // therefore also stays when the user browses to a second one.
    if (name_->GetText().empty())
        name_->SetText(name, true);
    if (title_->GetText().empty())
        title_->SetText(name, true);
    return 1;
}

// The text goes unchanged into the folder name and the .snx file name, so separators, dots and
// blanks must not pass: "my_app1" is accepted, "my app" and "a\b" are not. The name is written to
// the caller's string even when the check fails.
bool CNDialogNewProject::CheckName(std::wstring& name)
{
    name = name_->GetText();
    if (!name.empty() && RegexMatchWhole(name, kNamePattern))
        return true;
    TheApp().ShowAlert(kBadNameText, os::kPromptOk);
    name_->SetFocus();
    return false;
}

// True means "carry on", not "the folder exists": a declined question also returns true.
bool CNDialogNewProject::EnsureFolder(const std::wstring& path, bool ask)
{
    if (PathExists(path))
        return true;
    // Declining leaves the folder missing: the project folder below it then
    // cannot be made, and that is what the user is told.
    if (ask && TheApp().ShowAlert(kCreateFolderQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return true;
    // The leading :: reaches the free helper, which this member of the same name would otherwise
    // hide.
    if (::EnsureFolder(path))
        return true;
    TheApp().ShowAlert(kCreateFolderFailed + path, os::kPromptOk);
    path_->SetFocus();
    return false;
}

// Relies on kSubFolders naming a parent before its children, as \HTML before \HTML\images. The
// first failure ends the run, and folders made up to then stay on disk.
bool CNDialogNewProject::MakeProjectFolders(const std::wstring& projectFolder)
{
    if (!EnsureFolder(projectFolder, false))
        return false;
    for (const wchar_t* sub : kSubFolders)
        if (!EnsureFolder(projectFolder + sub, false))
            return false;
    return true;
}

// A check that fails returns without calling the base, so the dialog stays open with its entries.
// The order matters: questions come before folders, and folders before the open documents are
// closed.
void CNDialogNewProject::OnOK()
{
    if (!chosen_) {
        TheApp().ShowAlert(kNoKindText, os::kPromptOk);
        return;
    }
    const int kind = chosen_->hostValue;
    std::wstring name;
    if (!CheckName(name))
        return;
    std::wstring title = title_->GetText();
    if (!CheckNotEmpty(&title, kNoTitleText)) {
        title_->SetFocus();
        return;
    }
    CDBConnectInfo connection;
    // Stays true for kind 0, which has no connection step; only the answer kWithoutConnection
    // turns it false.
    bool connected = true;
    if (kind == 1 || kind == 2) {
        ConnectionDialog dialog;
        {
            std::lock_guard<std::mutex> guard(ConnectionDialogLock());
            // Copied under the lock and called after its release: the mutex is not held while the
            // user types, and the callback may itself call SetConnectionDialog without deadlock.
            dialog = ConnectionDialogSlot();
        }
        // A missing dialog counts as answer 0, which is neither 1 nor 100, so it ends OnOK just
        // like a cancel.
        const int answer = dialog ? dialog(kind, connection) : 0;
        if (answer != kConnected && answer != kWithoutConnection)
            return;
        connected = answer == kConnected;
    }
    // Asked before anything is made, so that Cancel changes nothing.
    if (TheApp().HasUnsavedViews() && TheApp().ShowAlert(kUnsavedQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    const std::wstring folder = path_->GetText();
    if (!EnsureFolder(folder, true))
        return;
    const std::wstring projectFolder = folder + L"\\" + name;
    if (!MakeProjectFolders(projectFolder))
        return;

    auto project = std::make_unique<CProjectModel>();
    project->charset = L"utf-8";
    project->defaultFont.size = 12;
    project->name = name;
    project->title = title;
    // For folder "D:\Sites" and name "shop" this is "D:\Sites\shop", and the project file becomes
    // "D:\Sites\shop\shop.snx".
    project->folder = projectFolder;
    project->projectFileName = name + L".snx";
    project->projectFilePath = projectFolder + L"\\" + project->projectFileName;
    project->kind = kind;
    project->referencedFiles.push_back(L"/scripts/jquery.min.js");
    project->connection = connection;
    // Uses the same rule as CNDialogVirtualPath, whose test for an unchanged value compares
    // normalised text.
    project->virtualPath = CNDialogVirtualPath::NormalizeVirtualPath(directory_->GetText());

    // Sent only now, once the user has agreed and the folders are there; an earlier return leaves
    // the open documents alone.
    TheApp().Notify<kNotifyCloseAllDocuments>();
    CNDialogLoading loading;
    // Lends the raw pointer. The unique_ptr still owns the model and frees it if creation fails
    // before it became current.
    loading.SetCreateProject(project.get(), connected);
    // A creation that failed after the project became current leaves it
    // with the application.
    if (loading.RunModal(true) != os::IDOK) {
        // Without the release, the model would be deleted while the application still points at
        // it.
        if (TheApp().GetCurrentProject() == project.get())
            project.release();
        return;
    }
    // The application owns the project now.
    project.release();
    CUIDialogShadow::OnOK();
}
