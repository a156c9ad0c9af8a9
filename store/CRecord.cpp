#include "store/CRecord.h"

#include "store/CRecordFile.h"
#include "store/RecordBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

static_assert(std::endian::native == std::endian::little, "record files are little-endian");

namespace {

// Records holding more fields than this look names up through a table of
// name slots instead of walking their fields.
constexpr int32_t kLinearLookupFields = 256;

// Names of up to eight ASCII characters, nearly all of them, hash as one
// word of their bytes; others character by character.
constexpr size_t kWordNameBytes = 8;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;
constexpr uint32_t kHashStart = 2166136261u;

uint32_t HashStep(uint32_t hash, uint32_t ch)
{
    return (hash ^ ch) * 16777619u;
}

uint32_t HashWord(uint64_t word, size_t length)
{
    return static_cast<uint32_t>(((word ^ length) * 0x9E3779B97F4A7C15ull) >> 32);
}

// The low `length` bytes of a word, for lengths up to a word.
constexpr std::array<uint64_t, kWordNameBytes + 1> kLowBytes = [] {
    std::array<uint64_t, kWordNameBytes + 1> masks{};
    for (size_t length = 0; length < kWordNameBytes; ++length)
        masks[length] = (uint64_t(1) << (8 * length)) - 1;
    masks[kWordNameBytes] = ~uint64_t(0);
    return masks;
}();

uint32_t HashName(std::wstring_view name)
{
    if (name.size() <= kWordNameBytes) {
        uint64_t word = 0;
        bool ascii = true;
        for (size_t i = 0; i < name.size(); ++i) {
            ascii = ascii && name[i] >= 0 && name[i] < 0x80;
            word |= uint64_t(static_cast<uint8_t>(name[i])) << (8 * i);
        }
        if (ascii)
            return HashWord(word, name.size());
    }
    uint32_t hash = kHashStart;
    for (wchar_t ch : name)
        hash = HashStep(hash, static_cast<uint32_t>(ch));
    return hash;
}

// The stored name's length up to its first NUL, its hash (as HashName of
// the same characters) and whether it is plain ASCII. `readable` bytes
// from `name` on may be read: those past the name are masked off.
struct StoredNameFacts {
    int32_t length;
    uint32_t hash;
    bool ascii;
};

StoredNameFacts ScanStoredName(const uint8_t* name, int32_t nameLength, int32_t readable)
{
    if (nameLength <= int32_t(kWordNameBytes) && readable >= int32_t(kWordNameBytes)) {
        uint64_t word;
        std::memcpy(&word, name, sizeof word);
        const uint64_t mask = kLowBytes[size_t(nameLength)];
        word &= mask;
        // Bytes past the name count as non-zero; the lowest zero byte left
        // ends the name.
        const uint64_t probe = word | ~mask;
        const uint64_t zeros = (probe - kLowBits) & ~probe & kHighBits;
        int32_t length = nameLength;
        if (zeros) {
            length = int32_t(std::countr_zero(zeros) / 8);
            word &= kLowBytes[size_t(length)];
        }
        if ((word & kHighBits) == 0)
            return {length, HashWord(word, size_t(length)), true};
        return {length, 0, false};
    }
    uint32_t hash = kHashStart;
    uint32_t bits = 0;
    uint64_t word = 0;
    int32_t length = 0;
    for (; length < nameLength && name[length] != 0; ++length) {
        bits |= name[length];
        hash = HashStep(hash, name[length]);
        if (length < int32_t(kWordNameBytes))
            word |= uint64_t(name[length]) << (8 * length);
    }
    if (bits >= 0x80)
        return {length, 0, false};
    return {length, length <= int32_t(kWordNameBytes) ? HashWord(word, size_t(length)) : hash, true};
}

// The name as it is looked up: up to its first NUL. Names are a few
// characters long, too short to be worth a library call.
std::wstring_view LookedUpName(std::wstring_view name)
{
    size_t length = 0;
    while (length < name.size() && name[length] != L'\0')
        ++length;
    return name.substr(0, length);
}

// One bit per name hash seen: a name whose bit is clear is new without a
// look at the fields before it. About sixteen bits a field keep those looks
// rare; a record of up to four fields clears one word.
class SeenNames {
public:
    static constexpr uint32_t kMaxFields = kLinearLookupFields;

    explicit SeenNames(uint32_t fields)
    {
        const uint32_t bits = std::max<uint32_t>(64, std::bit_ceil(std::min(fields, kMaxFields) * kBitsPerField));
        shift_ = 32 - std::countr_zero(bits);
        // A clear of constant size is a few plain stores; most records
        // need no more.
        std::fill_n(words_, kFewWords, uint64_t(0));
        if (bits / 64 > kFewWords)
            std::fill_n(words_ + kFewWords, bits / 64 - kFewWords, uint64_t(0));
    }

    // Marks the hash seen; true when it may have been seen before.
    bool Mark(uint32_t hash)
    {
        const uint32_t bit = hash >> shift_;
        uint64_t& word = words_[bit / 64];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        const bool seen = (word & mask) != 0;
        word |= mask;
        return seen;
    }

private:
    static constexpr uint32_t kBitsPerField = 16;
    static constexpr uint32_t kFewWords = 8;
    uint64_t words_[kMaxFields * kBitsPerField / 64];
    int shift_;
};

// The fields a record of `length` bytes is expected to hold, for sizing a
// SeenNames before they are counted; a field takes about eight bytes.
uint32_t ExpectedFields(int32_t length)
{
    return static_cast<uint32_t>(length / 8 + 1);
}

// Copies the text narrowed into `out`; true when every character is plain
// ASCII and none is NUL, so that the copy is the text's stored form. One
// pass without an early exit: texts and names are short and nearly all
// plain. A NUL sets every bit of ch - 1, so one test finds it and the
// characters above ASCII alike.
bool NarrowPlain(std::wstring_view text, char* out)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<uint32_t>(text[i]);
        bits |= ch | (ch - 1);
        out[i] = static_cast<char>(ch);
    }
    return bits < 0x80;
}

constexpr size_t kMaxNameBytes = 127;
constexpr size_t kLengthBytes = 4;

// Value size of each type by its character; -1 for the text type, whose
// size is stored, and for characters that are no type. A table, as a switch
// in the indexing loop costs a branch per field.
constexpr std::array<int8_t, 256> kFixedSizes = [] {
    std::array<int8_t, 256> sizes{};
    sizes.fill(-1);
    sizes['1'] = sizes['2'] = 4;
    sizes['3'] = 16;
    sizes['4'] = sizes['8'] = sizes['9'] = 8;
    sizes['5'] = 20;
    sizes['6'] = 0;
    sizes['7'] = 1;
    sizes['a'] = 5;
    return sizes;
}();

}

CRecord::CRecord(CRecordFile& file) : file_(file)
{
    if (!file_.readMode_) {
        // Only one record writes into the file's buffer at a time: one
        // still open there moves its bytes aside, so records commit in the
        // order they commit, whatever order they were made in.
        if (file_.openRecord_)
            file_.openRecord_->Detach();
        start_ = static_cast<int32_t>(file_.writeBuffer_.Size());
        file_.writeBuffer_.Room(kLengthBytes);
        file_.writeBuffer_.Keep(kLengthBytes);
        file_.openRecord_ = this;
        inFileBuffer_ = true;
        return;
    }
    ++file_.liveRecords_;
    first_ = static_cast<int32_t>(file_.fieldTable_.size());
    slotFirst_ = static_cast<int32_t>(file_.nameSlots_.size());
    if (!file_.error_)
        Parse();
}

CRecord::~CRecord()
{
    if (!file_.readMode_) {
        if (file_.openRecord_ == this) {
            file_.writeBuffer_.Truncate(static_cast<size_t>(start_));
            file_.openRecord_ = nullptr;
        } else if (inFileBuffer_ && committed_) {
            file_.Forget(this);
        }
        return;
    }
    std::vector<RecordFieldEntry>& table = file_.fieldTable_;
    std::vector<int32_t>& slots = file_.nameSlots_;
    if (--file_.liveRecords_ == 0) {
        table.clear();
        slots.clear();
        return;
    }
    if (static_cast<size_t>(first_ + count_) == table.size())
        table.resize(static_cast<size_t>(first_));
    if (static_cast<size_t>(slotFirst_ + slotCount_) == slots.size())
        slots.resize(static_cast<size_t>(slotFirst_));
}

inline RecordWriteBuffer& CRecord::Sink()
{
    if (inFileBuffer_ && committed_)
        Detach();
    return inFileBuffer_ ? file_.writeBuffer_ : bytes_;
}

void CRecord::Detach()
{
    RecordWriteBuffer& buffer = file_.writeBuffer_;
    const size_t fields = static_cast<size_t>(start_) + kLengthBytes;
    uint32_t length = static_cast<uint32_t>(buffer.Size() - fields);
    if (committed_)
        std::memcpy(&length, buffer.Data() + start_, sizeof length);
    bytes_.Truncate(0);
    bytes_.Append(buffer.Data() + fields, length);
    if (committed_) {
        file_.Forget(this);
    } else {
        buffer.Truncate(static_cast<size_t>(start_));
        file_.openRecord_ = nullptr;
    }
    inFileBuffer_ = false;
}

void CRecord::Commit()
{
    if (file_.readMode_ || file_.error_)
        return;
    RecordWriteBuffer& buffer = file_.writeBuffer_;
    if (file_.openRecord_ == this) {
        const auto length = static_cast<uint32_t>(buffer.Size() - static_cast<size_t>(start_) - kLengthBytes);
        std::memcpy(buffer.Data() + start_, &length, sizeof length);
        file_.openRecord_ = nullptr;
        committed_ = true;
        file_.committedInBuffer_.push_back(this);
        file_.RecordCommitted();
        return;
    }
    // Committed before, or made before the record now open: the record goes
    // after the committed ones, so the open one moves aside.
    if (inFileBuffer_)
        Detach();
    if (file_.openRecord_)
        file_.openRecord_->Detach();
    const auto length = static_cast<uint32_t>(bytes_.Size());
    buffer.Append(&length, sizeof length);
    buffer.Append(bytes_.View());
    file_.RecordCommitted();
}

void CRecord::ReportDamage(RecordDamage check)
{
    if (file_.readMode_)
        file_.ReportDamage(check);
}

void CRecord::Parse()
{
    int32_t rest = file_.bodyLength_ - file_.cursor_;
    // Readers may ask for one record more than the file holds; past the
    // last record there is nothing to read and nothing is wrong.
    if (rest <= 0)
        return;
    if (rest < 4)
        return file_.ReportDamage(RecordDamage::RecordLengthPastBody);
    int32_t length = LoadValue<int32_t>(file_.body_.data() + file_.cursor_);
    if (length < 0)
        return file_.ReportDamage(RecordDamage::NegativeLength);
    if (length > rest - 4)
        return file_.ReportDamage(RecordDamage::RecordLengthPastBody);
    start_ = file_.cursor_ + 4;
    area_ = file_.body_.data() + start_;
    file_.cursor_ = start_ + length;
    const RecordDamage damage = IndexFields(length);
    if (damage != RecordDamage::None)
        file_.ReportDamage(damage);
}

RecordDamage CRecord::IndexFields(int32_t length)
{
    // Everything used per field is held in locals: the entries are written
    // through char members, which may alias anything the compiler would
    // otherwise reload.
    const uint8_t* const area = area_;
    const int32_t bodyRest = file_.bodyLength_ - start_;
    std::vector<RecordFieldEntry>& table = file_.fieldTable_;
    int32_t count = 0;
    int32_t position = 0;
    RecordDamage damage = RecordDamage::None;
    // Repeated names are marked as the fields are indexed while every name
    // is short ASCII, the common record; others are marked afterwards.
    SeenNames seen(ExpectedFields(length));
    bool markedHere = true;
    int32_t repeats = 0;
    while (position < length) {
        if (length - position < 2) {
            damage = RecordDamage::FieldHeaderPastRecord;
            break;
        }
        const auto nameLength = static_cast<int8_t>(area[position]);
        const auto type = static_cast<char>(area[position + 1]);
        position += 2;
        if (nameLength < 0) {
            damage = RecordDamage::NegativeNameLength;
            break;
        }
        int32_t size = kFixedSizes[static_cast<uint8_t>(type)];
        if (type == '0') {
            if (length - position < 4) {
                damage = RecordDamage::FieldHeaderPastRecord;
                break;
            }
            size = LoadValue<int32_t>(area + position);
            position += 4;
            if (size < 0) {
                damage = RecordDamage::NegativeLength;
                break;
            }
        } else if (size < 0) {
            damage = RecordDamage::UnknownType;
            break;
        }
        if (length - position < nameLength) {
            damage = RecordDamage::NamePastRecord;
            break;
        }
        const int32_t nameOffset = position;
        position += nameLength;
        if (length - position < size) {
            damage = RecordDamage::ValuePastRecord;
            break;
        }
        // A name may be read a word at a time up to the body's end.
        const StoredNameFacts name = ScanStoredName(area + nameOffset, nameLength, bodyRest - nameOffset);
        table.push_back({nameOffset, name.length, position, size, name.hash, type, name.ascii, false});
        markedHere = markedHere && name.ascii && count < int32_t(SeenNames::kMaxFields);
        if (markedHere && seen.Mark(name.hash) && RepeatsEarlier(count)) {
            table.back().repeated = true;
            ++repeats;
        }
        ++count;
        position += size;
    }
    count_ = count;
    if (markedHere) {
        distinctFields_ = count - repeats;
        return damage;
    }
    for (int32_t i = 0; i < count_; ++i)
        At(i).repeated = false;
    // Names in the code page are hashed as the text they read as.
    for (int32_t i = 0; i < count_; ++i)
        if (!At(i).asciiName)
            At(i).hash = HashName(StoredName(At(i)));
    MarkRepeatedNames();
    return damage;
}

std::wstring CRecord::StoredName(const RecordFieldEntry& field) const
{
    const auto* name = reinterpret_cast<const char*>(area_ + field.nameOffset);
    return FromRecordBytes({name, size_t(field.nameLength)});
}

// `name` counts up to its first NUL, as every looked-up name does.
inline bool CRecord::SameName(const RecordFieldEntry& field, std::wstring_view name) const
{
    if (!field.asciiName)
        return StoredName(field) == LookedUpName(name);
    const auto length = static_cast<size_t>(field.nameLength);
    if (name.size() < length || (name.size() > length && name[length] != L'\0'))
        return false;
    // A stored ASCII name holds no NUL, so matching characters are no NUL
    // either.
    const uint8_t* stored = area_ + field.nameOffset;
    for (size_t i = 0; i < length; ++i)
        if (static_cast<uint32_t>(name[i]) != stored[i])
            return false;
    return true;
}

inline bool CRecord::SameNames(const RecordFieldEntry& a, const RecordFieldEntry& b) const
{
    if (a.hash != b.hash)
        return false;
    if (a.asciiName && b.asciiName) {
        return a.nameLength == b.nameLength
            && std::memcmp(area_ + a.nameOffset, area_ + b.nameOffset, size_t(a.nameLength)) == 0;
    }
    return StoredName(a) == StoredName(b);
}

void CRecord::MarkRepeatedNames()
{
    // A repeated name keeps its first field.
    if (count_ > kLinearLookupFields) {
        IndexNames();
        distinctFields_ = count_;
        for (int32_t i = 0; i < count_; ++i)
            distinctFields_ -= At(i).repeated ? 1 : 0;
        return;
    }
    SeenNames seen(static_cast<uint32_t>(count_));
    int32_t distinct = 0;
    for (int32_t i = 0; i < count_; ++i) {
        RecordFieldEntry& field = At(i);
        if (seen.Mark(field.hash))
            field.repeated = RepeatsEarlier(i);
        distinct += field.repeated ? 0 : 1;
    }
    distinctFields_ = distinct;
}

bool CRecord::RepeatsEarlier(int32_t index) const
{
    const RecordFieldEntry* fields = &At(0);
    for (int32_t j = 0; j < index; ++j)
        if (fields[j].hash == fields[index].hash && !fields[j].repeated && SameNames(fields[j], fields[index]))
            return true;
    return false;
}

void CRecord::IndexNames()
{
    constexpr int32_t kEmpty = -1;
    slotCount_ = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(count_) * 2));
    file_.nameSlots_.resize(static_cast<size_t>(slotFirst_ + slotCount_), kEmpty);
    int32_t* slots = file_.nameSlots_.data() + slotFirst_;
    RecordFieldEntry* fields = &At(0);
    const uint32_t mask = static_cast<uint32_t>(slotCount_ - 1);
    for (int32_t i = 0; i < count_; ++i) {
        uint32_t slot = fields[i].hash & mask;
        for (; slots[slot] != kEmpty; slot = (slot + 1) & mask) {
            const RecordFieldEntry& earlier = fields[slots[slot]];
            if (earlier.hash == fields[i].hash && SameNames(earlier, fields[i])) {
                fields[i].repeated = true;
                break;
            }
        }
        if (!fields[i].repeated)
            slots[slot] = i;
    }
}

const RecordFieldEntry* CRecord::Search(std::wstring_view name) const
{
    const RecordFieldEntry* fields = &At(0);
    name = LookedUpName(name);
    const uint32_t hash = HashName(name);
    auto matches = [&](int32_t index) {
        return fields[index].hash == hash && !fields[index].repeated && SameName(fields[index], name);
    };
    int32_t index = -1;
    if (slotCount_ == 0) {
        for (int32_t i = 0; i < count_ && index < 0; ++i)
            index = matches(i) ? i : -1;
    } else {
        const int32_t* slots = file_.nameSlots_.data() + slotFirst_;
        const uint32_t mask = static_cast<uint32_t>(slotCount_ - 1);
        for (uint32_t slot = hash & mask; slots[slot] >= 0 && index < 0; slot = (slot + 1) & mask)
            index = matches(slots[slot]) ? slots[slot] : -1;
    }
    if (index < 0)
        return nullptr;
    next_ = index + 1;
    return &fields[index];
}

// Writes the field's header and name at the end of `out`, with room for
// `valueRoom` bytes after them, and keeps nothing yet: where the value
// goes, or null when the name cannot be stored.
inline char* CRecord::WriteHeader(RecordWriteBuffer& out, std::wstring_view name, char type, size_t valueRoom)
{
    const size_t headerSize = type == '0' ? 2 + kLengthBytes : 2;
    if (name.size() > kMaxNameBytes)
        return WriteConvertedHeader(out, name, type, valueRoom);
    char* header = out.Room(headerSize + name.size() + valueRoom);
    // Names are short ASCII keys, copied straight in; others go through the
    // code page.
    if (!NarrowPlain(name, header + headerSize))
        return WriteConvertedHeader(out, name, type, valueRoom);
    header[0] = static_cast<char>(name.size());
    header[1] = type;
    return header + headerSize + name.size();
}

// WriteHeader for a name that is not plain ASCII, holds a NUL (which ends
// it) or is too long unless a NUL cuts it.
char* CRecord::WriteConvertedHeader(RecordWriteBuffer& out, std::wstring_view name, char type, size_t valueRoom)
{
    const size_t headerSize = type == '0' ? 2 + kLengthBytes : 2;
    const std::string converted = ToRecordBytes(name);
    if (converted.size() > kMaxNameBytes)
        return nullptr;
    char* header = out.Room(headerSize + converted.size() + valueRoom);
    std::memcpy(header + headerSize, converted.data(), converted.size());
    header[0] = static_cast<char>(converted.size());
    header[1] = type;
    return header + headerSize + converted.size();
}

template <class... Words>
void CRecord::AppendField(std::wstring_view name, char type, Words... words)
{
    if (file_.readMode_)
        return;
    RecordWriteBuffer& out = Sink();
    char* at = WriteHeader(out, name, type, (sizeof words + ... + 0));
    if (!at)
        return;
    // Each word goes straight to its place: a value gathered on the stack
    // first would be read back in other widths than it was written in,
    // which stalls the copy.
    ((std::memcpy(at, &words, sizeof words), at += sizeof words), ...);
    out.KeepTo(at);
}

CRecord& CRecord::SetString(std::wstring_view name, std::wstring_view value)
{
    if (file_.readMode_)
        return *this;
    RecordWriteBuffer& out = Sink();
    const size_t start = out.Size();
    char* text = WriteHeader(out, name, '0', value.size());
    if (!text)
        return *this;
    // Plain texts are narrowed straight into the record; others, and texts
    // a NUL ends early, are converted beside it.
    size_t size = value.size();
    if (!NarrowPlain(value, text)) {
        out.KeepTo(text);
        std::string& converted = file_.textScratch_;
        converted.clear();
        AppendRecordBytes(value, converted);
        size = converted.size();
        text = out.Room(size);
        std::memcpy(text, converted.data(), size);
    }
    out.KeepTo(text + size);
    const auto textLength = static_cast<uint32_t>(size);
    std::memcpy(out.Data() + start + 2, &textLength, sizeof textLength);
    return *this;
}

CRecord& CRecord::SetInt(std::wstring_view name, int32_t value)
{
    AppendField(name, '1', value);
    return *this;
}

CRecord& CRecord::SetFloat(std::wstring_view name, float value)
{
    AppendField(name, '2', value);
    return *this;
}

CRecord& CRecord::SetRect(std::wstring_view name, const CIntRect& value)
{
    AppendField(name, '3', value.left, value.top, value.right, value.bottom);
    return *this;
}

CRecord& CRecord::SetUnitValue(std::wstring_view name, const CUnitValue* value)
{
    if (!value) {
        SetNull(name);
        return *this;
    }
    AppendField(name, '5', value->fracPart, value->value, value->pixel, value->unit, value->intPart);
    return *this;
}

void CRecord::SetNull(std::wstring_view name)
{
    AppendField(name, '6');
}

CRecord& CRecord::SetBool(std::wstring_view name, bool value)
{
    return SetChar(name, value ? '1' : '0');
}

CRecord& CRecord::SetByte(std::wstring_view name, uint8_t value)
{
    AppendField(name, '7', value);
    return *this;
}

CRecord& CRecord::SetChar(std::wstring_view name, char value)
{
    AppendField(name, '7', value);
    return *this;
}

CRecord& CRecord::SetInt64(std::wstring_view name, int64_t value)
{
    AppendField(name, '8', value);
    return *this;
}

CRecord& CRecord::SetFloatPair(std::wstring_view name, float first, float second)
{
    AppendField(name, '9', first, second);
    return *this;
}

CRecord& CRecord::SetColor(std::wstring_view name, const CColorRGBA& value)
{
    AppendField(name, 'a', value.red, value.green, value.blue, value.alpha, uint8_t(value.unset ? '1' : '0'));
    return *this;
}

std::optional<CRecord::Field> CRecord::FindField(std::wstring_view name) const
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field)
        return std::nullopt;
    return Field{field->type, field->offset, field->size};
}

CRecord& CRecord::GetColorCompat(std::wstring_view name, CColorRGBA& target)
{
    if (file_.version_ >= 2.0f)
        return GetColor(name, target);
    int32_t colorRef = -1;
    GetInt(name, colorRef);
    if (colorRef < 0)
        return *this;
    target.red = uint8_t(colorRef);
    target.green = uint8_t(colorRef >> 8);
    target.blue = uint8_t(colorRef >> 16);
    target.alpha = 255;
    target.unset = 0;
    return *this;
}
