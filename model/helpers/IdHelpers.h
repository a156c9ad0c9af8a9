#pragma once
// Identifiers of elements, layout rows, pages, data sources and events.
#include <string>

// 32 hexadecimal digits from 16 random bytes (a version-4 GUID written as
// "%08X%04X%04x" then eight "%02X": the third group in lower case). When the
// system gives no random bytes, "%d" of RandomInt(1000000, 999999999).
std::wstring NewGuidId();

// Seeds the C library's generator with the current second and returns
// min + (next value mod (max - min + 1)); the value is taken from 15 bits, so
// the result never exceeds min + 32767, and calls within one second agree.
int RandomInt(int min, int max);
