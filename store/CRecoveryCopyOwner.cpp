/*
 * Ties a page's recovery copy to the process that wrote it, through a small text record kept
 * beside the copy. Removal asks that record first, and the paths of both files are derived from
 * the page file's name alone.
 */
#include "store/CRecoveryCopyOwner.h"

#include "platform/os/FileSystem.h"
#include "platform/os/ProcessStamp.h"
#include "platform/os/WinPath.h"

#include <filesystem>
#include <system_error>

namespace {

// The record is a few short lines.
constexpr std::uintmax_t kRecordLimit = 4096;

}

std::wstring CRecoveryCopyOwner::RecoveryPathOf(const std::wstring& pageFile)
{
    return pageFile + L".recovery";
}

std::wstring CRecoveryCopyOwner::RecordPathOf(const std::wstring& pageFile)
{
    return RecoveryPathOf(pageFile) + L".owner";
}

bool CRecoveryCopyOwner::RecordThisProcess(const std::wstring& pageFile)
{
    return os::WriteFileAtomic(os::ResolveWinPath(RecordPathOf(pageFile)), os::ProcessStamp::Current().ToText());
}

bool CRecoveryCopyOwner::IsHeldElsewhere(const std::wstring& pageFile)
{
    std::string text;
    if (!os::ReadWholeFile(os::ResolveWinPath(RecordPathOf(pageFile)), text, false, kRecordLimit))
        return false;
    const std::optional<os::ProcessStamp> writer = os::ProcessStamp::FromText(text);
    // A record that cannot be read or parsed, one that names this process and one whose process
    // has ended all count as not held.
    return writer && !writer->IsThisProcess() && writer->IsRunning();
}

void CRecoveryCopyOwner::Remove(const std::wstring& pageFile)
{
    if (IsHeldElsewhere(pageFile))
        return;
    std::error_code ignored;
    // The copy goes before its record, so a stop between the two steps leaves a lone record, not a
    // copy whose writer is unknown.
    std::filesystem::remove(os::ResolveWinPath(RecoveryPathOf(pageFile)), ignored);
    std::filesystem::remove(os::ResolveWinPath(RecordPathOf(pageFile)), ignored);
}
