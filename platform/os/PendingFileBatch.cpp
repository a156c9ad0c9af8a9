/*
 * Gathers new file contents in temporary files and puts them in place in groups. Write queues a
 * file in waiting_, and CommitWaiting flushes and renames the queue when it is full or when Finish
 * calls it. Holds, Exists and Read ask the queue before the disk, so a caller sees its own writes
 * early. Failed targets and folders to flush add up across groups until Finish reports them and
 * empties both sets.
 */
#include "platform/os/PendingFileBatch.h"

#include "platform/os/FileSystem.h"
#include "platform/os/PendingFile.h"
#include "platform/os/StaleTempFiles.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace os {

namespace {

// Flushes in flight at once: enough for the file system to join them into
// one commit, few enough not to crowd a shared disk.
constexpr size_t kFlushThreads = 8;

// Flushes every file, several at a time; each file keeps its own result.
void FlushTogether(const std::vector<PendingFile*>& files)
{
    std::atomic<size_t> next{0};
    // The shared counter hands each index to exactly one thread, so no file is flushed by two at
    // once.
    const auto flushSome = [&] {
        for (size_t i = next++; i < files.size(); i = next++)
            files[i]->Flush();
    };
    std::vector<std::thread> helpers;
    try {
        // Counting starts at 1 because the calling thread works too: 3 files start 2 helpers, 20
        // files start 7.
        for (size_t i = 1; i < std::min(kFlushThreads, files.size()); ++i)
            helpers.emplace_back(flushSome);
    } catch (const std::system_error&) {
        // Fewer helpers only make the pass slower.
    }
    flushSome();
    // The helpers use next and files by reference, so they must end before this function returns.
    for (std::thread& helper : helpers)
        helper.join();
}

}

PendingFileBatch::PendingFileBatch() = default;

PendingFileBatch::~PendingFileBatch() = default;

bool PendingFileBatch::Write(const std::filesystem::path& target, std::string_view bytes)
{
    // Drops the temporary file of an earlier write to this target, which also keeps it from
    // counting towards the limit.
    waiting_.erase(target);
    if (waiting_.size() >= kMaxPending)
        CommitWaiting();
    if (cleared_.insert(target.parent_path()).second)
        RemoveStaleTempFilesIn(target.parent_path());
    auto file = std::make_unique<PendingFile>(target, PendingFile::Leftovers::LeftToCaller);
    if (!file->IsOpen() || !file->Write(bytes.data(), bytes.size())) {
        failedFiles_.insert(target);
        return false;
    }
    file->StartWriteBack();
    // A later write that succeeds takes back an earlier failure of the same target.
    failedFiles_.erase(target);
    waiting_[target] = {std::move(file), std::string(bytes)};
    return true;
}

bool PendingFileBatch::Holds(const std::filesystem::path& target, std::string_view bytes) const
{
    const auto found = waiting_.find(target);
    return found == waiting_.end() ? FileHoldsBytes(target, bytes) : found->second.bytes == bytes;
}

bool PendingFileBatch::Exists(const std::filesystem::path& target) const
{
    return waiting_.count(target) || EntryExists(target);
}

bool PendingFileBatch::Read(const std::filesystem::path& target, std::string& bytes) const
{
    const auto found = waiting_.find(target);
    if (found == waiting_.end())
        return ReadWholeFile(target, bytes, true);
    bytes = found->second.bytes;
    return true;
}

void PendingFileBatch::CommitWaiting()
{
    std::vector<PendingFile*> files;
    for (auto& [target, waiting] : waiting_)
        files.push_back(waiting.file.get());
    // Each file remembers its flush result, so the commits below only rename, and a file whose
    // flush failed is not renamed.
    FlushTogether(files);
    for (auto& [target, waiting] : waiting_) {
        if (waiting.file->CommitFolderLater())
            folders_.insert(target.parent_path());
        else
            failedFiles_.insert(target);
    }
    waiting_.clear();
}

PendingFileBatch::Failures PendingFileBatch::Finish()
{
    CommitWaiting();
    Failures failures;
    failures.files.assign(failedFiles_.begin(), failedFiles_.end());
    for (const std::filesystem::path& folder : folders_)
        if (!SyncFolder(folder))
            failures.folders.push_back(folder);
    folders_.clear();
    failedFiles_.clear();
    return failures;
}

}
