#pragma once
// The writing side of a record's visitor. Each record has one function
// template that names its keys in file order, called with this writer when
// saving and with RecordFieldReader when loading, so a record's keys exist
// once. Counts are stored from the collections they announce.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/CColorRGBA.h"
#include "model/CIntRect.h"
#include "model/CUnitValue.h"
#include "store/CRecord.h"

class RecordFieldWriter {
public:
    static constexpr bool kReading = false;

    explicit RecordFieldWriter(CRecord& record) : record_(record) {}

    void Text(std::wstring_view key, const std::wstring& value) { record_.SetString(key, value); }
    void Int(std::wstring_view key, const std::int32_t& value) { record_.SetInt(key, value); }
    // Read back as 0 when the key is missing.
    void IntOrZero(std::wstring_view key, const std::int32_t& value) { record_.SetInt(key, value); }
    void Int64(std::wstring_view key, const std::int64_t& value) { record_.SetInt64(key, value); }
    void Byte(std::wstring_view key, const std::uint8_t& value) { record_.SetByte(key, value); }
    void Float(std::wstring_view key, const float& value) { record_.SetFloat(key, value); }
    void Rect(std::wstring_view key, const CIntRect& value) { record_.SetRect(key, value); }
    void Color(std::wstring_view key, const CColorRGBA& value) { record_.SetColor(key, value); }
    // One of a run of values read through one carried temporary.
    void CarriedInt(std::wstring_view key, const std::int32_t& value, std::int32_t& /*carry*/)
    {
        record_.SetInt(key, value);
    }
    void CarriedText(std::wstring_view key, const std::wstring& value, std::wstring& /*carry*/)
    {
        record_.SetString(key, value);
    }
    void FloatPair(std::wstring_view key, const float& x, const float& y) { record_.SetFloatPair(key, x, y); }
    void Bool(std::wstring_view key, const bool& value) { record_.SetBool(key, value); }
    // A number kept as a stored boolean: any non-zero number is stored true.
    template <class Number>
    void NumberAsBool(std::wstring_view key, const Number& value)
    {
        record_.SetBool(key, value != 0);
    }
    void Length(std::wstring_view key, const CUnitValue& value) { record_.SetUnitValue(key, &value); }
    // A flag stored as 1 only while set; read back as unset when missing.
    void OptionalFlag(std::wstring_view key, const bool& set)
    {
        if (set)
            record_.SetInt(key, 1);
    }
    // A presence flag under `key`; true when the object's fields follow.
    template <class Pointer>
    bool Present(std::wstring_view key, const Pointer& object)
    {
        record_.SetInt(key, object ? 1 : 0);
        return object != nullptr;
    }
    // A flag stored as 1 when the object is missing; true when its fields
    // follow.
    template <class Pointer>
    bool NullFlag(std::wstring_view key, const Pointer& object)
    {
        record_.SetInt(key, object ? 0 : 1);
        return object != nullptr;
    }
    // The same flag stored as a boolean.
    template <class Pointer>
    bool PresentBool(std::wstring_view key, const Pointer& object)
    {
        record_.SetBool(key, object != nullptr);
        return object != nullptr;
    }
    // Whether the object announced by an earlier flag is there to write.
    template <class Pointer>
    bool Ensure(const Pointer& object)
    {
        return object != nullptr;
    }
    // The size of the collection under `countKey`, then its items.
    template <class Collection, class Visit>
    void List(std::wstring_view countKey, const Collection& items, Visit visit)
    {
        record_.SetInt(countKey, std::int32_t(items.size()));
        Items(0, items, visit);
    }
    // Visits every item with its index (a map's entries as index, key,
    // value); the count was stored before.
    template <class Collection, class Visit>
    void Items(std::int32_t /*count*/, const Collection& items, Visit visit)
    {
        int index = 0;
        if constexpr (requires { typename Collection::mapped_type; }) {
            for (const auto& [key, value] : items)
                visit(index++, key, value);
        } else {
            for (const auto& item : items)
                visit(index++, item);
        }
    }
    // As Items, for a count the reader has bounded already.
    template <class Collection, class Visit>
    void Known(const Collection& items, std::size_t /*count*/, Visit visit)
    {
        Items(0, items, visit);
    }

private:
    CRecord& record_;
};
