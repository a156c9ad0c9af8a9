#pragma once
// One table maps the Windows faces that pages and settings name to faces
// installed here; fontconfig lists what is installed.
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class FontAliases {
public:
    // The installed family that draws the face: the alias table first, then
    // the face itself when installed (any letter case), else the default
    // CJK sans face. Never empty.
    static std::string Resolve(std::wstring_view face);
    // Installed families, each once, sorted by code point.
    static std::vector<std::wstring> InstalledFamilies();
    static bool IsInstalled(std::string_view family);
};

}
