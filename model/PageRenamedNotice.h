#pragma once
// What the hub tells when a page file was renamed: the panes that list the
// project's pages follow it.
#include <string>

struct PageRenamedNotice {
    std::wstring oldPath;
    std::wstring newPath;
    // The file name shown for it.
    std::wstring newName;
};
