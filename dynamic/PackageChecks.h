#pragma once
// Checks of what a package (a JavaScript event, a template component or a
// server event travelling as a file) names, before any of it names a folder,
// a file or a key: its header id, the names in its "info.b", the site files
// it may carry, and the caps its file and payload are held to.
#include <cstdint>
#include <string>

#include "packwell/CZipUtils.h"

// A package file larger than this is refused before it is read.
constexpr std::uint64_t kMaxPackageBytes = std::uint64_t(256) << 20;
// A payload that inflates past this many bytes, or holds more entries than
// the next cap, is refused before anything is written.
constexpr std::uint64_t kMaxPackageUnpackedBytes = std::uint64_t(512) << 20;
constexpr std::uint64_t kMaxPackageEntries = 10'000;

// Exactly 32 hexadecimal digits (ASCII, either case).
bool IsPackageId(const std::wstring& id);
// Both are package ids and name the same one, ignoring letter case.
bool IsSamePackageId(const std::wstring& a, const std::wstring& b);
// An ASCII letter or "_", then ASCII letters, digits or "_"; at most 128
// characters. Names that become script, class or function names.
bool IsScriptIdentifier(const std::wstring& name);
// A bare file name ending in ext (ignoring case) with something before it:
// no "/", "\", ":", control characters or "..".
bool IsPlainPackageName(const std::wstring& name, const std::wstring& ext);
// A site-relative path that stays inside the site after normalisation and
// ends in .js .css .png .jpg .jpeg .gif or .bmp (ignoring case).
bool IsCarriedSiteFile(const std::wstring& path);
// The carried file's path normalised ("\"-joined, no leading separator);
// false, leaving normalised alone, when IsCarriedSiteFile is false.
bool NormaliseCarriedSiteFile(const std::wstring& path, std::wstring& normalised);
// The package file exists and is no larger than kMaxPackageBytes.
bool IsPackageSizeAllowed(const std::wstring& packagePath);
// The unpacking limits of a package payload: the caps above, names folded.
CZipUtils::Limits PackageUnpackLimits();
