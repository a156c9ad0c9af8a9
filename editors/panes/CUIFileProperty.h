#pragma once
// The docked site pane "文件列表": the page files of the open project as a
// tree that mirrors its BIN folder (the project as root, folders, then the
// page files), with the file-tree menu to create, import, open, delete and
// remove pages and folders, open a folder's generated output, regenerate
// the site and start IIS Express. Pages that carry a source binding show an
// extra mark. Symbolic links are left out, never followed.
#include "editors/panes/ProItem.h"
#include "platform/os/UserPrompt.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/docking/CUIDockPane.h"
#include "uikit/docking/CUIMenuOwner.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CProjectModel;
class FilePaneHost;
struct CPageData;
struct PageFileEntry;
struct PageFileResult;

class CUIFileProperty : public CUIDockPane, public CUIMenuOwner {
public:
    static constexpr os::UINT kPaneId = 15610;
    static constexpr os::UINT kTreeId = 180122;
    // The file-tree menu's commands.
    enum Command : int {
        kAdd = 1,
        kRegenerate = 2,
        kStartIISExpress = 4,
        kOpen = 5,
        kDelete = 7,
        kRemove = 8,
        kProperties = 9,
        kNewFile = 11,
        kImport = 12,
        kNewFolder = 13,
    };
    // The items' sort keys: folders before page files.
    enum Tag : int { kTagRoot = 1, kTagFolder = 2, kTagPage = 3 };
    // Icons of the theme's icon sheet (row 20): normal / selected.
    enum Icon : int {
        kIconRoot = 0,
        kIconPage = 1,
        kIconFolder = 2,
        kIconMaster = 3,
        kIconTemplate = 4,
        kIconSourceMark = 5,
        kSelectedOffset = 6,
    };

    CUIFileProperty();
    ~CUIFileProperty() override;

    void SetHost(FilePaneHost* host) { host_ = host; }
    // Shows the project's files (null: nothing).
    void LoadProject(CProjectModel* project);
    // Forgets the project and every item.
    void Clear();
    // Adds the page's file under the selected folder (the root when nothing
    // is selected, a page file's folder when a page file is).
    void AddPageItem(const CPageData& page, bool select);
    // A page file got a new name: its item follows it.
    void RenamePage(const std::wstring& oldPath, const std::wstring& newPath, const std::wstring& newName);

    // The new-page dialog for the selected folder; the page is added and
    // opened (the menu's "新建文件" and the hub's new-file notice).
    void NewPage();
    // The page of that file path gained (mark) or lost its source binding.
    void MarkSourcePage(const std::wstring& path, bool mark);
    // Asks, then regenerates the whole site.
    void Regenerate();

    CUITreeCtrl& Tree() { return tree_; }
    TreeItem* Root() const { return root_; }
    CProjectModel* Project() const { return project_; }
    // Every page item by its lower-cased full path.
    const std::map<std::wstring, TreeItem*>& PagePaths() const { return pagePaths_; }
    static ProItem* ItemOf(const TreeItem* item);

    void CreateContent() override;
    void SetExpanded(bool expand) override;
    void LayoutContent() override;
    bool StretchFirst() override { return state_ == kExpanded; }
    bool MoveTo(int x, int y, int cx, int cy) override;

protected:
    void OnContextMenu(os::HWND window, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;
    bool IsMenuCommandEnabled(int command) const override;
    void OnMenuCommand(int command) override;

private:
    enum class Selection { None, Root, Page, Folder, Several, SeveralWithRoot };
    Selection ClassifySelection() const;

    void Fill(const std::wstring& folder, TreeItem* parent);
    TreeItem* MakeItem(ProItem entry, int tag);
    TreeItem* MakePageItem(ProItem entry);
    std::wstring RelativePathOf(const std::wstring& path) const;
    // The folder item a new page or import goes into.
    TreeItem* TargetFolder() const;
    void ImportPage();
    void NewFolder();
    void OpenItem(const TreeItem* item);
    void DeleteSelected(bool remove);
    // The item's entry after those of everything inside it.
    void CollectEntries(const TreeItem* item, std::vector<PageFileEntry>& entries) const;
    // Takes the item (and a folder's children) off the tree, except those
    // whose files stayed on disk.
    void DropItem(TreeItem* item, const std::set<std::wstring>& kept);
    // The program hears of the files and templates that went, then the user
    // of what stayed.
    void TellTaken(const PageFileResult& result);
    void StartIISExpress();
    void OnDoubleClick();
    void Refresh();
    os::PromptAnswer Tell(const std::wstring& text, os::PromptType type) const;

    CProjectModel* project_ = nullptr;
    TreeItem* root_ = nullptr;
    std::map<std::wstring, TreeItem*> pagePaths_;
    CUITreeCtrl tree_;
    FilePaneHost* host_ = nullptr;
};
