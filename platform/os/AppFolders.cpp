/*
 * Finds two folders, trying an environment override first and the system's answer after it; a
 * variable set to an empty string counts as unset.
 */
#include "platform/os/AppFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace os {
namespace {

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::filesystem::path HomeFolder()
{
    if (const char* home = NonEmptyEnv("HOME"))
        return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        return user->pw_dir;
    return "/tmp";
}

}

std::filesystem::path ProgramFolder()
{
    if (const char* folder = NonEmptyEnv("TAVRO_PROGRAM_DIR"))
        return folder;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current directory stands in. Passing the error object keeps
    // that call from throwing as well; should it fail too, the result is an empty path.
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}

std::filesystem::path UserDataFolder()
{
    if (const char* folder = NonEmptyEnv("TAVRO_DATA_DIR"))
        return folder;
    // A relative XDG_DATA_HOME is invalid and ignored, as the basedir rules say.
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    std::filesystem::path base = xdg && xdg[0] == '/' ? std::filesystem::path(xdg) : HomeFolder() / ".local" / "share";
    return base / "TavroSoft";
}

}
