#pragma once
#include <string>

// A component a project uses, as its file names it: the key in the
// program's plug-in list and the text the project keeps for it.
struct PluginReference {
    std::wstring key;
    std::wstring text;
};
