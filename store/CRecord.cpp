#include "store/CRecord.h"

#include "store/CRecordFile.h"
#include "store/RecordBytes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

static_assert(std::endian::native == std::endian::little, "record files are little-endian");

namespace {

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
    if (file_.readMode_ && !file_.error_)
        Parse();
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
            return;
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
    std::wstring name = FromRecordBytes({reinterpret_cast<const char*>(area + position), size_t(nameLength)});
    position += nameLength;
    if (length - position < size)
        return damaged(RecordDamage::ValuePastRecord);
    // A repeated name keeps its first field.
    fields_.emplace(std::move(name), Field{type, position, size});
    position += size;
    return true;
}

void CRecord::AppendField(std::wstring_view name, char type, const void* value, size_t size)
{
    if (file_.readMode_)
        return;
    std::string nameBytes = ToRecordBytes(name);
    if (nameBytes.size() > kMaxNameBytes)
        return;
    bytes_.push_back(static_cast<uint8_t>(nameBytes.size()));
    bytes_.push_back(static_cast<uint8_t>(type));
    if (type == '0') {
        auto textLength = static_cast<uint32_t>(size);
        const auto* lengthBytes = reinterpret_cast<const uint8_t*>(&textLength);
        bytes_.insert(bytes_.end(), lengthBytes, lengthBytes + sizeof textLength);
    }
    bytes_.insert(bytes_.end(), nameBytes.begin(), nameBytes.end());
    const auto* valueBytes = static_cast<const uint8_t*>(value);
    bytes_.insert(bytes_.end(), valueBytes, valueBytes + size);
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
    auto found = fields_.find(name);
    if (found == fields_.end())
        return std::nullopt;
    return found->second;
}

const uint8_t* CRecord::Value(std::wstring_view name, char type) const
{
    auto found = fields_.find(name);
    if (found == fields_.end() || found->second.type != type)
        return nullptr;
    return file_.body_.data() + start_ + found->second.offset;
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
    auto found = fields_.find(name);
    if (found != fields_.end() && found->second.type == '0') {
        const auto* text = reinterpret_cast<const char*>(file_.body_.data() + start_ + found->second.offset);
        target = FromRecordBytes({text, size_t(found->second.size)});
    }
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
