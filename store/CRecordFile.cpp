#include "store/CRecordFile.h"

#include "store/CRecord.h"
#include "store/FileFailure.h"

#include "model/helpers/PathHelpers.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PendingFile.h"
#include "platform/os/WinPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <limits>
#include <utility>

namespace {

constexpr size_t kHeaderSize = 4;
constexpr std::uintmax_t kMaxReserve = std::uintmax_t(1) << 30;
static_assert(sizeof(float) == kHeaderSize, "the header is the version as a float");

// Every message of the record files goes through here. Readers run on
// worker threads too; the prompt seam is where such a message is carried
// over to the user-interface thread.
void TellUser(const std::wstring& text)
{
    TellFileFailure(text);
}

// The errno of a call that failed, never 0: a failure that left none is
// told as an input/output error.
int FailureErrno()
{
    return errno != 0 ? errno : EIO;
}

}

CRecordFile::CRecordFile(const std::wstring& path, bool readMode)
    : readMode_(readMode), widePath_(path)
{
    if (readMode_) {
        Load();
        return;
    }
    // Room for what the file held last time and an eighth more, so that a
    // save of a like file, a little larger or not, never grows its buffer.
    constexpr std::uintmax_t kFirstSaveEstimate = 64 * 1024;
    const std::uintmax_t previous = os::FileSize(os::ResolveWinPath(widePath_)).value_or(kFirstSaveEstimate);
    writeBuffer_.Reserve(static_cast<size_t>(std::min(previous + previous / 8, kMaxReserve)));
    float version = kProgramVersion;
    writeBuffer_.Append(&version, kHeaderSize);
}

CRecordFile::~CRecordFile() = default;

void CRecordFile::ExpectSize(std::uintmax_t bytes)
{
    if (!readMode_)
        writeBuffer_.Reserve(static_cast<size_t>(std::min(bytes, kMaxReserve)));
}

void CRecordFile::Load()
{
    // The body length and offsets are int32 in the format; a larger file is
    // refused before a byte of it is read.
    constexpr size_t kMaxFileBytes = kHeaderSize + size_t(std::numeric_limits<int32_t>::max());
    const std::filesystem::path file = os::ResolveWinPath(widePath_);
    const std::optional<std::uintmax_t> size = os::FileSize(file);
    if (size && *size > kMaxFileBytes)
        return ReportDamage(RecordDamage::FileTooLarge);
    if (!size)
        return void(error_ = true);
    // The body lands in a buffer of its own exact size, so that a read past
    // its end is caught by the address sanitizer.
    float version = 0;
    size_t headerRead = 0;
    errno = 0;
    if (!os::ReadFileSplit(file, &version, kHeaderSize, headerRead, body_, kMaxFileBytes)) {
        readError_ = FailureErrno();
        return void(error_ = true);
    }
    if (headerRead < kHeaderSize || body_.empty()) {
        body_.clear();
        return void(error_ = true);
    }
    version_ = version;
    bodyLength_ = static_cast<int32_t>(body_.size());
    cursor_ = 0;
}

size_t CRecordFile::CommittedSize() const
{
    return openRecord_ ? static_cast<size_t>(openRecord_->start_) : writeBuffer_.Size();
}

void CRecordFile::StreamCommitted()
{
    constexpr size_t kStreamBytes = size_t(1) << 18;
    const size_t committed = CommittedSize();
    if (streamOff_ || committed - streamed_ < kStreamBytes)
        return;
    if (!pending_) {
        pending_ = std::make_unique<os::PendingFile>(os::ResolveWinPath(widePath_));
        if (!pending_->IsOpen()) {
            // The folder may yet be made before Save.
            pending_.reset();
            streamOff_ = true;
            return;
        }
    }
    if (!pending_->Write(writeBuffer_.Data() + streamed_, committed - streamed_)) {
        streamError_ = FailureErrno();
        pending_.reset();
        streamOff_ = true;
        return;
    }
    streamed_ = committed;
    pending_->StartWriteBack();
}

int CRecordFile::Replace()
{
    const std::string_view committed = writeBuffer_.View().substr(0, CommittedSize());
    std::unique_ptr<os::PendingFile> pending = std::move(pending_);
    const size_t streamed = std::exchange(streamed_, 0);
    const int streamError = std::exchange(streamError_, 0);
    streamOff_ = false;
    if (streamError != 0)
        return streamError;
    errno = 0;
    const bool written = pending ? pending->Write(committed.data() + streamed, committed.size() - streamed) &&
                                       pending->Commit()
                                 : os::WriteFileAtomic(os::ResolveWinPath(widePath_), committed);
    pending.reset();
    return written ? 0 : FailureErrno();
}

bool CRecordFile::Save()
{
    if (readMode_ || CommittedSize() == kHeaderSize)
        return true;
    const int error = Replace();
    if (error == 0)
        return true;
    TellUser(FileFailureText(FileTask::Save, error, PathForDisplay(widePath_)));
    return false;
}

bool CRecordFile::ExpectRecord()
{
    if (error_)
        return false;
    if (cursor_ < bodyLength_)
        return true;
    ReportDamage(RecordDamage::EndBeforeCounts);
    return false;
}

void CRecordFile::ReportDamage(RecordDamage check)
{
    if (error_)
        return;
    error_ = true;
    damage_ = check;
    TellUser(DamagedFileText(PathForDisplay(widePath_)));
}
