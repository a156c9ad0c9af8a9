/*
 * Finds an installed font family for a face name and remembers the answer. Resolve checks its
 * cache, then ResolveUncached goes through the alias table, the installed families and the default
 * list in turn. Installed reads the family list from fontconfig once and keeps it sorted by
 * lower-cased name, which the binary search in FindInstalled depends on. Cache access is
 * serialised by a mutex, and the list is built under a once flag.
 */
#include "platform/gfx/FontAliases.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <cwctype>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <set>
#include <unordered_map>

namespace gfx {
namespace {

// Candidates are in order of preference and must not be empty, because FirstInstalled falls back
// to the first one.
struct Alias {
    const wchar_t* face;
    std::vector<const char*> candidates;
};

const std::vector<const char*> kCjkSans = {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "DejaVu Sans"};
const std::vector<const char*> kCjkSerif = {"Noto Serif CJK SC", "AR PL UMing CN", "Noto Sans CJK SC"};
const std::vector<const char*> kLatinSans = {"Liberation Sans", "DejaVu Sans", "Noto Sans CJK SC"};
const std::vector<const char*> kLatinSerif = {"Liberation Serif", "DejaVu Serif", "Noto Serif CJK SC"};
const std::vector<const char*> kLatinMono = {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono CJK SC"};

// Built on the first call and holds copies of the lists above, so those must be initialised by
// then.
const std::vector<Alias>& AliasTable()
{
    static const std::vector<Alias> table = {
        {L"宋体", kCjkSerif},
        {L"新宋体", kCjkSerif},
        {L"SimSun", kCjkSerif},
        {L"NSimSun", kCjkSerif},
        {L"微软雅黑", kCjkSans},
        {L"Microsoft YaHei", kCjkSans},
        {L"黑体", kCjkSans},
        {L"SimHei", kCjkSans},
        {L"MS Shell Dlg", kCjkSans},
        {L"MS Shell Dlg 2", kCjkSans},
        {L"Arial", kLatinSans},
        {L"Verdana", kLatinSans},
        {L"Tahoma", kLatinSans},
        {L"Segoe UI", kLatinSans},
        {L"Times New Roman", kLatinSerif},
        {L"Courier New", kLatinMono},
    };
    return table;
}

std::string Lower(std::string_view text)
{
    std::string result(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// Lower-cased family name -> the family as installed.
const std::vector<std::pair<std::string, std::string>>& Installed()
{
    static std::vector<std::pair<std::string, std::string>> families;
    static std::once_flag once;
    std::call_once(once, [] {
        // An empty pattern matches every font, and the object set limits the result to family
        // names.
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        std::set<std::string> seen;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // A font may carry several family names, for example in different languages, and each
            // becomes an entry of its own.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                // The string belongs to the font set, so it is copied before the set is destroyed.
                // Regular and bold files usually repeat a family, which the seen set filters out.
                std::string name(reinterpret_cast<const char*>(family));
                if (seen.insert(name).second)
                    families.emplace_back(Lower(name), name);
            }
        }
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        std::sort(families.begin(), families.end());
    });
    return families;
}

// The returned pointer stays valid because the list does not change once built. If two installed
// names differ only in letter case, the one that sorts first is returned.
const std::string* FindInstalled(std::string_view family)
{
    std::string key = Lower(family);
    const auto& families = Installed();
    auto it = std::lower_bound(families.begin(), families.end(), key,
        [](const auto& entry, const std::string& k) { return entry.first < k; });
    return (it != families.end() && it->first == key) ? &it->second : nullptr;
}

std::string FirstInstalled(const std::vector<const char*>& candidates)
{
    for (const char* candidate : candidates) {
        if (const std::string* found = FindInstalled(candidate))
            return *found;
    }
    // With no candidate installed, the preferred name is still returned, so the result is never
    // empty and fontconfig chooses a substitute when the font is loaded.
    return candidates.front();
}

bool SameFace(std::wstring_view a, const wchar_t* b)
{
    std::wstring_view other(b);
    // The size check comes first because std::equal reads as many characters from the second name
    // as the first one has.
    return a.size() == other.size()
        && std::equal(a.begin(), a.end(), other.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::string ResolveUncached(std::wstring_view face)
{
    // The table takes precedence over the installed list: Arial goes to its candidates even on a
    // machine that has Arial.
    for (const Alias& alias : AliasTable()) {
        if (SameFace(face, alias.face))
            return FirstInstalled(alias.candidates);
    }
    if (const std::string* found = FindInstalled(os::ToUtf8(face)))
        return *found;
    return FirstInstalled(kCjkSans);
}

}

// Every font built for measuring or drawing resolves its face, and pages use
// a handful of faces, so each is looked up once. The installed list never
// changes while running, so a cached answer stays right.
std::string FontAliases::Resolve(std::wstring_view face)
{
    constexpr std::size_t kMaxFaces = 256;
    static std::mutex lock;
    static std::unordered_map<std::wstring, std::string> resolved;
    std::lock_guard guard(lock);
    // The key keeps its letter case, so Arial and arial take two entries with the same answer.
    std::wstring key(face);
    auto it = resolved.find(key);
    if (it != resolved.end())
        return it->second;
    // Face names come from outside, so the cache is bounded: when a new face arrives with 256
    // stored, all are dropped and looked up again as needed. Results are returned as copies, so
    // clearing does not affect earlier callers.
    if (resolved.size() >= kMaxFaces)
        resolved.clear();
    return resolved.emplace(std::move(key), ResolveUncached(face)).first->second;
}

std::vector<std::wstring> FontAliases::InstalledFamilies()
{
    std::vector<std::wstring> result;
    for (const auto& entry : Installed())
        result.push_back(os::FromUtf8(entry.second));
    // The source list is ordered by lower-cased UTF-8, so the wide names are sorted again;
    // std::unique also needs equal names to be adjacent.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool FontAliases::IsInstalled(std::string_view family)
{
    return FindInstalled(family) != nullptr;
}

}
