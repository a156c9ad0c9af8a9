#pragma once
// What the file pane does to the project's files once the user has said
// yes: delete page files and folders, or remove page files (renamed aside
// with ".exclude", folders left on disk).
//
// The project forgets what refers to the files first (their template
// records and source-page marks) and is written before any file goes:
// when that write fails nothing is taken. A file that cannot be taken
// afterwards stays, and the project takes back what referred to it.
#include <set>
#include <string>
#include <vector>

class CProjectModel;

// One item of the file tree, in the program's "\"-separated form.
struct PageFileEntry {
    std::wstring path;
    // Below the project's BIN folder; empty for the BIN folder itself.
    std::wstring relativePath;
    bool isFolder = false;
};

enum class PageFileMode { Delete, Remove };

enum class PageFileOutcome {
    Done,
    ProjectNotSaved,  // the project file could not be written: nothing was taken (the user was told)
    NotAllTaken,      // some files stayed on disk; the message names them
};

struct PageFileResult {
    PageFileOutcome outcome = PageFileOutcome::Done;
    std::wstring message;  // what to tell the user; empty for nothing
    // Page files that left the disk: their document tabs close.
    std::vector<std::wstring> takenPages;
    // Relative paths of the templates the project forgot.
    std::vector<std::wstring> droppedTemplates;
    // Entries (by path) still on disk, which stay listed.
    std::set<std::wstring> kept;
};

// Takes the entries, a folder after everything listed inside it; an entry
// whose path does not exist counts as taken. project may be null.
PageFileResult TakePageFiles(CProjectModel* project, const std::vector<PageFileEntry>& entries, PageFileMode mode);
