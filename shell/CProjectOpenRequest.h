#pragma once
// What the start page and the open-project command ask the loading dialog
// to open: the project file's full path, its file name, and whether the
// project's data source is to be checked while it opens.
#include <optional>
#include <string>

#include "platform/os/WinTypes.h"

struct CProjectOpenRequest {
    std::wstring path;
    std::wstring fileName;
    int connect = 1;

    // The project file the user picks in the open-file dialog, to be opened
    // with its data source checked (connect 1) or not (0); nothing when the
    // user cancelled.
    static std::optional<CProjectOpenRequest> ChooseProjectFile(os::HWND owner, int connect = 1);
    // True unless another designer that still runs has the project open
    // and the user, asked, chose not to open it here too.
    bool ConfirmOpenHere() const;
};
