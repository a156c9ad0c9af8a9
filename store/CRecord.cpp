#include "store/CRecord.h"

#include "store/CRecordFile.h"
#include "store/RecordBytes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

static_assert(std::endian::native == std::endian::little, "record files are little-endian");

namespace {

// Records holding more fields than this look names up through an index
// sorted by hash instead of walking their fields.
constexpr int32_t kLinearLookupFields = 16;

constexpr uint32_t kHashStart = 2166136261u;

uint32_t HashStep(uint32_t hash, uint32_t ch)
{
    return (hash ^ ch) * 16777619u;
}

uint32_t HashName(std::wstring_view name)
{
    uint32_t hash = kHashStart;
    for (wchar_t ch : name)
        hash = HashStep(hash, static_cast<uint32_t>(ch));
    return hash;
}

// The name as it is looked up: up to its first NUL.
std::wstring_view LookedUpName(std::wstring_view name)
{
    return name.substr(0, name.find(L'\0'));
}

constexpr size_t kMaxNameBytes = 127;

// Value size of each fixed-size type; -1 for the text type, whose size is
// stored, and for characters that are no type.
int32_t FixedSize(char type)
{
    switch (type) {
    case '1': case '2': return 4;
    case '3': return 16;
    case '4': case '8': case '9': return 8;
    case '5': return 20;
    case '6': return 0;
    case '7': return 1;
    case 'a': return 5;
    default: return -1;
    }
}

template <class T>
T Load(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A stored NaN or infinity counts as missing, so the target keeps the value
// its constructor gave it.
bool AllFinite(std::initializer_list<float> values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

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

}

CRecord::CRecord(CRecordFile& file) : file_(file)
{
    constexpr size_t kRecordEstimate = 256;
    if (!file_.readMode_) {
        bytes_.reserve(kRecordEstimate);
        return;
    }
    ++file_.liveRecords_;
    first_ = static_cast<int32_t>(file_.fieldTable_.size());
    if (!file_.error_)
        Parse();
}

CRecord::~CRecord()
{
    if (!file_.readMode_)
        return;
    std::vector<RecordFieldEntry>& table = file_.fieldTable_;
    if (--file_.liveRecords_ == 0)
        table.clear();
    else if (static_cast<size_t>(first_ + count_) == table.size())
        table.resize(static_cast<size_t>(first_));
}

RecordFieldEntry& CRecord::At(int32_t index) const
{
    return file_.fieldTable_.data()[first_ + index];
}

void CRecord::Commit()
{
    if (file_.readMode_ || file_.error_)
        return;
    auto length = static_cast<uint32_t>(bytes_.size());
    std::string& buffer = file_.writeBuffer_;
    buffer.append(reinterpret_cast<const char*>(&length), sizeof length);
    buffer.append(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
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
    int32_t length = Load<int32_t>(file_.body_.data() + file_.cursor_);
    if (length < 0)
        return file_.ReportDamage(RecordDamage::NegativeLength);
    if (length > rest - 4)
        return file_.ReportDamage(RecordDamage::RecordLengthPastBody);
    start_ = file_.cursor_ + 4;
    file_.cursor_ = start_ + length;
    int32_t position = 0;
    while (position < length)
        if (!IndexField(position, length))
            break;
    MarkRepeatedNames();
}

bool CRecord::IndexField(int32_t& position, int32_t length)
{
    const uint8_t* area = file_.body_.data() + start_;
    auto damaged = [this](RecordDamage check) {
        file_.ReportDamage(check);
        return false;
    };
    if (length - position < 2)
        return damaged(RecordDamage::FieldHeaderPastRecord);
    auto nameLength = static_cast<int8_t>(area[position]);
    char type = static_cast<char>(area[position + 1]);
    position += 2;
    if (nameLength < 0)
        return damaged(RecordDamage::NegativeNameLength);
    int32_t size = FixedSize(type);
    if (type == '0') {
        if (length - position < 4)
            return damaged(RecordDamage::FieldHeaderPastRecord);
        size = Load<int32_t>(area + position);
        position += 4;
        if (size < 0)
            return damaged(RecordDamage::NegativeLength);
    } else if (size < 0) {
        return damaged(RecordDamage::UnknownType);
    }
    if (length - position < nameLength)
        return damaged(RecordDamage::NamePastRecord);
    RecordFieldEntry field{};
    field.nameOffset = position;
    const auto* name = reinterpret_cast<const char*>(area + position);
    field.nameLength = static_cast<int32_t>(std::string_view(name, size_t(nameLength)).find('\0'));
    if (field.nameLength < 0 || field.nameLength > nameLength)
        field.nameLength = nameLength;
    position += nameLength;
    if (length - position < size)
        return damaged(RecordDamage::ValuePastRecord);
    field.type = type;
    field.offset = position;
    field.size = size;
    field.asciiName = true;
    uint32_t hash = kHashStart;
    for (int32_t i = 0; i < field.nameLength && field.asciiName; ++i) {
        field.asciiName = static_cast<unsigned char>(name[i]) < 0x80;
        hash = HashStep(hash, static_cast<unsigned char>(name[i]));
    }
    file_.fieldTable_.push_back(field);
    ++count_;
    RecordFieldEntry& stored = file_.fieldTable_.back();
    stored.hash = stored.asciiName ? hash : HashName(StoredName(stored));
    position += size;
    return true;
}

std::wstring CRecord::StoredName(const RecordFieldEntry& field) const
{
    const auto* name = reinterpret_cast<const char*>(file_.body_.data() + start_ + field.nameOffset);
    return FromRecordBytes({name, size_t(field.nameLength)});
}

bool CRecord::SameName(const RecordFieldEntry& field, std::wstring_view name) const
{
    if (!field.asciiName)
        return StoredName(field) == name;
    if (name.size() != size_t(field.nameLength))
        return false;
    const uint8_t* stored = file_.body_.data() + start_ + field.nameOffset;
    for (size_t i = 0; i < name.size(); ++i)
        if (static_cast<uint32_t>(name[i]) != stored[i])
            return false;
    return true;
}

bool CRecord::SameNames(const RecordFieldEntry& a, const RecordFieldEntry& b) const
{
    if (a.hash != b.hash)
        return false;
    if (a.asciiName && b.asciiName) {
        const uint8_t* area = file_.body_.data() + start_;
        return a.nameLength == b.nameLength
            && std::memcmp(area + a.nameOffset, area + b.nameOffset, size_t(a.nameLength)) == 0;
    }
    return StoredName(a) == StoredName(b);
}

void CRecord::MarkRepeatedNames()
{
    // A repeated name keeps its first field.
    RecordFieldEntry* fields = count_ ? &At(0) : nullptr;
    if (count_ <= kLinearLookupFields) {
        for (int32_t i = 1; i < count_; ++i)
            for (int32_t j = 0; j < i && !fields[i].repeated; ++j)
                fields[i].repeated = fields[j].hash == fields[i].hash && !fields[j].repeated
                    && SameNames(fields[j], fields[i]);
    } else {
        byHash_.reserve(size_t(count_));
        for (int32_t i = 0; i < count_; ++i)
            byHash_.push_back({fields[i].hash, i});
        std::sort(byHash_.begin(), byHash_.end());
        for (size_t run = 0; run < byHash_.size();) {
            size_t end = run + 1;
            while (end < byHash_.size() && byHash_[end].first == byHash_[run].first)
                ++end;
            for (size_t i = run + 1; i < end; ++i) {
                RecordFieldEntry& later = fields[byHash_[i].second];
                for (size_t j = run; j < i && !later.repeated; ++j) {
                    const RecordFieldEntry& earlier = fields[byHash_[j].second];
                    later.repeated = !earlier.repeated && SameNames(earlier, later);
                }
            }
            run = end;
        }
    }
    distinctFields_ = 0;
    for (int32_t i = 0; i < count_; ++i)
        distinctFields_ += fields[i].repeated ? 0 : 1;
}

const RecordFieldEntry* CRecord::Lookup(std::wstring_view name) const
{
    if (count_ == 0)
        return nullptr;
    name = LookedUpName(name);
    const RecordFieldEntry* fields = &At(0);
    if (next_ < count_ && !fields[next_].repeated && SameName(fields[next_], name))
        return &fields[next_++];
    const uint32_t hash = HashName(name);
    auto found = [&](int32_t index) {
        next_ = index + 1;
        return &fields[index];
    };
    auto matches = [&](int32_t index) {
        return fields[index].hash == hash && !fields[index].repeated && SameName(fields[index], name);
    };
    if (count_ <= kLinearLookupFields) {
        for (int32_t i = 0; i < count_; ++i)
            if (matches(i))
                return found(i);
        return nullptr;
    }
    auto it = std::lower_bound(byHash_.begin(), byHash_.end(), std::pair<uint32_t, int32_t>{hash, 0});
    for (; it != byHash_.end() && it->first == hash; ++it)
        if (matches(it->second))
            return found(it->second);
    return nullptr;
}

void CRecord::AppendField(std::wstring_view name, char type, const void* value, size_t size)
{
    if (file_.readMode_)
        return;
    name = LookedUpName(name);
    const bool ascii = std::all_of(name.begin(), name.end(), [](wchar_t ch) { return ch >= 0 && ch < 0x80; });
    // Names are short ASCII keys, written straight in; others go through
    // the code page.
    const std::string converted = ascii ? std::string() : ToRecordBytes(name);
    const size_t nameBytes = ascii ? name.size() : converted.size();
    if (nameBytes > kMaxNameBytes)
        return;
    const size_t at = bytes_.size();
    bytes_.resize(at + 2 + (type == '0' ? 4 : 0) + nameBytes + size);
    uint8_t* out = bytes_.data() + at;
    *out++ = static_cast<uint8_t>(nameBytes);
    *out++ = static_cast<uint8_t>(type);
    if (type == '0') {
        const auto textLength = static_cast<uint32_t>(size);
        std::memcpy(out, &textLength, sizeof textLength);
        out += sizeof textLength;
    }
    if (ascii) {
        for (wchar_t ch : name)
            *out++ = static_cast<uint8_t>(ch);
    } else {
        std::memcpy(out, converted.data(), nameBytes);
        out += nameBytes;
    }
    if (size != 0)
        std::memcpy(out, value, size);
}

CRecord& CRecord::SetString(std::wstring_view name, std::wstring_view value)
{
    std::string bytes = ToRecordBytes(value);
    AppendField(name, '0', bytes.data(), bytes.size());
    return *this;
}

CRecord& CRecord::SetInt(std::wstring_view name, int32_t value)
{
    AppendField(name, '1', &value, sizeof value);
    return *this;
}

CRecord& CRecord::SetFloat(std::wstring_view name, float value)
{
    AppendField(name, '2', &value, sizeof value);
    return *this;
}

CRecord& CRecord::SetRect(std::wstring_view name, const CIntRect& value)
{
    const int32_t sides[4] = {value.left, value.top, value.right, value.bottom};
    AppendField(name, '3', sides, sizeof sides);
    return *this;
}

CRecord& CRecord::SetUnitValue(std::wstring_view name, const CUnitValue* value)
{
    if (!value) {
        SetNull(name);
        return *this;
    }
    const UnitValueWords words{value->fracPart, value->value, value->pixel, value->unit, value->intPart};
    AppendField(name, '5', &words, sizeof words);
    return *this;
}

void CRecord::SetNull(std::wstring_view name)
{
    AppendField(name, '6', nullptr, 0);
}

CRecord& CRecord::SetBool(std::wstring_view name, bool value)
{
    return SetChar(name, value ? '1' : '0');
}

CRecord& CRecord::SetByte(std::wstring_view name, uint8_t value)
{
    AppendField(name, '7', &value, sizeof value);
    return *this;
}

CRecord& CRecord::SetChar(std::wstring_view name, char value)
{
    AppendField(name, '7', &value, sizeof value);
    return *this;
}

CRecord& CRecord::SetInt64(std::wstring_view name, int64_t value)
{
    AppendField(name, '8', &value, sizeof value);
    return *this;
}

CRecord& CRecord::SetFloatPair(std::wstring_view name, float first, float second)
{
    const float pair[2] = {first, second};
    AppendField(name, '9', pair, sizeof pair);
    return *this;
}

CRecord& CRecord::SetColor(std::wstring_view name, const CColorRGBA& value)
{
    const uint8_t bytes[5] = {value.red, value.green, value.blue, value.alpha, uint8_t(value.unset ? '1' : '0')};
    AppendField(name, 'a', bytes, sizeof bytes);
    return *this;
}

std::optional<CRecord::Field> CRecord::FindField(std::wstring_view name) const
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field)
        return std::nullopt;
    return Field{field->type, field->offset, field->size};
}

const uint8_t* CRecord::Value(std::wstring_view name, char type) const
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field || field->type != type)
        return nullptr;
    return file_.body_.data() + start_ + field->offset;
}

template <class T>
CRecord& CRecord::GetScalar(std::wstring_view name, char type, T& target)
{
    if (const uint8_t* value = Value(name, type))
        target = Load<T>(value);
    return *this;
}

CRecord& CRecord::GetString(std::wstring_view name, std::wstring& target)
{
    const RecordFieldEntry* field = Lookup(name);
    if (!field || field->type != '0')
        return *this;
    std::string_view text(reinterpret_cast<const char*>(file_.body_.data() + start_ + field->offset), size_t(field->size));
    text = text.substr(0, text.find('\0'));
    // Plain ASCII texts are widened in place, reusing the target's room.
    if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        target.assign(text.begin(), text.end());
    else
        target = FromRecordBytes(text);
    return *this;
}

CRecord& CRecord::GetInt(std::wstring_view name, int32_t& target)
{
    return GetScalar(name, '1', target);
}

CRecord& CRecord::GetFloat(std::wstring_view name, float& target)
{
    const uint8_t* value = Value(name, '2');
    if (value && AllFinite({Load<float>(value)}))
        target = Load<float>(value);
    return *this;
}

CRecord& CRecord::GetRect(std::wstring_view name, CIntRect& target)
{
    if (const uint8_t* value = Value(name, '3')) {
        target.left = Load<int32_t>(value);
        target.top = Load<int32_t>(value + 4);
        target.right = Load<int32_t>(value + 8);
        target.bottom = Load<int32_t>(value + 12);
    }
    return *this;
}

CRecord& CRecord::GetUnitValue(std::wstring_view name, CUnitValue* target)
{
    const uint8_t* value = target ? Value(name, '5') : nullptr;
    if (!value)
        return *this;
    auto words = Load<UnitValueWords>(value);
    if (!AllFinite({words.fracPart, words.value, words.pixel}))
        return *this;
    target->fracPart = words.fracPart;
    target->value = words.value;
    target->pixel = words.pixel;
    target->unit = words.unit;
    target->intPart = words.intPart;
    return *this;
}

CRecord& CRecord::GetBool(std::wstring_view name, bool& target)
{
    const uint8_t* value = Value(name, '7');
    target = value && *value == '1';
    return *this;
}

CRecord& CRecord::GetByte(std::wstring_view name, uint8_t& target)
{
    return GetScalar(name, '7', target);
}

CRecord& CRecord::GetChar(std::wstring_view name, char& target)
{
    return GetScalar(name, '7', target);
}

CRecord& CRecord::GetInt64(std::wstring_view name, int64_t& target)
{
    return GetScalar(name, '8', target);
}

CRecord& CRecord::GetFloatPair(std::wstring_view name, float& first, float& second)
{
    const uint8_t* value = Value(name, '9');
    if (value && AllFinite({Load<float>(value), Load<float>(value + 4)})) {
        first = Load<float>(value);
        second = Load<float>(value + 4);
    }
    return *this;
}

CRecord& CRecord::GetColor(std::wstring_view name, CColorRGBA& target)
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
