#pragma once
// "选择文件": picks one file of the project: pictures (kind 0) or scripts and
// stylesheets (kind 1) under its HTML folder, master pages (kind 2) under
// its BIN folder. The folder tree on the left and the file list on the
// right show the project's own files only; "添加文件(A)" first copies a file
// from elsewhere into the folder shown. Symbolic links are never entered.
#include "uikit/base/CUIDialogShadow.h"
#include "uikit/controls/ImageListItem.h"

#include <memory>
#include <string>
#include <vector>

class CUIImageList;
class CUIImageTextButton;
class CUIText;
class CUITreeCtrl;
struct TreeItem;
namespace gfx {
class Bitmap;
}

// One file of the picker's list: its full path, its name as the caption,
// its picture and, for pictures, the picture's size once loaded.
using CSelectFileItem = ImageListItem;

class CNDialogSelectFile : public CUIDialogShadow {
public:
    enum Kind : int { kPictures = 0, kScripts = 1, kMasterPages = 2 };
    static constexpr os::UINT kFolderLabelId = 1524;
    static constexpr os::UINT kFilesLabelId = 1525;
    static constexpr os::UINT kAddButtonId = 15246;
    static constexpr os::UINT kTreeId = 15244;
    static constexpr os::UINT kListId = 15245;
    static constexpr os::UINT kStatusId = 15247;
    static constexpr int kBodyWidth = 850;
    static constexpr int kBodyHeight = 450;
    // The file-type pictures of the list.
    static constexpr os::UINT kCssPicture = 174;
    static constexpr os::UINT kJsPicture = 175;
    static constexpr os::UINT kAnyFilePicture = 176;

    CNDialogSelectFile(int kind, std::wstring projectFolder);
    ~CNDialogSelectFile() override;

    // The first selected file, or null; it lives as long as the dialog.
    CSelectFileItem* GetSelectedFile() const;
    int GetKind() const { return kind_; }
    const std::wstring& GetRootFolder() const { return rootFolder_; }
    // Where "添加文件(A)" copies to: the folder last clicked.
    const std::wstring& GetCurrentFolder() const { return currentFolder_; }
    // Lower-cased extensions with their dot.
    const std::vector<std::wstring>& GetExtensions() const { return extensions_; }
    CUITreeCtrl* GetTree() const { return tree_.get(); }
    CUIImageList* GetList() const { return list_.get(); }
    CUIText* GetStatus() const { return status_.get(); }
    const std::wstring& GetStatusText() const { return statusText_; }

    // The status line after a click on the item.
    static std::wstring StatusTextFor(int selectedCount, bool clickedSelected, const std::wstring& name,
                                      bool withSize, os::SIZE size);

protected:
    bool OnInitDialog() override;
    void Draw(gfx::Graphics* g) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    void SetFilterKind(int kind);
    void FillFolderTree(const std::wstring& folder, TreeItem* parent, bool selectDefault);
    void ListFiles();
    bool IsListed(const std::wstring& fileName) const;
    CSelectFileItem* MakeItem(const std::wstring& path, const std::wstring& name) const;
    void OnFolderClicked();
    void OnItemClicked(CSelectFileItem* item);
    void OnAddFile();
    void ShowStatus(const std::wstring& text);

    int kind_;
    std::wstring projectFolder_;
    std::wstring rootFolder_;
    std::wstring rootCaption_;
    std::wstring defaultSubFolder_;
    std::wstring currentFolder_;
    std::vector<std::wstring> extensions_;
    std::wstring filterLabel_;
    std::unique_ptr<gfx::Bitmap> cssPicture_;
    std::unique_ptr<gfx::Bitmap> jsPicture_;
    std::unique_ptr<gfx::Bitmap> anyPicture_;
    std::unique_ptr<CUIText> folderLabel_;
    std::unique_ptr<CUIText> filesLabel_;
    std::unique_ptr<CUIImageTextButton> addButton_;
    std::unique_ptr<CUITreeCtrl> tree_;
    std::unique_ptr<CUIImageList> list_;
    std::unique_ptr<CUIText> status_;
    std::wstring statusText_;
};
