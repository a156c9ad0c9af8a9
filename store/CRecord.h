#pragma once
// One record of a CRecordFile (the byte layout is at the top of
// CRecordFile.h). The same serializer code reads and writes: in write mode
// the setters append fields and Commit hands the record to the file; in read
// mode the constructor consumes the next record of the file, the getters copy
// values out and Commit does nothing. A getter changes its target only when
// the record holds the name with the getter's own type, except GetBool,
// which always writes its target, and GetColorCompat.
#include "model/CColorRGBA.h"
#include "model/CIntRect.h"
#include "model/CUnitValue.h"
#include "store/RecordDamage.h"
#include "store/RecordFieldEntry.h"
#include "store/RecordWriteBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CRecordFile;

class CRecord {
public:
    struct Field {
        char type;
        int32_t offset;  // of the value within the field area
        int32_t size;
    };

    explicit CRecord(CRecordFile& file);
    ~CRecord();
    CRecord(const CRecord&) = delete;
    CRecord& operator=(const CRecord&) = delete;

    // Write mode: prefixes the fields with their length and appends the
    // record to the file. A record never committed leaves no trace.
    void Commit();

    // Names longer than 127 bytes in the code page cannot be stored; such a
    // field is left out.
    CRecord& SetString(std::wstring_view name, std::wstring_view value);
    CRecord& SetInt(std::wstring_view name, int32_t value);
    CRecord& SetFloat(std::wstring_view name, float value);
    CRecord& SetRect(std::wstring_view name, const CIntRect& value);
    // A null length is stored as an absent length (SetNull).
    CRecord& SetUnitValue(std::wstring_view name, const CUnitValue* value);
    void SetNull(std::wstring_view name);
    CRecord& SetBool(std::wstring_view name, bool value);
    CRecord& SetByte(std::wstring_view name, uint8_t value);
    CRecord& SetChar(std::wstring_view name, char value);
    CRecord& SetInt64(std::wstring_view name, int64_t value);
    CRecord& SetFloatPair(std::wstring_view name, float first, float second);
    CRecord& SetColor(std::wstring_view name, const CColorRGBA& value);

    CRecord& GetString(std::wstring_view name, std::wstring& target);
    CRecord& GetInt(std::wstring_view name, int32_t& target);
    CRecord& GetFloat(std::wstring_view name, float& target);
    CRecord& GetRect(std::wstring_view name, CIntRect& target);
    // Does nothing for a null target.
    CRecord& GetUnitValue(std::wstring_view name, CUnitValue* target);
    // True only for a stored '1'; false when missing or of another type.
    CRecord& GetBool(std::wstring_view name, bool& target);
    CRecord& GetByte(std::wstring_view name, uint8_t& target);
    CRecord& GetChar(std::wstring_view name, char& target);
    CRecord& GetInt64(std::wstring_view name, int64_t& target);
    CRecord& GetFloatPair(std::wstring_view name, float& first, float& second);
    CRecord& GetColor(std::wstring_view name, CColorRGBA& target);
    // Files before version 2.0 hold a colour as an int32 COLORREF.
    CRecord& GetColorCompat(std::wstring_view name, CColorRGBA& target);

    // Exact, case-sensitive lookup.
    std::optional<Field> FindField(std::wstring_view name) const;
    // Distinct names read; readers bound counts stored inside the record by
    // it.
    int GetFieldCount() const { return distinctFields_; }
    // Damage found by a reader of this record's content (a count that its
    // fields cannot hold); reported through the file, in read mode only.
    void ReportDamage(RecordDamage check);

private:
    friend class CRecordFile;

    void Parse();
    // Indexes the record's fields up to the first damage, which it returns.
    RecordDamage IndexFields(int32_t length);
    void MarkRepeatedNames();
    bool RepeatsEarlier(int32_t index) const;
    void IndexNames();
    bool SameName(const RecordFieldEntry& field, std::wstring_view name) const;
    bool SameNames(const RecordFieldEntry& a, const RecordFieldEntry& b) const;
    std::wstring StoredName(const RecordFieldEntry& field) const;
    const RecordFieldEntry* Lookup(std::wstring_view name) const;
    // Lookup of a name that is not the next field.
    const RecordFieldEntry* Search(std::wstring_view name) const;
    RecordFieldEntry& At(int32_t index) const;
    // Where the fields being written go: the file's buffer while this
    // record is the one open at its end, else the record's own bytes.
    RecordWriteBuffer& Sink();
    // Moves this record's bytes out of the file's buffer into its own.
    void Detach();
    // A field of fixed size, its value the words in order.
    template <class... Words>
    void AppendField(std::wstring_view name, char type, Words... words);
    char* WriteHeader(RecordWriteBuffer& out, std::wstring_view name, char type, size_t valueRoom);
    char* WriteConvertedHeader(RecordWriteBuffer& out, std::wstring_view name, char type, size_t valueRoom);
    // The value bytes of the named field when it has that type, else null.
    const uint8_t* Value(std::wstring_view name, char type) const;
    template <class T>
    CRecord& GetScalar(std::wstring_view name, char type, T& target);

    CRecordFile& file_;
    // Read mode: the field area's offset in the body. Write mode: the
    // offset of the length word in the file's buffer while the record's
    // bytes are there.
    int32_t start_ = 0;
    // Write mode: the record's own bytes, once it no longer writes into the
    // file's buffer.
    RecordWriteBuffer bytes_;
    bool inFileBuffer_ = false;
    bool committed_ = false;
    // This record's fields in the file's field table.
    int32_t first_ = 0;
    int32_t count_ = 0;
    int distinctFields_ = 0;
    // Readers mostly ask for the fields in the order they were written.
    mutable int32_t next_ = 0;
    // Records of many fields: their names hashed into slots of the file's
    // slot table (open addressing, a power of two of them).
    int32_t slotFirst_ = 0;
    int32_t slotCount_ = 0;
};
