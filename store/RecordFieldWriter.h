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
#include "store/RecordFieldKey.h"

class RecordFieldWriter {
public:
    static constexpr bool kReading = false;

    explicit RecordFieldWriter(CRecord& record) : record_(record) {}

    template <class Key>
    void Text(const Key& key, const std::wstring& value) { record_.SetString(RecordFieldKey(key), value); }
    template <class Key>
    void Int(const Key& key, const std::int32_t& value) { record_.SetInt(RecordFieldKey(key), value); }
    // Read back as 0 when the key is missing.
    template <class Key>
    void IntOrZero(const Key& key, const std::int32_t& value) { record_.SetInt(RecordFieldKey(key), value); }
    template <class Key>
    void Int64(const Key& key, const std::int64_t& value) { record_.SetInt64(RecordFieldKey(key), value); }
    template <class Key>
    void Byte(const Key& key, const std::uint8_t& value) { record_.SetByte(RecordFieldKey(key), value); }
    template <class Key>
    void Float(const Key& key, const float& value) { record_.SetFloat(RecordFieldKey(key), value); }
    template <class Key>
    void Rect(const Key& key, const CIntRect& value) { record_.SetRect(RecordFieldKey(key), value); }
    template <class Key>
    void Color(const Key& key, const CColorRGBA& value) { record_.SetColor(RecordFieldKey(key), value); }
    // One of a run of values read through one carried temporary.
    template <class Key>
    void CarriedInt(const Key& key, const std::int32_t& value, std::int32_t& /*carry*/)
    {
        record_.SetInt(RecordFieldKey(key), value);
    }
    template <class Key>
    void CarriedText(const Key& key, const std::wstring& value, std::wstring& /*carry*/)
    {
        record_.SetString(RecordFieldKey(key), value);
    }
    template <class Key>
    void FloatPair(const Key& key, const float& x, const float& y) { record_.SetFloatPair(RecordFieldKey(key), x, y); }
    template <class Key>
    void Bool(const Key& key, const bool& value) { record_.SetBool(RecordFieldKey(key), value); }
    // A number kept as a stored boolean: any non-zero number is stored true.
    template <class Key, class Number>
    void NumberAsBool(const Key& key, const Number& value)
    {
        record_.SetBool(RecordFieldKey(key), value != 0);
    }
    template <class Key>
    void Length(const Key& key, const CUnitValue& value) { record_.SetUnitValue(RecordFieldKey(key), &value); }
    // A flag stored as 1 only while set; read back as unset when missing.
    template <class Key>
    void OptionalFlag(const Key& key, const bool& set)
    {
        if (set)
            record_.SetInt(RecordFieldKey(key), 1);
    }
    // A presence flag under `key`; true when the object's fields follow.
    template <class Key, class Pointer>
    bool Present(const Key& key, const Pointer& object)
    {
        record_.SetInt(RecordFieldKey(key), object ? 1 : 0);
        return object != nullptr;
    }
    // A flag stored as 1 when the object is missing; true when its fields
    // follow.
    template <class Key, class Pointer>
    bool NullFlag(const Key& key, const Pointer& object)
    {
        record_.SetInt(RecordFieldKey(key), object ? 0 : 1);
        return object != nullptr;
    }
    // The same flag stored as a boolean.
    template <class Key, class Pointer>
    bool PresentBool(const Key& key, const Pointer& object)
    {
        record_.SetBool(RecordFieldKey(key), object != nullptr);
        return object != nullptr;
    }
    // Whether the object announced by an earlier flag is there to write.
    template <class Pointer>
    bool Ensure(const Pointer& object)
    {
        return object != nullptr;
    }
    // The size of the collection under `countKey`, then its items.
    template <class Key, class Collection, class Visit>
    void List(const Key& countKey, const Collection& items, Visit visit)
    {
        record_.SetInt(RecordFieldKey(countKey), std::int32_t(items.size()));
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
