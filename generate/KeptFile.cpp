/*
 * The constructor takes one snapshot, the file's state and its bytes, and Restore acts on that
 * alone, so the object must be made before the file is first written.
 */
#include "generate/KeptFile.h"

#include <system_error>

#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"

KeptFile::KeptFile(const std::wstring& path) : path_(os::ResolveWinPath(path))
{
    if (!os::EntryExists(path_))
        return;
    before_ = os::ReadWholeFile(path_, bytes_) ? Before::Read : Before::Unreadable;
}

bool KeptFile::Restore() const
{
    switch (before_) {
    case Before::Absent: {
        std::error_code error;
        std::filesystem::remove(path_, error);
        // A file that is already gone gives no error, so this succeeds too when the action never
        // made one.
        return !error;
    }
    case Before::Read: return os::WriteFileAtomic(path_, bytes_);
    case Before::Unreadable: return false;
    }
    return false;
}
