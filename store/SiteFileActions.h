#pragma once
// What the file pane and the file chooser do to the project's folders once
// the user has chosen: bring a page file into a folder of the project, make
// a folder under BIN with its mirror under HTML, copy an outside file into
// a folder under a name not taken yet. Each makes the whole change or none:
// a copy lands through a temporary file in its folder, and a folder whose
// mirror cannot be made goes again (ProjectRollback). Nothing the project
// file holds changes, so it is not written.
#include <string>

enum class SiteFileOutcome {
    Done,
    SameFolder,  // the page to bring in lies in the target folder already
    NameTaken,   // the folder holds an entry of that name
    NotAPage,    // the file is no page file (.qel, .tqel, .mqel)
    NoName,      // the new folder's name is empty
    BadName,     // the name holds one of \/:*?"<>|, or only dots
    NotMade,     // the disk refused the copy or the folder (full, read-only, no permission)
};

struct SiteFileResult {
    SiteFileOutcome outcome = SiteFileOutcome::Done;
    std::wstring message;  // what to tell the user; empty when done
    std::wstring path;     // the file or folder made ("\"-separated)
    std::wstring name;     // its name
    int pageKind = -1;     // a page's kind (PageType); -1 for anything else
    // Whether the project's folders hold something new.
    bool projectChanged = false;
};

// The page kind a file name ends in, ignoring case; -1 for none.
int PageKindOfName(const std::wstring& name);

// Copies the page file into the folder under its lower-cased name.
SiteFileResult ImportPageFile(const std::wstring& source, const std::wstring& folder);
// Makes the folder name (trimmed) inside parent; below the project's BIN
// folder also its mirror below HTML.
SiteFileResult AddSiteFolder(const std::wstring& parent, const std::wstring& projectFolder, const std::wstring& name);
// Copies the outside file (a path of this system) into the folder: under
// its own name, else with the first free "(n)" before its extension. A "\"
// in the name becomes "_", which would split it into folders here.
SiteFileResult CopyIntoSiteFolder(const std::wstring& source, const std::wstring& folder);
