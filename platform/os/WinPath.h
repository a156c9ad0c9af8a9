#pragma once
// The program names files the Windows way: "\" between components and no
// regard for letter case ("Data\var.tc" and "data\var.tc" are one file).
// Every file access turns such a name into a file-system path here.
#include <filesystem>
#include <string_view>

namespace os {

// "\" becomes "/"; each component that does not exist with exactly that case
// is matched case-insensitively against the entries of its folder (the first
// by byte order wins when several match); components that do not exist at
// all are kept as spelled, so new files and folders are created as written.
std::filesystem::path ResolveWinPath(std::wstring_view winPath);

}
