#pragma once
// "添加文件夹": creates a sub-folder of a folder of the project's file tree,
// under BIN and its mirror under HTML. On OK the created folder's entry
// (name, full path, folder) is handed out; the caller fills its relative
// path and copies it before the dialog goes.
#include "editors/panes/ProItem.h"
#include "uikit/base/CUIDialogShadow.h"

#include <memory>
#include <optional>
#include <string>

class CUIEdit;

class CNDialogAddDirName : public CUIDialogShadow {
public:
    static constexpr os::UINT kNameId = 1560;
    static constexpr int kBodyWidth = 400;
    static constexpr int kBodyHeight = 80;

    // parent: the folder entry the new folder goes into (not owned; null
    // refuses every OK). projectFolder: the project's own folder.
    CNDialogAddDirName(const ProjectFileEntry* parent, std::wstring projectFolder);
    ~CNDialogAddDirName() override;

    // The folder made by the last OK, or null.
    const ProjectFileEntry* GetCreatedFolder() const { return created_ ? &*created_ : nullptr; }
    // The base, else the base with the first free counter from 1, trimmed
    // and lower-cased, among the parent's sub-folders; empty without one.
    std::wstring MakeDefaultName(const std::wstring& base) const;
    // Whether the parent holds a sub-folder of that name (trimmed, any case).
    bool FolderExists(const std::wstring& name) const;
    CUIEdit* GetEdit() const { return edit_.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Shows the text; the dialog stays open.
    void Refuse(const std::wstring& text);

    const ProjectFileEntry* parent_;
    std::wstring projectFolder_;
    std::unique_ptr<CUIEdit> edit_;
    std::optional<ProjectFileEntry> created_;
};
