#pragma once
// The keys of the list-shaped records and record parts, each named once for
// the writer and the reader (RecordFieldWriter / RecordFieldReader).
#include <cstdint>
#include <string>

#include "store/RecordKeys.h"

// Named values under "<prefix>c" and "<prefix><i>n|v|t".
template <class Fields, class Values>
void VisitNamedValues(Fields& fields, Values& values, const std::wstring& prefix)
{
    fields.List(prefix + L"c", values, [&](int i, auto& value) {
        const std::wstring base = Key(prefix, i);
        fields.Text(base + L"n", value.name);
        fields.Text(base + L"v", value.value);
        fields.Int(base + L"t", value.type);
    });
}

// Texts under "<prefix><i>", their count under `countKey`.
template <class Fields, class CountKey, class Texts>
void VisitTexts(Fields& fields, const CountKey& countKey, const std::wstring& prefix, Texts& texts)
{
    fields.List(countKey, texts, [&](int i, auto& text) { fields.Text(Key(prefix, i), text); });
}

// A set of texts under "<prefix>c" and "<prefix><i>".
template <class Fields, class Texts>
void VisitStringSet(Fields& fields, Texts& texts, const std::wstring& prefix)
{
    VisitTexts(fields, prefix + L"c", prefix, texts);
}

// The element's tag components; their count is one of the element's keys.
template <class Fields, class Components>
void VisitTagComponents(Fields& fields, std::int32_t count, Components& components)
{
    fields.Items(count, components, [&](int i, auto& component) {
        fields.Text(Key(L"tagtcn", i), component.name);
        fields.Int(Key(L"tagtct", i), component.type);
    });
}

// The record of an element's transitions; their count is one of the
// element's keys.
template <class Fields, class Transitions>
void VisitTransitions(Fields& fields, std::int32_t count, Transitions& transitions)
{
    fields.Items(count, transitions, [&](int i, auto& transition) {
        fields.Text(Key(L"t", i), transition.title);
        fields.Text(Key(L"p", i), transition.property);
        fields.Text(Key(L"f", i), transition.timing);
        fields.Float(Key(L"du", i), transition.duration);
        fields.Float(Key(L"d", i), transition.delay);
    });
}

// One entry of a string map, a record of its own.
template <class Fields, class Text>
void VisitStringMapEntry(Fields& fields, Text& key, Text& value)
{
    fields.Text(L"k", key);
    fields.Text(L"v", value);
}

// The key of one entry of a font map; the font's own keys follow in the
// same record.
template <class Fields, class Number>
void VisitFontMapKey(Fields& fields, Number& key)
{
    fields.Int(L"efKey", key);
}
