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
// Committed records go to the temporary file in writes of about this much.
constexpr size_t kStreamBytes = size_t(1) << 18;
// A file that streams holds no more than a write's worth and the record
// that fills it; a smaller one as much as it held last time, and an eighth
// more, so that a save of a like file never grows its buffer.
constexpr std::uintmax_t kMostReserved = 2 * kStreamBytes;
constexpr std::uintmax_t kFirstSaveReserve = 64 * 1024;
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
    const std::uintmax_t previous = os::FileSize(os::ResolveWinPath(widePath_)).value_or(kFirstSaveReserve);
    writeBuffer_.Reserve(static_cast<size_t>(std::min(previous + previous / 8, kMostReserved)));
    float version = kProgramVersion;
    writeBuffer_.Append(&version, kHeaderSize);
}

CRecordFile::~CRecordFile() = default;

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

void CRecordFile::RecordCommitted()
{
    anyCommitted_ = true;
    if (streamOff_ || writeBuffer_.Size() < kStreamBytes)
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
    if (!pending_->Write(writeBuffer_.Data(), writeBuffer_.Size())) {
        streamError_ = FailureErrno();
        pending_.reset();
        streamOff_ = true;
        lostError_ = letGo_ ? streamError_ : 0;
        return;
    }
    pending_->StartWriteBack();
    LetGoOfBuffer();
    letGo_ = true;
}

void CRecordFile::LetGoOfBuffer()
{
    for (CRecord* record : std::exchange(committedInBuffer_, {}))
        record->Detach();
    writeBuffer_.Truncate(0);
}

void CRecordFile::Forget(const CRecord* record)
{
    const auto found = std::find(committedInBuffer_.rbegin(), committedInBuffer_.rend(), record);
    if (found != committedInBuffer_.rend())
        committedInBuffer_.erase(std::next(found).base());
}

int CRecordFile::Replace()
{
    if (lostError_ != 0)
        return lostError_;
    std::unique_ptr<os::PendingFile> pending = std::move(pending_);
    const int streamError = std::exchange(streamError_, 0);
    streamOff_ = false;
    if (streamError != 0)
        return streamError;
    const std::string_view committed = writeBuffer_.View().substr(0, CommittedSize());
    errno = 0;
    const bool written = pending ? pending->Write(committed.data(), committed.size()) && pending->Commit()
                                 : os::WriteFileAtomic(os::ResolveWinPath(widePath_), committed);
    const int error = written ? 0 : FailureErrno();
    pending.reset();
    if (letGo_ && !written)
        lostError_ = error;
    return error;
}

bool CRecordFile::Save()
{
    if (readMode_ || !anyCommitted_)
        return true;
    const int error = Replace();
    if (error == 0) {
        // The disk holds the records now; what is committed next makes a
        // file of its own.
        LetGoOfBuffer();
        float version = kProgramVersion;
        writeBuffer_.Append(&version, kHeaderSize);
        anyCommitted_ = false;
        letGo_ = false;
        return true;
    }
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
