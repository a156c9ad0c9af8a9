#pragma once
// The stored form of an element's parsed data calls: one record with the
// keys "<i>0" (text) and "<i>1" (kind) per call.
#include <memory>

class CFunCallRecord;
class CRecordFile;

// Writes nothing for a null record or one without calls.
void WriteFunCallRecord(const CFunCallRecord* calls, CRecordFile& file);
// Reads nothing for a count below 1; otherwise a new call record in the
// slot takes the next record of the file.
void ReadFunCallRecord(std::unique_ptr<CFunCallRecord>& slot, CRecordFile& file, int count);
