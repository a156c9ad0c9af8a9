/*
 * Keeps a tree of a project's folders and page files in step with the disk and runs the commands
 * of its menu. Loading walks the BIN folder recursively, and later additions, renames and
 * deletions change single items instead of reloading. Each item owns a ProItem with its paths, and
 * a map from lower-cased full path to item finds pages quickly, so both must change together.
 * Commands that touch files do the disk work first and then adjust the tree by the result.
 * Dialogs, opening pages, building and the web server go through the host, which may be null.
 */
#include "editors/panes/CUIFileProperty.h"

#include "editors/dialogs/CNDialogAddDirName.h"
#include "editors/panes/FilePaneHost.h"
#include "generate/PageFileActions.h"
#include "model/CPageData.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileChooser.h"
#include "platform/os/ShellLauncher.h"
#include "platform/os/UserPrompt.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowApi.h"
#include "store/CProjectModel.h"
#include "store/SiteFileActions.h"
#include "uikit/base/CUITheme.h"

#include <algorithm>

namespace {

const wchar_t kCaption[] = L"文件列表";
const wchar_t kLayoutName[] = L"FileProperty";
const wchar_t kRegenerateQuestion[] = L"生成数据需要等待很长时间，确定要重新生成？";
const wchar_t kDeleteQuestion[] = L"确定要删除文件？文件一但删除将无法恢复!";
const wchar_t kRemoveQuestion[] = L"确定要移除文件？";
const wchar_t kIISRestartQuestion[] = L"IISExpress 已经启动，是否重新启动\"？";
const wchar_t kIISFailedText[] = L"IISExpress 启动失败！";

constexpr int kIconSize = 20;
constexpr int kIconRow = 20;
constexpr int kTreeTop = 35;
constexpr int kTreeRightGap = 2;
// Measured from the full client height and including kTreeTop: a client 400 high gives a tree 363
// high, from 35 to 398, which leaves 2 pixels below it.
constexpr int kTreeBottomGap = 37;

int PageIcon(int kind)
{
    switch (kind) {
    case PageType::Template: return CUIFileProperty::kIconTemplate;
    case PageType::Master: return CUIFileProperty::kIconMaster;
    default: return CUIFileProperty::kIconPage;
    }
}

// Starts at the parent, so the item's own selection doesn't count. DeleteSelected relies on that
// to keep only the topmost selected items.
bool IsAncestorSelected(const TreeItem* item)
{
    for (const TreeItem* up = item->parent; up; up = up->parent)
        if (up->selected)
            return true;
    return false;
}

}

CUIFileProperty::CUIFileProperty()
{
    SetText(kCaption, 0, L"", textFont_.colour, int(textFont_.size));
    LoadLayout(kLayoutName);
}

CUIFileProperty::~CUIFileProperty() = default;

// The entry belongs to the tree item, so the pointer is good only as long as the item exists. A
// null item gives null, which lets OpenItem pass on an empty selection unchecked.
ProItem* CUIFileProperty::ItemOf(const TreeItem* item)
{
    return item ? static_cast<ProItem*>(item->data) : nullptr;
}

os::PromptAnswer CUIFileProperty::Tell(const std::wstring& text, os::PromptType type) const
{
    return os::ShowAlert(text, type);
}

// ---- Content ----

void CUIFileProperty::CreateContent()
{
    // A second call keeps the existing tree window and its items.
    if (tree_.m_hWnd)
        return;
    tree_.SetPadding(2, 3, 2, 3);
    tree_.Create(this, {0, 0, 0, 0}, kTreeId);
    tree_.SetIconStrip(CUITheme().GetIconSheet(), kIconSize, kIconSize, kIconRow);
    if (IsClosed())
        tree_.ShowWindow(os::SW_HIDE);
    if (state_ == kFloating)
        LayoutContent();
}

void CUIFileProperty::SetExpanded(bool expand)
{
    // A floating pane keeps its state; overwriting it with expanded or collapsed would lose the
    // fact that it floats.
    if (state_ == kFloating)
        return;
    state_ = expand ? kExpanded : kCollapsed;
    if (tree_.m_hWnd)
        tree_.ShowWindow(expand ? os::SW_SHOW : os::SW_HIDE);
}

void CUIFileProperty::LayoutContent()
{
    if (!tree_.m_hWnd)
        return;
    const os::RECT client = GetClientRect();
    // Clamped at zero, since a client area smaller than the gaps would otherwise give a negative
    // size.
    const int width = std::max(0, client.Width() - kTreeRightGap);
    const int height = std::max(0, client.Height() - kTreeBottomGap);
    tree_.MoveWindow({0, kTreeTop, width, kTreeTop + height}, true);
}

bool CUIFileProperty::MoveTo(int x, int y, int cx, int cy)
{
    const bool sameSize = CUIDockPane::MoveTo(x, y, cx, cy);
    if (sameSize && tree_.m_hWnd)
        tree_.Redraw();
    return sameSize;
}

// ---- The project's files ----

std::wstring CUIFileProperty::RelativePathOf(const std::wstring& path) const
{
    return project_ ? project_->MakeBinRelativePath(path) : std::wstring();
}

void CUIFileProperty::LoadProject(CProjectModel* project)
{
    if (!project)
        return;
    // Clear also resets project_, so it has to run before the new project is stored. The project
    // in turn must be set before Fill, because RelativePathOf returns an empty string without one.
    Clear();
    project_ = project;
    ProItem rootEntry;
    // The root's relativePath stays empty, and OpenItem depends on this to open the HTML folder
    // itself for the root.
    rootEntry.path = project->folder + L"\\BIN";
    rootEntry.isFolder = 1;
    root_ = MakeItem(std::move(rootEntry), kTagRoot);
    root_->text = project->name;
    root_->icon = kIconRoot;
    root_->selectedIcon = kIconRoot + kSelectedOffset;
    root_->expanded = 1;
    tree_.AddItem(root_, false);
    Fill(ItemOf(root_)->path, root_);
    Refresh();
}

void CUIFileProperty::Clear()
{
    // The map and root_ hold plain pointers into the tree, so they are dropped before the items
    // are deleted.
    project_ = nullptr;
    root_ = nullptr;
    pagePaths_.clear();
    if (tree_.m_hWnd) {
        tree_.DeleteAllItems();
        Refresh();
    }
}

TreeItem* CUIFileProperty::MakeItem(ProItem entry, int tag)
{
    auto* item = new TreeItem;
    item->text = entry.name;
    item->sortKey = tag;
    // Only folders get their icons here; the root's are set in LoadProject and a page's in
    // MakePageItem. The text above is copied first because the entry is moved away below.
    if (tag == kTagFolder) {
        item->icon = kIconFolder;
        item->selectedIcon = kIconFolder + kSelectedOffset;
        item->expanded = 0;
    }
    item->SetOwnedData(std::make_unique<ProItem>(std::move(entry)));
    return item;
}

TreeItem* CUIFileProperty::MakePageItem(ProItem entry)
{
    const int kind = PageKindOfName(entry.name);
    // The key and the mark are worked out before the entry is moved into the item, after which its
    // strings can no longer be relied on.
    const std::wstring key = LowerCaseAZ(entry.path);
    // The source mark needs all of these: an ordinary page by its name, a project whose kind is
    // not 0, and the lower-cased relative path listed in detailPages.
    const bool marked = kind == PageType::Normal && project_ && project_->kind != 0
                        && project_->detailPages.count(LowerCaseAZ(entry.relativePath)) != 0;
    TreeItem* item = MakeItem(std::move(entry), kTagPage);
    item->icon = PageIcon(kind);
    item->selectedIcon = item->icon + kSelectedOffset;
    if (marked)
        item->extraIcons = std::make_unique<std::vector<int>>(1, int(kIconSourceMark));
    pagePaths_[key] = item;
    return item;
}

void CUIFileProperty::Fill(const std::wstring& folder, TreeItem* parent)
{
    std::vector<FolderEntryInfo> entries;
    EnumFolderEntries(folder, entries, false);
    for (const FolderEntryInfo& found : entries) {
        // Symbolic links are never followed: a link to an outer folder would
        // make the tree endless, and one to elsewhere is not the project's.
        if (found.isLink)
            continue;
        ProItem entry{found.name, folder + L"\\" + found.name, {}, found.isFolder ? 1 : 0};
        entry.relativePath = RelativePathOf(entry.path);
        // Folders are added and then filled recursively, even when they hold no pages. Files whose
        // names are not page file names get no item.
        if (found.isFolder) {
            // Copied because the entry is moved into the item on the next line, while the
            // recursion still needs the path.
            const std::wstring path = entry.path;
            TreeItem* item = MakeItem(std::move(entry), kTagFolder);
            tree_.AddChildItem(parent, item, false);
            Fill(path, item);
        } else if (IsPageFileName(found.name)) {
            tree_.AddChildItem(parent, MakePageItem(std::move(entry)), false);
        }
    }
    // The folder lists in the order a page added later takes its place in
    // (folders first, then by name), not in the order the disk gives.
    tree_.SortItems(parent);
}

// Gives null while no project is loaded and nothing is selected, because root_ is null then;
// callers have to check for it.
TreeItem* CUIFileProperty::TargetFolder() const
{
    TreeItem* selected = tree_.GetFirstSelectedItem();
    if (!selected)
        return root_;
    if (selected->sortKey == kTagPage)
        return selected->parent ? selected->parent : root_;
    return selected;
}

void CUIFileProperty::AddPageItem(const CPageData& page, bool select)
{
    TreeItem* parent = TargetFolder();
    if (!parent)
        return;
    parent->expanded = 1;
    ProItem entry;
    entry.name = GetFileNameOfPath(page.filePath);
    // Only the file name comes from the page; the folder part comes from the target item. A page
    // file a.qel added under a folder item for BIN\news gets a path ending in BIN\news\a.qel,
    // whatever folder page.filePath names.
    entry.path = ItemOf(parent)->path + L"\\" + entry.name;
    entry.relativePath = RelativePathOf(entry.path);
    TreeItem* item = MakePageItem(std::move(entry));
    // Replaces the icon MakePageItem chose from the file name with the one for the page's own
    // type. The selected variant lies kSelectedOffset further on: a template has 4 and 10.
    item->icon = PageIcon(page.pageType);
    item->selectedIcon = item->icon + kSelectedOffset;
    if (select)
        tree_.ClearSelection();
    tree_.AddChildItem(parent, item, false);
    if (select)
        tree_.SelectItem(item, false);
    tree_.SortItems(parent);
    Refresh();
}

void CUIFileProperty::RenamePage(const std::wstring& oldPath, const std::wstring& newPath,
                                 const std::wstring& newName)
{
    // The lookup ignores the case of A to Z, and a path with no item is ignored.
    const auto found = pagePaths_.find(LowerCaseAZ(oldPath));
    if (found == pagePaths_.end())
        return;
    TreeItem* item = found->second;
    // The item stays the same object and only its key moves. The old key goes first, so a rename
    // that changes nothing but letter case, where both keys are equal, still ends with one entry
    // for the item.
    pagePaths_.erase(found);
    ProItem* entry = ItemOf(item);
    entry->name = newName;
    entry->path = newPath;
    entry->relativePath = RelativePathOf(newPath);
    tree_.SetItemText(item, newName);
    pagePaths_[LowerCaseAZ(newPath)] = item;
    Refresh();
}

void CUIFileProperty::MarkSourcePage(const std::wstring& path, bool mark)
{
    if (!project_)
        return;
    const std::wstring lowered = LowerCaseAZ(path);
    const std::wstring relative = RelativePathOf(lowered);
    TreeItem* item = nullptr;
    if (const auto found = pagePaths_.find(lowered); found != pagePaths_.end())
        item = found->second;
    // The project's set is updated even when the tree has no item for the path; the icon is
    // touched only if one was found.
    if (mark) {
        project_->detailPages.insert(relative);
        if (item)
            item->extraIcons = std::make_unique<std::vector<int>>(1, int(kIconSourceMark));
    } else {
        project_->detailPages.erase(relative);
        if (item)
            item->extraIcons.reset();
    }
    tree_.Redraw();
}

void CUIFileProperty::Refresh()
{
    if (!tree_.m_hWnd)
        return;
    tree_.RefreshLayout(true);
    tree_.Redraw();
}

// ---- The menu ----

CUIFileProperty::Selection CUIFileProperty::ClassifySelection() const
{
    // A single item is classed by its sort key. For several, the only question is whether the root
    // is among them, since that rules out deleting and removing.
    const std::vector<TreeItem*>& selected = tree_.GetSelectedItems();
    if (selected.empty())
        return Selection::None;
    if (selected.size() > 1) {
        const bool withRoot = std::any_of(selected.begin(), selected.end(),
                                          [](const TreeItem* item) { return item->sortKey == kTagRoot; });
        return withRoot ? Selection::SeveralWithRoot : Selection::Several;
    }
    switch (selected.front()->sortKey) {
    case kTagRoot: return Selection::Root;
    case kTagFolder: return Selection::Folder;
    default: return Selection::Page;
    }
}

bool CUIFileProperty::IsMenuCommandEnabled(int command) const
{
    const Selection sel = ClassifySelection();
    const bool one = sel == Selection::Root || sel == Selection::Page || sel == Selection::Folder;
    switch (command) {
    case kAdd:
    case kNewFile:
    case kImport:
    case kNewFolder: return sel == Selection::Root || sel == Selection::Folder;
    case kRegenerate: return sel == Selection::Root;
    case kStartIISExpress: return sel == Selection::Root && host_ && host_->IsIISExpressUsable();
    case kOpen: return one;
    // The root never goes: deleting it would delete the whole BIN and HTML.
    case kDelete: return sel == Selection::Page || sel == Selection::Folder || sel == Selection::Several;
    // Lists the refused cases, which leaves Page, Folder and Several, the same three that kDelete
    // names directly.
    case kRemove: return sel != Selection::None && sel != Selection::Root && sel != Selection::SeveralWithRoot;
    // The page property dialog is not there yet.
    case kProperties: return false;
    default: return false;
    }
}

void CUIFileProperty::OnMenuCommand(int command)
{
    switch (command) {
    case kNewFile: NewPage(); break;
    case kImport: ImportPage(); break;
    case kNewFolder: NewFolder(); break;
    case kRegenerate: Regenerate(); break;
    case kStartIISExpress: StartIISExpress(); break;
    case kOpen: OpenItem(tree_.GetFirstSelectedItem()); break;
    case kDelete: DeleteSelected(false); break;
    case kRemove: DeleteSelected(true); break;
    default: break;
    }
}

void CUIFileProperty::OnContextMenu(os::HWND, os::POINT screen)
{
    if (host_ && tree_.GetFirstSelectedItem())
        host_->ShowFileMenu(this, screen);
}

os::LRESULT CUIFileProperty::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // Menu messages are answered first; the rest go to the tree notice below or to the base pane.
    if (IsMenuMessage(message))
        return AnswerMenuMessage(message, wParam, lParam);
    switch (message) {
    case TreeMsg::DoubleClicked:
        OnDoubleClick();
        return 0;
    default:
        return CUIDockPane::OnUserMessage(message, wParam, lParam);
    }
}

void CUIFileProperty::OnDoubleClick()
{
    // A double click with several items selected does nothing. A single page opens, while the root
    // or a folder switches between expanded and collapsed if it has children.
    if (tree_.GetSelectedCount() != 1)
        return;
    TreeItem* item = tree_.GetFirstSelectedItem();
    if (item->sortKey == kTagPage) {
        OpenItem(item);
        return;
    }
    if (item->children.empty())
        return;
    item->expanded = item->expanded ? 0 : 1;
    Refresh();
}

// ---- Commands ----

void CUIFileProperty::NewPage()
{
    TreeItem* folder = TargetFolder();
    if (!folder || !host_ || ItemOf(folder)->path.empty())
        return;
    std::unique_ptr<CPageData> page = host_->RunAddPageDialog(ItemOf(folder)->path);
    if (!page)
        return;
    // The item is added while the page is still owned here; the next line hands it to the host and
    // leaves the pointer null.
    AddPageItem(*page, false);
    host_->OpenPage(std::move(page));
}

void CUIFileProperty::Regenerate()
{
    if (Tell(kRegenerateQuestion, os::kPromptOkCancel) == os::PromptAnswer::Ok && host_)
        host_->RunBuildAll();
}

void CUIFileProperty::ImportPage()
{
    TreeItem* target = tree_.GetFirstSelectedItem();
    if (!target)
        return;
    os::FileChoice choice;
    choice.kind = os::FileChoice::Kind::OpenFile;
    choice.filters = {{L"所有文件(*.qel;*.tqel;*.mqel)", L"*.qel;*.tqel;*.mqel"},
                      {L"普通文件(*.qel)", L"*.qel"},
                      {L"模板文件(*.tqel)", L"*.tqel"},
                      {L"母版文件(*.mqel)", L"*.mqel"}};
    choice.owner = m_hWnd;
    const std::optional<std::wstring> chosen = os::ChooseFile(choice);
    if (!chosen)
        return;
    // The menu offers importing only for the root or a folder, so the target's path is a folder to
    // import into.
    const SiteFileResult imported = ImportPageFile(*chosen, ItemOf(target)->path);
    if (imported.outcome != SiteFileOutcome::Done) {
        Tell(imported.message, os::kPromptOk);
        if (imported.outcome == SiteFileOutcome::SameFolder)
            SetFocus();
        return;
    }
    // A temporary record with just what AddPageItem reads: the path for the file name and the type
    // for the icon.
    CPageData page;
    page.name = imported.name;
    page.filePath = imported.path;
    page.pageType = imported.pageKind;
    AddPageItem(page, false);
    target->expanded = 1;
    Refresh();
}

void CUIFileProperty::NewFolder()
{
    TreeItem* selected = tree_.GetFirstSelectedItem();
    if (!selected || !project_)
        return;
    CNDialogAddDirName dialog(ItemOf(selected), project_->folder);
    if (dialog.RunModal(true) != os::IDOK || !dialog.GetCreatedFolder())
        return;
    ProItem entry = *dialog.GetCreatedFolder();
    // The relative path is filled in here because OpenItem later needs it to find the folder's
    // output.
    entry.relativePath = RelativePathOf(entry.path);
    TreeItem* item = MakeItem(std::move(entry), kTagFolder);
    selected->expanded = 1;
    tree_.AddChildItem(selected, item, false);
    // The selection moves to the new folder, so the next page or folder created goes inside it.
    tree_.ClearSelection();
    tree_.SelectItem(item, false);
    tree_.SortItems(selected);
    Refresh();
}

void CUIFileProperty::OpenItem(const TreeItem* item)
{
    const ProItem* entry = ItemOf(item);
    if (!entry || !project_)
        return;
    // A page is handed to the host with only its name and path set. A folder leads to its
    // generated output instead.
    if (!entry->isFolder) {
        if (!host_)
            return;
        auto page = std::make_unique<CPageData>();
        page->name = entry->name;
        page->filePath = entry->path;
        host_->OpenPage(std::move(page));
        return;
    }
    // The output tree is addressed by the same relative path as the source: an entry with
    // relativePath news opens HTML\news, and the root opens HTML. Nothing happens if that folder
    // does not exist.
    std::wstring output = project_->folder + L"\\HTML";
    if (!entry->relativePath.empty())
        output += L"\\" + entry->relativePath;
    if (PathExists(output))
        os::ShellOpen(os::FromUtf8(os::ResolveWinPath(output).string()));
}

void CUIFileProperty::DeleteSelected(bool remove)
{
    if (Tell(remove ? kRemoveQuestion : kDeleteQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
        return;
    // An item inside a folder that is taken too goes with that folder.
    std::vector<TreeItem*> taken;
    // With a folder and a page inside it both selected, only the folder is taken. Otherwise the
    // page would be collected twice and DropItem would meet an item already deleted. The list is
    // separate from the tree's selection, which the deletions below may change.
    for (TreeItem* item : tree_.GetSelectedItems())
        if (!IsAncestorSelected(item))
            taken.push_back(item);
    std::vector<PageFileEntry> entries;
    for (const TreeItem* item : taken)
        CollectEntries(item, entries);
    const PageFileResult result =
        TakePageFiles(project_, entries, remove ? PageFileMode::Remove : PageFileMode::Delete);
    // The tree is left as it was and nothing is reported in this case.
    if (result.outcome == PageFileOutcome::ProjectNotSaved)
        return;
    for (TreeItem* item : taken)
        DropItem(item, result.kept);
    Refresh();
    TellTaken(result);
}

void CUIFileProperty::CollectEntries(const TreeItem* item, std::vector<PageFileEntry>& entries) const
{
    // Contents come before their folder: news holding a.qel yields a.qel, then news. Working
    // through the list in order therefore reaches a folder only after everything in it.
    for (const TreeItem* child : item->children)
        CollectEntries(child, entries);
    const ProItem& entry = *ItemOf(item);
    entries.push_back({entry.path, entry.relativePath, entry.isFolder != 0});
}

void CUIFileProperty::DropItem(TreeItem* item, const std::set<std::wstring>& kept)
{
    // Runs over a copy of the child list, because deleting a child changes the original during the
    // loop.
    for (TreeItem* child : std::vector<TreeItem*>(item->children))
        DropItem(child, kept);
    const ProItem& entry = *ItemOf(item);
    if (kept.count(entry.path))
        return;
    // The map entry goes while the ProItem still exists; DeleteItem ends the item that owns the
    // path being read here.
    if (!entry.isFolder)
        pagePaths_.erase(LowerCaseAZ(entry.path));
    tree_.DeleteItem(item, false);
}

void CUIFileProperty::TellTaken(const PageFileResult& result)
{
    // The host is told before the message box appears, so it has already reacted to the lost files
    // while the user reads about them.
    if (host_) {
        for (const std::wstring& path : result.takenPages)
            host_->PageFileRemoved(path);
        for (const std::wstring& relativePath : result.droppedTemplates)
            host_->TemplateDeleted(relativePath);
    }
    if (!result.message.empty())
        Tell(result.message, os::kPromptOk);
}

void CUIFileProperty::StartIISExpress()
{
    if (!host_)
        return;
    // A running server is stopped only after the user agrees, and then started again below;
    // declining leaves it running. If none is running, the start follows without a question.
    if (host_->IsIISExpressRunning()) {
        if (Tell(kIISRestartQuestion, os::kPromptOkCancel) != os::PromptAnswer::Ok)
            return;
        SetFocus();
        host_->StopIISExpress();
    }
    if (!host_->StartIISExpress()) {
        Tell(kIISFailedText, os::kPromptOk);
        SetFocus();
    }
}
