/*
 * Marks a project folder as in use through a small lock file that holds the stamp of the owning
 * process. Take refuses when another running process holds the lock, otherwise writes its own
 * stamp and returns an object whose lifetime is the lock's. The destructor reads the file again
 * and removes it only if the stamp is still this process's.
 */
#include "store/CProjectLock.h"

#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"

#include <filesystem>
#include <system_error>

namespace {

// The lock is a few short lines.
constexpr std::uintmax_t kLockLimit = 4096;

std::optional<os::ProcessStamp> HolderIn(const std::wstring& lockPath)
{
    std::string text;
    if (!os::ReadWholeFile(os::ResolveWinPath(lockPath), text, false, kLockLimit))
        return std::nullopt;
    return os::ProcessStamp::FromText(text);
}

}

CProjectLock::~CProjectLock()
{
    // A lock another designer took over meanwhile is that one's.
    const std::optional<os::ProcessStamp> holder = HolderIn(path_);
    if (!holder || !holder->IsThisProcess())
        return;
    std::error_code ignored;
    std::filesystem::remove(os::ResolveWinPath(path_), ignored);
}

std::wstring CProjectLock::PathOf(const std::wstring& projectFolder)
{
    return projectFolder + L"\\TAVROSoft.lock";
}

std::optional<os::ProcessStamp> CProjectLock::OtherHolder(const std::wstring& projectFolder)
{
    std::optional<os::ProcessStamp> holder = HolderIn(PathOf(projectFolder));
    // A stamp whose process has ended counts as no holder, so a lock left by a crash does not
    // block the project.
    if (!holder || holder->IsThisProcess() || !holder->IsRunning())
        return std::nullopt;
    return holder;
}

std::unique_ptr<CProjectLock> CProjectLock::Take(const std::wstring& projectFolder)
{
    if (OtherHolder(projectFolder))
        return nullptr;
    const std::wstring path = PathOf(projectFolder);
    // The object is made only after the write succeeded. Null therefore means either another
    // holder or a failed write; OtherHolder tells them apart.
    if (!os::WriteFileAtomic(os::ResolveWinPath(path), os::ProcessStamp::Current().ToText()))
        return nullptr;
    return std::unique_ptr<CProjectLock>(new CProjectLock(path));
}
