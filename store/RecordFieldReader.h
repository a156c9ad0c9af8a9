#pragma once
// The reading side of a record's visitor (see RecordFieldWriter). A value
// changes only when the record holds its key with the expected type, unless
// its kind says otherwise (IntOrZero, the booleans and flags). Counts read from the record are bounded by the record's fields
// (CountBudget), so a damaged count builds no more items than the record
// can hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "model/CColorRGBA.h"
#include "model/CIntRect.h"
#include "model/CUnitValue.h"
#include "store/CRecord.h"
#include "store/RecordFieldKey.h"
#include "store/CountBudget.h"
#include "store/StoredCodes.h"

class RecordFieldReader {
public:
    static constexpr bool kReading = true;

    explicit RecordFieldReader(CRecord& record) : record_(record), budget_(record) {}

    template <class Key>
    void Text(const Key& key, std::wstring& value) { record_.GetString(RecordFieldKey(key), value); }
    template <class Key>
    void Int(const Key& key, std::int32_t& value) { record_.GetInt(RecordFieldKey(key), value); }
    template <class Key>
    void IntOrZero(const Key& key, std::int32_t& value) { value = ::IntOrZero(record_, RecordFieldKey(key)); }
    template <class Key>
    void Int64(const Key& key, std::int64_t& value) { record_.GetInt64(RecordFieldKey(key), value); }
    template <class Key>
    void Byte(const Key& key, std::uint8_t& value) { record_.GetByte(RecordFieldKey(key), value); }
    template <class Key>
    void Float(const Key& key, float& value) { record_.GetFloat(RecordFieldKey(key), value); }
    template <class Key>
    void Rect(const Key& key, CIntRect& value) { record_.GetRect(RecordFieldKey(key), value); }
    // Colours of files before version 2.0 are read too.
    template <class Key>
    void Color(const Key& key, CColorRGBA& value) { record_.GetColorCompat(RecordFieldKey(key), value); }
    // A missing key repeats the value before it in the run (the carry).
    template <class Key>
    void CarriedInt(const Key& key, std::int32_t& value, std::int32_t& carry)
    {
        record_.GetInt(RecordFieldKey(key), carry);
        value = carry;
    }
    template <class Key>
    void CarriedText(const Key& key, std::wstring& value, std::wstring& carry)
    {
        record_.GetString(RecordFieldKey(key), carry);
        value = carry;
    }
    template <class Key>
    void FloatPair(const Key& key, float& x, float& y) { record_.GetFloatPair(RecordFieldKey(key), x, y); }
    // True only for a stored true; missing reads false.
    template <class Key>
    void Bool(const Key& key, bool& value) { record_.GetBool(RecordFieldKey(key), value); }
    // Reads 1 for a stored true, else 0.
    template <class Key, class Number>
    void NumberAsBool(const Key& key, Number& value)
    {
        bool set = false;
        record_.GetBool(RecordFieldKey(key), set);
        value = set ? 1 : 0;
    }
    // A length with an unknown unit reads as unset.
    template <class Key>
    void Length(const Key& key, CUnitValue& value) { ReadLength(record_, RecordFieldKey(key), value); }
    template <class Key>
    void OptionalFlag(const Key& key, bool& set) { set = ::IntOrZero(record_, RecordFieldKey(key)) != 0; }
    // Makes the object when the presence flag under `key` is set; true when
    // its fields follow.
    template <class Key, class Object>
    bool Present(const Key& key, std::unique_ptr<Object>& object)
    {
        if (::IntOrZero(record_, RecordFieldKey(key)) == 0)
            return false;
        object = std::make_unique<Object>();
        return true;
    }
    // Missing counts as set: the object is made only for a stored 0.
    template <class Key, class Object>
    bool NullFlag(const Key& key, std::unique_ptr<Object>& object)
    {
        std::int32_t absent = 1;
        record_.GetInt(RecordFieldKey(key), absent);
        if (absent != 0)
            return false;
        object = std::make_unique<Object>();
        return true;
    }
    // The presence flag stored as a boolean.
    template <class Key, class Object>
    bool PresentBool(const Key& key, std::unique_ptr<Object>& object)
    {
        bool present = false;
        record_.GetBool(RecordFieldKey(key), present);
        if (present)
            object = std::make_unique<Object>();
        return present;
    }
    // Makes the object announced by an earlier flag, to be read into.
    template <class Object>
    bool Ensure(std::unique_ptr<Object>& object)
    {
        object = std::make_unique<Object>();
        return true;
    }
    // The count under `countKey` (0 when missing), then that many items.
    template <class Key, class Collection, class Visit>
    void List(const Key& countKey, Collection& items, Visit visit)
    {
        Items(::IntOrZero(record_, RecordFieldKey(countKey)), items, visit);
    }
    // Reads `count` items (as far as the record can hold them), each visited
    // into a fresh item (a map's as index, key, value) and then added.
    template <class Collection, class Visit>
    void Items(std::int32_t count, Collection& items, Visit visit)
    {
        Known(items, std::size_t(budget_.Take(count)), visit);
    }
    // As Items, for a count already bounded by this record.
    template <class Collection, class Visit>
    void Known(Collection& items, std::size_t count, Visit visit)
    {
        for (int index = 0; index < int(count); ++index) {
            if constexpr (requires { typename Collection::mapped_type; }) {
                typename Collection::key_type key{};
                typename Collection::mapped_type value{};
                visit(index, key, value);
                items.emplace(std::move(key), std::move(value));
            } else {
                typename Collection::value_type item{};
                visit(index, item);
                Add(items, std::move(item));
            }
        }
    }

private:
    template <class Collection, class Item>
    static void Add(Collection& items, Item&& item)
    {
        if constexpr (requires { items.push_back(std::forward<Item>(item)); })
            items.push_back(std::forward<Item>(item));
        else
            items.insert(std::forward<Item>(item));
    }

    CRecord& record_;
    CountBudget budget_;
};
