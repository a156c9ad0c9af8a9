#pragma once
// What the start page asks the loading dialog to open: the project file's
// full path, its file name, and whether the project's data source is to be
// checked while it opens.
#include <string>

struct CProjectOpenRequest {
    std::wstring path;
    std::wstring fileName;
    int connect = 1;
};
