#pragma once
// One entry of the project's file tree: a folder (the project's BIN folder
// itself as the root) or a page file. The file pane keeps one per tree
// item; the add-folder dialog hands one out for the folder it made.
#include <string>

struct ProItem {
    std::wstring name;
    // The full path, in the program's "\"-separated form.
    std::wstring path;
    // The path below the project's BIN folder; empty for the root.
    std::wstring relativePath;
    // 1 for the root and folders, 0 for page files.
    int isFolder = 0;
};

// The file-selection and add-folder dialogs name the same record so.
using ProjectFileEntry = ProItem;
