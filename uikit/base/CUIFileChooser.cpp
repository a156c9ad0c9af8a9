/*
 * Runs a modal dialog in which the user browses folders and picks a file or a folder, and returns
 * the pick as a wide string. ShowFolder is the hub: start-up, the parent button, double clicks and
 * typed paths end there, and it sets the current folder, the location text and the list together.
 * Each list item carries an Entry, which the selection code reads back. OK first compares the
 * location field with the text ShowFolder last put there, to tell a typed path from an untouched
 * one, and then turns to the selection. The result is stored before the base class ends the
 * dialog, so the caller can read it once RunModal returns.
 */
#include "uikit/base/CUIFileChooser.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/os/CodePage.h"
#include "platform/os/WinPath.h"
#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIText.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"
#include "uikit/controls/CUIImageTextButton.h"
#include "uikit/controls/CUITreeCtrl.h"
#include "uikit/controls/TreeItem.h"

namespace fs = std::filesystem;

namespace {

const wchar_t kOpenTitle[] = L"打开";
const wchar_t kFolderTitle[] = L"选择文件夹";
const wchar_t kUpText[] = L"上一级";
const wchar_t kLocationLabel[] = L"位置：";
const wchar_t kNotFoundText[] = L"找不到路径：";
constexpr os::RECT kLocationRect{10, 38, 430, 64};
constexpr int kLocationLabelGap = 6;
constexpr int kLocationPadding = 2;
constexpr os::RECT kUpRect{440, 38, 510, 64};
constexpr os::RECT kEntriesRect{10, 70, 510, 340};
constexpr os::RECT kFilterTextRect{10, 344, 510, 366};
constexpr int kFilterBarHeight = 26;

// A missing, empty or relative HOME gives "/", so callers get an absolute path in every case.
fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? fs::path(home) : fs::path("/");
}

fs::path StartFolder(const std::wstring& start)
{
    if (start.empty())
        return HomeFolder();
    std::error_code error;
    const fs::path folder = os::ResolveWinPath(start);
    // With the error_code overload a missing or unreadable start folder doesn't throw; it counts
    // as "not a directory" and the home folder is used.
    return fs::is_directory(folder, error) ? folder : HomeFolder();
}

// A typed path: "~" is the home folder, a relative path is below the
// folder shown.
fs::path ResolveTyped(const std::wstring& typed, const fs::path& folder)
{
    const fs::path path(os::ToUtf8(typed));
    const std::string text = path.string();
    fs::path resolved;
    // Only "~" alone or before a slash is special; "~bob" is an ordinary name below the folder
    // shown. For "~" the min gives substr(1), an empty rest, and the home path with the trailing
    // slash this leaves is trimmed at the end; "~/docs" gives substr(2), "docs".
    if (text == "~" || text.rfind("~/", 0) == 0)
        resolved = (HomeFolder() / text.substr(std::min<std::size_t>(2, text.size()))).lexically_normal();
    else
        resolved = (path.is_absolute() ? path : folder / path).lexically_normal();
    // "a/sub/.." normalises to "a/": the folder is shown without the slash.
    return resolved.has_filename() || resolved == resolved.root_path() ? resolved : resolved.parent_path();
}

bool IsHidden(const fs::path& path)
{
    const std::string name = path.filename().string();
    return !name.empty() && name[0] == '.';
}

}

CUIFileChooser::CUIFileChooser(const os::FileChoice& choice) : choice_(choice) {}

// Defined here, where the control classes are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete.
CUIFileChooser::~CUIFileChooser() = default;

void CUIFileChooser::InstallChooserHandler()
{
    os::SetFileChooserHandler([](const os::FileChoice& choice) -> std::optional<std::wstring> {
        CUIFileChooser dialog(choice);
        if (dialog.RunModal(false) != os::IDOK)
            return std::nullopt;
        return dialog.GetChosen();
    });
}

bool CUIFileChooser::OnInitDialog()
{
    const bool openFile = choice_.kind == os::FileChoice::Kind::OpenFile;
    SetTitle(!choice_.title.empty() ? choice_.title : openFile ? kOpenTitle : kFolderTitle);
    // Has to come before the base initialisation, which lays out the frame; afterwards the same
    // fields mean the whole size. With a filter line the body grows from 340 to 366, the bottom
    // edge of kFilterTextRect.
    SetContentSize(kBodyWidth, kBodyHeight + (openFile ? kFilterBarHeight : 0));
    const bool result = CUIDialogShadow::OnInitDialog();
    location_ = std::make_unique<CUIEdit>();
    location_->SetLabel(kLocationLabel, kLocationLabelGap, CUIEdit::kLabelLeft);
    location_->SetPadding(kLocationPadding, kLocationPadding, kLocationPadding, kLocationPadding);
    const CUITheme& theme = UIToolkit().GetTheme();
    location_->SetLineBorders(theme.editBorder, theme.editBorderFocused);
    location_->SetBorderAroundLabel(false);
    location_->Create(this, kLocationRect, kLocationId, CUIEdit::kText);
    up_ = std::make_unique<CUIImageTextButton>();
    up_->SetText(kUpText);
    up_->Create(this, kUpRect, kUpButtonId);
    entries_ = std::make_unique<CUITreeCtrl>();
    entries_->Create(this, kEntriesRect, kEntriesId);
    if (openFile) {
        filterText_ = std::make_unique<CUIText>();
        filterText_->Create(this, kFilterTextRect, kFilterTextId);
        filterText_->SetTextDefault(FilterLine(choice_.filters), false);
    }
    // Comes last because it writes to location_ and entries_, which must exist by now. filterText_
    // stays null in folder mode.
    ShowFolder(StartFolder(choice_.startFolder));
    return result;
}

std::wstring CUIFileChooser::FilterLine(const std::vector<os::FileFilter>& filters)
{
    std::wstring line;
    for (const os::FileFilter& filter : filters) {
        // A label "Images (*.png)" with pattern "*.png" is kept as it is, while "Images" becomes
        // "Images (*.png)".
        const bool showsPattern = filter.label.find(L"(" + filter.pattern + L")") != std::wstring::npos;
        line += (line.empty() ? L"" : L"; ") + filter.label + (showsPattern ? L"" : L" (" + filter.pattern + L")");
    }
    return line;
}

bool CUIFileChooser::PassesFilter(const fs::path& file) const
{
    if (choice_.filters.empty())
        return true;
    const std::wstring name = os::FromUtf8(file.filename().string());
    return std::any_of(choice_.filters.begin(), choice_.filters.end(),
                       [&](const os::FileFilter& filter) { return os::MatchesFilter(name, filter.pattern); });
}

void CUIFileChooser::ShowFolder(fs::path folder)
{
    // Taken by value: the path may belong to an entry that goes below.
    folder_ = std::move(folder);
    // Kept as the reference for OnOK: while the field still holds this text, the user has typed
    // nothing new.
    shownLocation_ = os::FromUtf8(folder_.string());
    location_->SetText(shownLocation_, true);
    entries_->DeleteAllItems();
    std::vector<Entry> folders;
    std::vector<Entry> files;
    const bool openFile = choice_.kind == os::FileChoice::Kind::OpenFile;
    std::error_code error;
    // An error opening or advancing ends the loop without a throw, so an unreadable folder is
    // shown with an empty or partial list.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (IsHidden(path))
            continue;
        // Separate from the loop's error, so that one entry whose type can't be read is left out
        // without ending the listing.
        std::error_code typeError;
        if (it->is_directory(typeError))
            folders.push_back({path, true});
        else if (openFile && it->is_regular_file(typeError) && PassesFilter(path))
            files.push_back({path, false});
    }
    // Compares the native names, so case matters: "Zoo" sorts before "apple".
    const auto byName = [](const Entry& a, const Entry& b) { return a.path.filename() < b.path.filename(); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (const std::vector<Entry>* list : {&folders, &files}) {
        for (const Entry& entry : *list) {
            auto* item = new TreeItem;
            // Folders end in "/" so that they stand apart from files.
            item->text = os::FromUtf8(entry.path.filename().string()) + (entry.folder ? L"/" : L"");
            // The item gets its own copy, as the two vectors end with this function. FindEntry and
            // SelectedEntry cast data back to Entry, so every item in this tree must carry one.
            item->SetOwnedData(std::make_unique<Entry>(entry));
            entries_->AddItem(item, false);
        }
    }
    entries_->RefreshLayout(true);
    entries_->Redraw();
}

// Matches the bare file name, not the item's text: a folder listed as "docs/" is found as "docs".
TreeItem* CUIFileChooser::FindEntry(const std::wstring& name) const
{
    for (TreeItem* item : entries_->GetRoots()) {
        const auto* entry = static_cast<const Entry*>(item->data);
        if (os::FromUtf8(entry->path.filename().string()) == name)
            return item;
    }
    return nullptr;
}

// The pointer belongs to the tree item and must not be used after ShowFolder, which empties the
// list.
const CUIFileChooser::Entry* CUIFileChooser::SelectedEntry() const
{
    const TreeItem* item = entries_->GetFirstSelectedItem();
    return item ? static_cast<const Entry*>(item->data) : nullptr;
}

void CUIFileChooser::OnDoubleClick()
{
    const Entry* entry = SelectedEntry();
    if (!entry)
        return;
    if (entry->folder) {
        ShowFolder(entry->path);
        return;
    }
    OnOK();
}

os::LRESULT CUIFileChooser::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    switch (message) {
    case ToolkitMsg::ButtonClicked:
        // The sender isn't checked, so any button added to the dialog would also go up. "/home"
        // leads to "/", where the root test stops, since the root's parent path is the root
        // itself.
        if (folder_.has_parent_path() && folder_ != folder_.root_path())
            ShowFolder(folder_.parent_path());
        return 1;
    case TreeMsg::DoubleClicked:
        OnDoubleClick();
        return 0;
    case TreeMsg::Clicked:
        return 0;
    default:
        return CUIDialogShadow::OnUserMessage(message, wParam, lParam);
    }
}

bool CUIFileChooser::GoToTyped(const std::wstring& typed)
{
    const fs::path path = ResolveTyped(typed, folder_);
    std::error_code error;
    if (fs::is_directory(path, error)) {
        ShowFolder(path);
        return true;
    }
    if (choice_.kind == os::FileChoice::Kind::OpenFile && fs::is_regular_file(path, error)) {
        chosen_ = os::FromUtf8(path.string());
        // Calls the base version on purpose: the field still differs from shownLocation_, so this
        // class's OnOK would come straight back here without end.
        CUIDialogShadow::OnOK();
        return true;
    }
    UIToolkit().ShowAlert(kNotFoundText + typed, os::kPromptOk);
    location_->SetFocus();
    location_->SelectAllText();
    return false;
}

void CUIFileChooser::OnOK()
{
    const std::wstring typed = location_->GetText();
    // A changed path takes precedence over the selection; an emptied field counts as nothing
    // typed.
    if (!typed.empty() && typed != shownLocation_) {
        GoToTyped(typed);
        return;
    }
    const Entry* entry = SelectedEntry();
    if (choice_.kind == os::FileChoice::Kind::Folder) {
        // With "/home/ann" shown and "docs" selected the result is "/home/ann/docs"; with no
        // selection it is "/home/ann".
        chosen_ = os::FromUtf8((entry && entry->folder ? entry->path : folder_).string());
        CUIDialogShadow::OnOK();
        return;
    }
    // When a file is wanted, OK without a selection leaves the dialog open, and a selected folder
    // is entered rather than returned.
    if (!entry)
        return;
    if (entry->folder) {
        ShowFolder(entry->path);
        return;
    }
    chosen_ = os::FromUtf8(entry->path.string());
    CUIDialogShadow::OnOK();
}
