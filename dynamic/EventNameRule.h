#pragma once
// The rule for event, parameter, class, function and property names: a
// letter or "_", then at least one letter, digit or "_" (ASCII only). One
// pass over the text, so any length is answered at once.
#include <string>

bool IsEventWordName(const std::wstring& text);
