#pragma once
// Checks of paths and keys that come from file content (project files, page
// files, packages, the plug-in list) before they name anything on disk.
#include <string>

// The relative path with "/" and "\" taken as separators, empty and "."
// components dropped, joined with "\". False for a path that climbs ("..")
// or names a drive or stream (":"), and for one that names nothing.
bool NormaliseRelativePath(const std::wstring& path, std::wstring& normalised);

// A plug-in key: 32 hexadecimal digits or 1 to 64 of A-Z, a-z, 0-9, "_", "-".
bool IsValidPluginKey(const std::wstring& key);

// A plain ".tqel" file name: no separators and no ":".
bool IsPlainTemplateFileName(const std::wstring& name);
