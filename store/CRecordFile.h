#pragma once
// Keyed-record file: the one binary container of every model object kept on
// disk. All integers and floats are little-endian.
//
// File
//   offset  size  content
//   0       4     float32: version of the program that wrote the file;
//                 this program writes 2.012 = 9C C4 00 40
//   4       ...   records back to back in commit order; no count, no
//                 terminator, no checksum
//
// Record
//   0       4     u32 L: byte length of the field area
//   4       L     fields back to back in the order written
//   A record with no fields is 00 00 00 00.
//
// Field
//   0       1     N: byte length of the name, read as signed (at most 127)
//   1       1     type character
//   2       4     type '0' only: u32 V, byte length of the text
//   2 or 6  N     name in the system code page, no terminator
//   then          value, sized by type:
//     '0' V  text, no terminator          '6' 0  absent length with unit
//     '1' 4  int32                         '7' 1  byte; booleans as '1'/'0'
//     '2' 4  float32                       '8' 8  int64
//     '3' 16 int32 left, top, right, bottom '9' 8  float32 pair
//     '4' 8  skipped by readers            'a' 5  colour r, g, b, a, then
//     '5' 20 length: fraction (float), value (float),        '1' when unset
//            pixels (float), unit (int32), integer part (int32)
//
// Worked example: a record holding only the int32 "a1" = 1 is
//   08 00 00 00  02 31 61 31 01 00 00 00
//   (L = 8; N = 2, type '1', "a1", value 1)
//
// A file is read into memory whole; a large one is written a quarter
// megabyte at a time while its records are made. Records are read in
// the order written, one CRecord each. The first damage stops the file: it
// is reported once and every later record reads as empty.
#include "platform/os/UninitializedAllocator.h"
#include "store/RecordDamage.h"
#include "store/RecordFieldEntry.h"
#include "store/RecordWriteBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRecord;
namespace os {
class PendingFile;
}

class CRecordFile {
public:
    static constexpr float kProgramVersion = 2.012f;

    // The path is the program's own form ("\" between folders, letter case
    // ignored). In read mode the whole file is loaded at once; in write mode
    // the file at the path is not touched until Save. Meanwhile the records
    // of a large file go to a temporary file beside it as they are
    // committed, so that the disk writes them while the rest is made, and
    // leave memory once written: a save of any size holds at most a few
    // hundred kilobytes of its file, the same for a process's first save as
    // for its later ones.
    CRecordFile(const std::wstring& path, bool readMode);
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Replaces the file at the path with the header and the committed
    // records, through a flushed temporary file. Does nothing and succeeds
    // in read mode or with no record committed, so an existing file stays
    // as it was. A failed save tells the user, keeps the old file and
    // returns false; Save then tries again, writing the whole file, unless
    // records had already left memory for the temporary file it lost, when
    // it fails again the same way. A save that succeeded starts the file
    // afresh: records committed after it make a file of their own.
    bool Save();

    float GetVersion() const { return version_; }
    bool HasError() const { return error_; }
    // True when the file exists but its bytes could not be read: a later
    // save would replace content nobody has seen.
    bool IsUnreadable() const { return readError_ != 0; }
    // Why it could not be read: the errno of the failing call, else 0.
    int GetReadError() const { return readError_; }
    // The check that found the first damage (None for a file that was
    // missing or too short, which sets the error flag silently).
    RecordDamage GetDamage() const { return damage_; }
    const std::wstring& GetPath() const { return widePath_; }
    // Bytes of the body not yet read (0 after damage). Every record takes at
    // least 4, so a reader bounds any count it reads from the file by this.
    int32_t GetUnreadBytes() const { return error_ ? 0 : bodyLength_ - cursor_; }

    // The one way damage is reported: sets the error flag and tells the user,
    // naming the file. Only the first damage of a file is told; a file that
    // already has its error flag is left as it is.
    void ReportDamage(RecordDamage check);
    // Called before each record a stored count promises: false once the
    // file has failed, and a body that ends before the promised record is
    // damage, so a file cut at a record boundary never reads as complete.
    bool ExpectRecord();

private:
    friend class CRecord;

    void Load();
    // The committed part of the buffer.
    size_t CommittedSize() const;
    // After each commit (no record is open then): writes the buffer's
    // records to the temporary file once there are enough of them to be
    // worth a write, and lets go of them.
    void RecordCommitted();
    // Empties the buffer, first moving the bytes of the committed records
    // that still write into it out into their own.
    void LetGoOfBuffer();
    // A committed record no longer reads its bytes from the buffer.
    void Forget(const CRecord* record);
    // Replaces the file with the committed records: 0, or the errno of the
    // call that failed.
    int Replace();

    bool readMode_;
    // The field index of the records being read: a record appends its
    // fields at the end and takes them off again when it goes, so reading
    // a file allocates no index per record.
    std::vector<RecordFieldEntry> fieldTable_;
    // Name slots of the records of many fields, kept the same way: the
    // index of a field in its record, or -1.
    std::vector<int32_t> nameSlots_;
    int liveRecords_ = 0;
    // The uncommitted record writing straight into the buffer's end; its
    // bytes are not part of the file until it commits.
    CRecord* openRecord_ = nullptr;
    // Resolved to a file-system path when the disk is used.
    std::wstring widePath_;
    float version_ = 0;
    // The file image not yet in the temporary file: the header until the
    // first write there, the committed records since, then the fields of
    // the open record, if any.
    RecordWriteBuffer writeBuffer_;
    // Committed records whose bytes are still in the buffer: a record
    // written to again after its commit starts from them.
    std::vector<CRecord*> committedInBuffer_;
    bool anyCommitted_ = false;
    // Texts that need the code page are converted here before they are
    // copied into a record.
    std::string textScratch_;
    // The temporary file the committed records go to. Once it cannot be
    // made, Save writes everything from the buffer; once a write to it
    // fails, the next Save fails with that write's errno.
    std::unique_ptr<os::PendingFile> pending_;
    bool streamOff_ = false;
    int streamError_ = 0;
    // Records left memory for the temporary file, which alone holds them.
    bool letGo_ = false;
    // Set when the temporary file holding records let go of was lost: the
    // errno every later Save fails with.
    int lostError_ = 0;
    os::FileBytes body_;
    int32_t bodyLength_ = 0;
    int32_t cursor_ = 0;
    bool error_ = false;
    int readError_ = 0;
    RecordDamage damage_ = RecordDamage::None;
};
