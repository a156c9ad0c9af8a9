#pragma once
// A project open in a designer holds its lock: the file "TAVROSoft.lock" in
// the project folder names the designer process. Another designer asks
// before it opens a project whose lock names a process that still runs; a
// lock whose process has ended (a crash leaves one) is taken over silently.
// The lock goes when its holder closes the project or ends.
#include <memory>
#include <optional>
#include <string>

#include "platform/os/ProcessStamp.h"

class CProjectLock {
public:
    ~CProjectLock();
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    static std::wstring PathOf(const std::wstring& projectFolder);
    // The other designer, still running, whose lock the project holds; none
    // for a free or stale lock or this process's own.
    static std::optional<os::ProcessStamp> OtherHolder(const std::wstring& projectFolder);
    // This process takes the project's lock; null when another running
    // designer holds it (the user chose to open the project anyway: that
    // designer keeps it) or the lock cannot be written.
    static std::unique_ptr<CProjectLock> Take(const std::wstring& projectFolder);

private:
    explicit CProjectLock(std::wstring path) : path_(std::move(path)) {}

    std::wstring path_;
};
