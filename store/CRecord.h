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
#include "store/CRecordFile.h"
#include "store/RecordBytes.h"
#include "store/RecordDamage.h"
#include "store/RecordFieldEntry.h"
#include "store/RecordWriteBuffer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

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
    // The next field when it holds the name as a reader writes it (ASCII, no
    // NUL), else null and Search decides. Readers mostly ask in the order
    // written; the getters are inline so that a literal key is compared as
    // constants.
    const RecordFieldEntry* NextNamed(std::wstring_view name) const;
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
    template <class T>
    static T LoadValue(const uint8_t* at);
    // A stored NaN or infinity counts as missing, so the target keeps the
    // value its constructor gave it.
    static bool AllFinite(std::initializer_list<float> values);
    // The five words of a length in file order, which is not the order of
    // CUnitValue's members.
    struct UnitValueWords {
        float fracPart;
        float value;
        float pixel;
        int32_t unit;
        int32_t intPart;
    };
    static_assert(sizeof(UnitValueWords) == 20);

    CRecordFile& file_;
    // Read mode: the field area's offset in the body. Write mode: the
    // offset of the length word in the file's buffer while the record's
    // bytes are there.
    int32_t start_ = 0;
    // Write mode: the record's own bytes, once it no longer writes into the
    // file's buffer.
    RecordWriteBuffer bytes_;
    // Read mode: the field area in the file's body.
    const uint8_t* area_ = nullptr;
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

inline RecordFieldEntry& CRecord::At(int32_t index) const
{
    return file_.fieldTable_.data()[first_ + index];
}

inline const RecordFieldEntry* CRecord::NextNamed(std::wstring_view name) const
{
    if (next_ >= count_)
        return nullptr;
    const RecordFieldEntry& field = At(next_);
    if (field.repeated || !field.asciiName || static_cast<size_t>(field.nameLength) != name.size())
        return nullptr;
    const uint8_t* stored = area_ + field.nameOffset;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<uint32_t>(name[i]) != stored[i])
            return nullptr;
    ++next_;
    return &field;
}

inline const RecordFieldEntry* CRecord::Lookup(std::wstring_view name) const
{
    if (const RecordFieldEntry* field = NextNamed(name))
        return field;
    return count_ == 0 ? nullptr : Search(name);
}

template <class T>
inline T CRecord::LoadValue(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline bool CRecord::AllFinite(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

inline const uint8_t* CRecord::Value(std::wstring_view name, char type) const
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field || field->type != type)
        return nullptr;
    return area_ + field->offset;
}

template <class T>
inline CRecord& CRecord::GetScalar(std::wstring_view name, char type, T& target)
{
    if (const uint8_t* value = Value(name, type))
        target = LoadValue<T>(value);
    return *this;
}

inline CRecord& CRecord::GetString(std::wstring_view name, std::wstring& target)
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field || field->type != '0')
        return *this;
    const auto* text = reinterpret_cast<const char*>(area_ + field->offset);
    AssignFromRecordBytes({text, size_t(field->size)}, target);
    return *this;
}

inline CRecord& CRecord::GetInt(std::wstring_view name, int32_t& target)
{
    return GetScalar(name, '1', target);
}

inline CRecord& CRecord::GetFloat(std::wstring_view name, float& target)
{
    const uint8_t* value = Value(name, '2');
    if (value && AllFinite({LoadValue<float>(value)}))
        target = LoadValue<float>(value);
    return *this;
}

inline CRecord& CRecord::GetRect(std::wstring_view name, CIntRect& target)
{
    if (const uint8_t* value = Value(name, '3')) {
        target.left = LoadValue<int32_t>(value);
        target.top = LoadValue<int32_t>(value + 4);
        target.right = LoadValue<int32_t>(value + 8);
        target.bottom = LoadValue<int32_t>(value + 12);
    }
    return *this;
}

inline CRecord& CRecord::GetUnitValue(std::wstring_view name, CUnitValue* target)
{
    const uint8_t* value = target ? Value(name, '5') : nullptr;
    if (!value)
        return *this;
    const auto words = LoadValue<UnitValueWords>(value);
    if (!AllFinite({words.fracPart, words.value, words.pixel}))
        return *this;
    target->fracPart = words.fracPart;
    target->value = words.value;
    target->pixel = words.pixel;
    target->unit = words.unit;
    target->intPart = words.intPart;
    return *this;
}

inline CRecord& CRecord::GetBool(std::wstring_view name, bool& target)
{
    const uint8_t* value = Value(name, '7');
    target = value && *value == '1';
    return *this;
}

inline CRecord& CRecord::GetByte(std::wstring_view name, uint8_t& target)
{
    return GetScalar(name, '7', target);
}

inline CRecord& CRecord::GetChar(std::wstring_view name, char& target)
{
    return GetScalar(name, '7', target);
}

inline CRecord& CRecord::GetInt64(std::wstring_view name, int64_t& target)
{
    return GetScalar(name, '8', target);
}

inline CRecord& CRecord::GetFloatPair(std::wstring_view name, float& first, float& second)
{
    const uint8_t* value = Value(name, '9');
    if (value && AllFinite({LoadValue<float>(value), LoadValue<float>(value + 4)})) {
        first = LoadValue<float>(value);
        second = LoadValue<float>(value + 4);
    }
    return *this;
}

inline CRecord& CRecord::GetColor(std::wstring_view name, CColorRGBA& target)
{
    if (const uint8_t* value = Value(name, 'a')) {
        target.red = value[0];
        target.green = value[1];
        target.blue = value[2];
        target.alpha = value[3];
        target.unset = value[4] == '1' ? 1 : 0;
    }
    return *this;
}
