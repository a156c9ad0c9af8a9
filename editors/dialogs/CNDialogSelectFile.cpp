/*
 * Lets the user pick project files of one kind from a folder tree and a thumbnail list.
 * SetFilterKind derives the root folder, default subfolder and extensions, and OnInitDialog builds
 * the controls from them, so the kind has to be set before the dialog opens. Each tree item owns
 * its full path as a string. A click on a folder refills the list from that path and makes it the
 * target for added files. The list, tree and button report back through OnUserMessage.
 */
#include "editors/dialogs/CNDialogSelectFile.h"

#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/Bitmap.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileChooser.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "store/SiteFileActions.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIImageList.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/controls/CUIThumbLoader.h"

#include <algorithm>

namespace {

const wchar_t kTitle[] = L"选择文件";
const wchar_t kFolderLabel[] = L"所选的文件夹：";
const wchar_t kFilesLabel[] = L"文件夹下所有的文件：";
const wchar_t kAddText[] = L"添加文件(A)";
constexpr os::RECT kFolderLabelRect{10, 30, 210, 65};
constexpr os::RECT kFilesLabelRect{210, 30, 750, 65};
constexpr os::RECT kAddRect{760, 35, 840, 60};
constexpr os::RECT kTreeRect{0, 65, 200, 450};
constexpr os::RECT kListRect{210, 65, 840, 425};
constexpr os::RECT kStatusRect{10, 455, 840, 480};
constexpr int kLineY = 64;
constexpr int kLineX = 201;
constexpr int kIconSize = 20;
constexpr int kFolderIconRow = 20;
constexpr int kFolderIcon = 2;

std::unique_ptr<gfx::Bitmap> LoadPicture(os::UINT id)
{
    return std::make_unique<gfx::Bitmap>(CUIResourceManager::LoadPngResource(id));
}

}

CNDialogSelectFile::CNDialogSelectFile(int kind, std::wstring projectFolder)
    : kind_(kind), projectFolder_(std::move(projectFolder))
{
    // Needs projectFolder_ to be set already, since the root folder is built from it.
    SetFilterKind(kind);
}

CNDialogSelectFile::~CNDialogSelectFile()
{
    // The list's items and loader go with the list, before the pictures.
    list_.reset();
}

// Sets all the fields that depend on the kind. The extensions are lower case with their dot,
// because IsListed compares them with a lower-cased name.
void CNDialogSelectFile::SetFilterKind(int kind)
{
    kind_ = kind;
    rootFolder_ = projectFolder_ + L"\\HTML";
    rootCaption_ = L"HTML";
    // Cleared so that a second call does not add to the first kind's extensions. A kind without a
    // case below keeps the list empty, and then no file is shown.
    extensions_.clear();
    switch (kind) {
    case kPictures:
        defaultSubFolder_ = L"Images";
        extensions_ = {L".jpg", L".bmp", L".png", L".gif", L".jpeg"};
        filterLabel_ = L"Picture format(*.bmp *.jpg *jpeg)";
        break;
    case kScripts:
        defaultSubFolder_ = L"Scripts";
        extensions_ = {L".js", L".css"};
        filterLabel_ = L"JsCss format(*.js *.css)";
        break;
    case kMasterPages:
        rootFolder_ = projectFolder_ + L"\\BIN";
        rootCaption_ = L"BIN";
        defaultSubFolder_ = L"BIN";
        extensions_ = {L".mqel"};
        filterLabel_ = L"Master format(*.mqel)";
        break;
    default:
        defaultSubFolder_.clear();
        filterLabel_.clear();
        break;
    }
    // With project folder "C:\Site", pictures start in "C:\Site\HTML\Images" and master pages in
    // "C:\Site\BIN", where the root is itself the default folder.
    currentFolder_ = kind == kMasterPages || defaultSubFolder_.empty() ? rootFolder_
                                                                         : rootFolder_ + L"\\" + defaultSubFolder_;
}

bool CNDialogSelectFile::OnInitDialog()
{
    SetTitle(kTitle);
    SetContentSize(kBodyWidth, kBodyHeight);
    const bool result = CUIDialogShadow::OnInitDialog();
    // Loaded before the list is filled, because MakeItem clones one of these pictures for each
    // file that is not shown as a picture.
    cssPicture_ = LoadPicture(kCssPicture);
    jsPicture_ = LoadPicture(kJsPicture);
    anyPicture_ = LoadPicture(kAnyFilePicture);

    folderLabel_ = std::make_unique<CUIText>();
    folderLabel_->Create(this, kFolderLabelRect, kFolderLabelId);
    folderLabel_->SetTextDefault(kFolderLabel, false);
    filesLabel_ = std::make_unique<CUIText>();
    filesLabel_->Create(this, kFilesLabelRect, kFilesLabelId);
    filesLabel_->SetTextDefault(kFilesLabel, false);
    addButton_ = std::make_unique<CUIImageTextButton>();
    addButton_->SetText(kAddText);
    addButton_->Create(this, kAddRect, kAddButtonId);
    if (kind_ == kMasterPages)
        addButton_->ShowWindow(os::SW_HIDE);

    tree_ = std::make_unique<CUITreeCtrl>();
    tree_->SetPadding(2, 3, 2, 3);
    tree_->Create(this, kTreeRect, kTreeId);
    tree_->SetIconStrip(CUITheme().GetIconSheet(), kIconSize, kIconSize, kFolderIconRow);
    auto* root = new TreeItem;
    root->text = rootCaption_;
    root->icon = kFolderIcon;
    // The item owns this string, and ListFiles and OnFolderClicked cast its data back to
    // std::wstring. An item added with other data would break those casts.
    root->SetOwnedData(std::make_unique<std::wstring>(rootFolder_));
    tree_->AddItem(root, false);
    // Selects the default subfolder when it finds it; otherwise the root is selected below, so
    // that ListFiles has a folder to read.
    FillFolderTree(rootFolder_, root, true);
    if (!tree_->GetFirstSelectedItem())
        tree_->SelectItem(root, false);
    tree_->RefreshLayout(true);

    list_ = std::make_unique<CUIImageList>();
    list_->Create(this, kListRect, kListId);
    // Several files can be selected at once only for scripts and styles.
    list_->SetMultiSelect(kind_ == kScripts);
    status_ = std::make_unique<CUIText>();
    status_->Create(this, kStatusRect, kStatusId);
    // Called once both the tree and the list exist, since it reads one and fills the other.
    ListFiles();
    Invalidate(false);
    return result;
}

void CNDialogSelectFile::Draw(gfx::Graphics* g)
{
    CUIDialogShadow::Draw(g);
    const gfx::Pen grey(gfx::Color::FromRgb(184, 184, 184), 1.0f);
    g->DrawLine(grey, 0.0f, float(kLineY), float(Width()), float(kLineY));
    g->DrawLine(grey, float(kLineX), float(kLineY), float(kLineX), float(kStatusRect.top));
}

// Adds the subfolders of one folder and calls itself for each of them, so the whole tree is read
// when the dialog opens.
void CNDialogSelectFile::FillFolderTree(const std::wstring& folder, TreeItem* parent, bool selectDefault)
{
    std::vector<FolderEntryInfo> entries;
    EnumFolderEntries(folder, entries, false);
    for (const FolderEntryInfo& entry : entries) {
        // Only real folders: a link is never entered.
        if (!entry.isFolder || entry.isLink)
            continue;
        auto* item = new TreeItem;
        // Only the shown text is trimmed and lower-cased; the stored path keeps the name as it is
        // on disk.
        item->text = LowerCaseAZ(TrimText(entry.name));
        item->icon = kFolderIcon;
        item->expanded = 0;
        item->SetOwnedData(std::make_unique<std::wstring>(entry.fullPath));
        tree_->AddChildItem(parent, item, false);
        if (selectDefault && IsSameTextNoCase(entry.name, defaultSubFolder_)) {
            tree_->SelectItem(item, false);
            item->expanded = 1;
        }
        // Passes false so that only a direct child of the root can be the default; a deeper folder
        // named "images" is not selected.
        FillFolderTree(entry.fullPath, item, false);
    }
}

bool CNDialogSelectFile::IsListed(const std::wstring& fileName) const
{
    // "Photo.JPG" becomes "photo.jpg" and so matches ".jpg".
    const std::wstring name = LowerCaseAZ(TrimText(fileName));
    return std::any_of(extensions_.begin(), extensions_.end(),
                       [&](const std::wstring& extension) { return EndsWith(name, extension, false); });
}

// Returns a new item that the caller must hand to the list. Pictures go back without an image, for
// the loader to fill in; other files get a ready icon.
CSelectFileItem* CNDialogSelectFile::MakeItem(const std::wstring& path, const std::wstring& name) const
{
    auto* item = new CSelectFileItem;
    item->path = os::FromUtf8(os::ResolveWinPath(path).string());
    item->caption = name;
    if (kind_ == kPictures)
        return item;
    // The general picture is the starting choice and stays for master pages and for script names
    // that match neither test below.
    const gfx::Bitmap* picture = anyPicture_.get();
    if (kind_ == kScripts && EndsWith(name, L".js", true))
        picture = jsPicture_.get();
    else if (kind_ == kScripts && EndsWith(name, L".css", true))
        picture = cssPicture_.get();
    item->image = std::make_unique<gfx::Bitmap>(picture->Clone());
    // The image is already there, so the item is marked as having nothing left to load.
    item->loadPending = 0;
    return item;
}

// Appends the selected folder's matching files and does not clear the list, so a caller that
// changes folder must empty it first.
void CNDialogSelectFile::ListFiles()
{
    const TreeItem* selected = tree_->GetFirstSelectedItem();
    if (!selected)
        return;
    std::vector<FolderEntryInfo> entries;
    EnumFolderEntries(*static_cast<const std::wstring*>(selected->data), entries, false);
    for (const FolderEntryInfo& entry : entries)
        if (!entry.isFolder && !entry.isLink && IsListed(entry.name))
            list_->AddItemNoLoad(MakeItem(entry.fullPath, entry.name));
    // One worker makes the thumbnails of the whole folder.
    list_->RestartLoader();
    list_->Invalidate(false);
}

CSelectFileItem* CNDialogSelectFile::GetSelectedFile() const
{
    // The list does not exist before OnInitDialog, so an early call gives null. With several files
    // selected, only the first is returned.
    if (!list_ || list_->GetSelection().empty())
        return nullptr;
    return list_->GetSelection().front();
}

os::LRESULT CNDialogSelectFile::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case TreeMsg::Clicked:
        OnFolderClicked();
        return 0;
    case ImageListMsg::ItemPressed:
        // The message carries the pressed item as a pointer in wParam.
        OnItemClicked(reinterpret_cast<CSelectFileItem*>(wParam));
        return 0;
    case ToolkitMsg::ButtonClicked:
        OnAddFile();
        return 1;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

void CNDialogSelectFile::OnFolderClicked()
{
    const TreeItem* selected = tree_->GetFirstSelectedItem();
    if (!selected)
        return;
    // Remembered for OnAddFile, which copies new files into this folder.
    currentFolder_ = *static_cast<const std::wstring*>(selected->data);
    list_->ClearItems();
    ListFiles();
    list_->Invalidate(false);
}

// With 2 selected, the clicked one "a.png" among them and a size of 80 by 60, the text is "共选 2
// 个文件，当前文件名：a.png 宽度：80 , 高度：60". With nothing selected it is empty.
std::wstring CNDialogSelectFile::StatusTextFor(int selectedCount, bool clickedSelected, const std::wstring& name,
                                               bool withSize, os::SIZE size)
{
    std::wstring text;
    if (selectedCount > 0) {
        text = L"共选 " + std::to_wstring(selectedCount) + L" 个文件";
        if (clickedSelected)
            text += L"，当前";
    }
    if (clickedSelected) {
        text += L"文件名：" + name;
        if (withSize)
            text += L" 宽度：" + std::to_wstring(size.cx) + L" , 高度：" + std::to_wstring(size.cy);
    }
    return text;
}

void CNDialogSelectFile::OnItemClicked(CSelectFileItem* item)
{
    if (!item)
        return;
    os::SIZE size{};
    {
        // The size is shared with the thumbnail loader, so it is copied under the loader's lock.
        // The inner block releases the lock before the status text is built and drawn.
        std::lock_guard guard(CUIThumbLoader::PictureLock());
        size = item->sourceSize;
    }
    // A click can also deselect an item; the text then gives only the count of those still
    // selected. Sizes are shown for pictures only.
    ShowStatus(StatusTextFor(int(list_->GetSelection().size()), item->selected != 0, item->caption,
                             kind_ == kPictures, size));
}

void CNDialogSelectFile::ShowStatus(const std::wstring& text)
{
    statusText_ = text;
    status_->SetTextDefault(text, true);
}

void CNDialogSelectFile::OnAddFile()
{
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::OpenFile;
    // Makes one filter entry per extension, all with the same label: five for pictures, two for
    // scripts.
    for (const std::wstring& extension : extensions_)
        choice.filters.push_back({filterLabel_, L"*" + extension});
    choice.owner = m_hWnd;
    const std::optional<std::wstring> chosen = os::ChooseFile(choice);
    if (!chosen)
        return;
    // The chosen file is copied into the current folder first, and the list then shows the copy,
    // not the file the user picked.
    const SiteFileResult copied = CopyIntoSiteFolder(*chosen, currentFolder_);
    if (copied.outcome != SiteFileOutcome::Done) {
        os::AskUser({copied.message, L"", os::kPromptOk, os::PromptStyle::Toolkit});
        return;
    }
    // A file with another extension is still copied, but it gets no entry in the list.
    if (IsListed(copied.name)) {
        // Uses AddItem where ListFiles uses AddItemNoLoad, because no RestartLoader call follows
        // for this single file.
        list_->AddItem(MakeItem(copied.path, copied.name));
        list_->Invalidate(false);
    }
}
