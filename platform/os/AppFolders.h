#pragma once
// Where the program finds its own files and keeps the user's.
#include <filesystem>

namespace os {

// The folder of the running executable (it holds data/, resources/ and the
// loadable libraries); TAVRO_PROGRAM_DIR overrides it.
std::filesystem::path ProgramFolder();

// The per-user data folder: $XDG_DATA_HOME/TavroSoft, by default
// ~/.local/share/TavroSoft; TAVRO_DATA_DIR overrides it. Not created here.
std::filesystem::path UserDataFolder();

}
