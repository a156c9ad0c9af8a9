/*
 * Decides whether ids, names, paths and sizes taken from a package are acceptable, before they are
 * used. The questions build on one another: comparing two ids first asks whether each is one, and
 * the yes-or-no test of a site file runs the normalising one and drops its result.
 */
#include "dynamic/PackageChecks.h"

#include "model/helpers/ProjectPathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"

namespace {

constexpr size_t kPackageIdLength = 32;
constexpr size_t kMaxScriptIdentifier = 128;
const wchar_t* const kCarriedExtensions[] = {L".js", L".css", L".png", L".jpg", L".jpeg", L".gif", L".bmp"};

bool IsAsciiHexDigit(wchar_t ch)
{
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'f') || (ch >= L'A' && ch <= L'F');
}

bool IsAsciiLetter(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool HasCarriedExtension(const std::wstring& path)
{
    for (const wchar_t* extension : kCarriedExtensions)
        if (EndsWith(path, extension, true))
            return true;
    return false;
}

}

bool IsPackageId(const std::wstring& id)
{
    if (id.size() != kPackageIdLength)
        return false;
    for (wchar_t ch : id)
        if (!IsAsciiHexDigit(ch))
            return false;
    return true;
}

bool IsSamePackageId(const std::wstring& a, const std::wstring& b)
{
    // Both are tested, so two equal texts that are no ids, such as two empty ones, do not match.
    return IsPackageId(a) && IsPackageId(b) && LowerCaseAZ(a) == LowerCaseAZ(b);
}

bool IsScriptIdentifier(const std::wstring& name)
{
    if (name.empty() || name.size() > kMaxScriptIdentifier)
        return false;
    if (!IsAsciiLetter(name[0]) && name[0] != L'_')
        return false;
    for (wchar_t ch : name)
        if (!IsAsciiLetter(ch) && !(ch >= L'0' && ch <= L'9') && ch != L'_')
            return false;
    return true;
}

bool IsPlainPackageName(const std::wstring& name, const std::wstring& ext)
{
    // Every name ends in an empty ext, so that is refused; the length test refuses a bare ".zip"
    // for ext ".zip".
    if (ext.empty() || name.size() <= ext.size() || !EndsWith(name, ext, true))
        return false;
    // Two dots are refused anywhere, so "a..b.zip" fails too.
    if (name.find(L"..") != std::wstring::npos)
        return false;
    for (wchar_t ch : name)
        if (ch == L'/' || ch == L'\\' || ch == L':' || ch < L' ' || ch == 0x7F)
            return false;
    return true;
}

bool NormaliseCarriedSiteFile(const std::wstring& path, std::wstring& normalised)
{
    std::wstring result;
    for (wchar_t ch : path)
        if (ch < L' ' || ch == 0x7F)
            return false;
    // The extension is judged on the normalised path, the one handed back, and normalised is set
    // only once both tests pass.
    if (!NormaliseRelativePath(path, result) || !HasCarriedExtension(result))
        return false;
    normalised = result;
    return true;
}

bool IsCarriedSiteFile(const std::wstring& path)
{
    std::wstring normalised;
    return NormaliseCarriedSiteFile(path, normalised);
}

bool IsPackageSizeAllowed(const std::wstring& packagePath)
{
    if (packagePath.empty())
        return false;
    // A missing size gives false; a file of exactly 268,435,456 bytes (256 << 20) still passes.
    const auto size = os::FileSize(os::ResolveWinPath(packagePath));
    return size && *size <= kMaxPackageBytes;
}

CZipUtils::Limits PackageUnpackLimits()
{
    CZipUtils::Limits limits;
    limits.maxEntries = kMaxPackageEntries;
    limits.maxTotalBytes = kMaxPackageUnpackedBytes;
    limits.foldLetterCase = true;
    return limits;
}
