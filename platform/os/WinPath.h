#pragma once
// The program names files the Windows way: "\" between components and no
// regard for letter case ("Data\var.tc" and "data\var.tc" are one file).
// Every file access turns such a name into a file-system path here.
#include <filesystem>
#include <string>
#include <string_view>

namespace os {

class FolderListing;

// "\" becomes "/"; each component that does not exist with exactly that case
// is matched case-insensitively against the entries of its folder (the first
// by byte order wins when several match); components that do not exist at
// all are kept as spelled, so new files and folders are created as written.
std::filesystem::path ResolveWinPath(std::wstring_view winPath);
// The same, with the folders' entries taken from the listing rather than
// read for this lookup alone.
std::filesystem::path ResolveWinPath(std::wstring_view winPath, FolderListing& listing);
// A name as ResolveWinPath compares names: every letter in lower case
// (UTF-8, as the name).
std::string FoldedName(std::string_view utf8Name);

}
