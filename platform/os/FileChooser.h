#pragma once
// The system's file-open and folder dialogs pass through one seam, as the
// message box does: the toolkit installs its chooser here, tests install
// scripted answers. A chooser answers a path, or nothing when the user
// cancelled.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

namespace os {

struct FileFilter {
    std::wstring label;    // shown to the user
    // "*.snx"; "*" or "*.*" lets every file through; "*.qel;*.tqel" either.
    std::wstring pattern;
};

struct FileChoice {
    enum class Kind { OpenFile, Folder };
    Kind kind = Kind::OpenFile;
    std::wstring title;
    std::vector<FileFilter> filters;
    // Where the chooser starts; empty for the user's home folder.
    std::wstring startFolder;
    HWND owner = nullptr;
};

using FileChooserHandler = std::function<std::optional<std::wstring>(const FileChoice&)>;

// Asks through the installed chooser; without one nothing is chosen.
std::optional<std::wstring> ChooseFile(const FileChoice& choice);

// Installs a chooser and returns the one it replaces.
FileChooserHandler SetFileChooserHandler(FileChooserHandler handler);

// Whether the file name passes the pattern ("*.ext", "*" or "*.*", or a
// list of them parted by ';'), without regard to the case of the extension.
bool MatchesFilter(const std::wstring& fileName, const std::wstring& pattern);

}
