#pragma once
// The program's own file-open and folder dialog: a location field on top
// showing the current folder, with a button to its parent, its sub-folders
// and (when a file is to be chosen) the files that pass the filter below. A
// double click enters a folder or takes a file. A path typed into the
// location field (absolute, "~/...", or below the folder shown) is gone to
// on Enter or OK: a folder is shown, a file is taken. Else OK takes the
// selected file, or in the folder mode the selected folder, else the one
// shown. Once installed it answers every os::ChooseFile.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/FileChooser.h"
#include "uikit/base/CUIDialogShadow.h"

class CUIEdit;
class CUIImageTextButton;
class CUIText;
class CUITreeCtrl;
struct TreeItem;

class CUIFileChooser : public CUIDialogShadow {
public:
    static constexpr os::UINT kLocationId = 1580;
    static constexpr os::UINT kUpButtonId = 1581;
    static constexpr os::UINT kEntriesId = 1582;
    static constexpr os::UINT kFilterTextId = 1583;
    static constexpr int kBodyWidth = 520;
    static constexpr int kBodyHeight = 340;

    explicit CUIFileChooser(const os::FileChoice& choice);
    ~CUIFileChooser() override;

    static void InstallChooserHandler();

    // After OK: the chosen path.
    const std::optional<std::wstring>& GetChosen() const { return chosen_; }
    const std::filesystem::path& GetFolder() const { return folder_; }
    CUITreeCtrl* GetEntries() const { return entries_.get(); }
    CUIEdit* GetLocation() const { return location_.get(); }
    // What the filter line shows: each filter's label, with its pattern
    // added only when the label does not show it already.
    static std::wstring FilterLine(const std::vector<os::FileFilter>& filters);
    // The entry of that name in the list, or null.
    TreeItem* FindEntry(const std::wstring& name) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

private:
    struct Entry {
        std::filesystem::path path;
        bool folder = false;
    };

    void ShowFolder(std::filesystem::path folder);
    // Goes to the path typed into the location field; false when nothing
    // is there (the user told).
    bool GoToTyped(const std::wstring& typed);
    bool PassesFilter(const std::filesystem::path& file) const;
    const Entry* SelectedEntry() const;
    void OnDoubleClick();

    os::FileChoice choice_;
    std::filesystem::path folder_;
    std::unique_ptr<CUIEdit> location_;
    std::wstring shownLocation_;
    std::unique_ptr<CUIImageTextButton> up_;
    std::unique_ptr<CUITreeCtrl> entries_;
    std::unique_ptr<CUIText> filterText_;
    std::optional<std::wstring> chosen_;
};
