#include "platform/gfx/MappedFontPages.h"

#include "platform/gfx/TextContext.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <sys/mman.h>

namespace gfx {
namespace {

constexpr std::string_view kReadOnlyPrivate = "r--p";
constexpr std::array<std::string_view, 4> kFontExtensions = {".ttf", ".ttc", ".otf", ".otc"};
// Address range, permissions, offset, device and inode come before the path.
constexpr int kFieldsBeforePath = 5;

bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size()
        && std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool IsFontFile(std::string_view path)
{
    return std::any_of(kFontExtensions.begin(), kFontExtensions.end(),
                       [path](std::string_view extension) { return EndsWithNoCase(path, extension); });
}

// The next blank-separated field of the line, taken off its front.
std::string_view TakeField(std::string_view& line)
{
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

bool ParseHex(std::string_view text, std::uintptr_t* value)
{
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, *value, 16);
    return error == std::errc() && end == last;
}

bool ParseRange(std::string_view field, MappedFontPages::Range* range)
{
    const std::size_t dash = field.find('-');
    return dash != std::string_view::npos && ParseHex(field.substr(0, dash), &range->start)
        && ParseHex(field.substr(dash + 1), &range->end) && range->start < range->end;
}

bool ParseFontMapping(std::string_view line, MappedFontPages::Range* range)
{
    std::array<std::string_view, kFieldsBeforePath> fields;
    for (std::string_view& field : fields)
        field = TakeField(line);
    const std::size_t pathStart = line.find_first_not_of(' ');
    if (pathStart == std::string_view::npos)
        return false;
    return fields[1] == kReadOnlyPrivate && IsFontFile(line.substr(pathStart)) && ParseRange(fields[0], range);
}

}

std::vector<MappedFontPages::Range> MappedFontPages::FontMappings(std::string_view maps)
{
    std::vector<Range> found;
    while (!maps.empty()) {
        const std::size_t end = std::min(maps.find('\n'), maps.size());
        Range range;
        if (ParseFontMapping(maps.substr(0, end), &range))
            found.push_back(range);
        maps.remove_prefix(std::min(end + 1, maps.size()));
    }
    return found;
}

std::size_t MappedFontPages::Release()
{
    // The window's text faces are closed only under the text lock (cairo
    // closes its least used ones), so none of their ranges read here is
    // unmapped, and its addresses given to other data, before it is advised.
    // Page faces stay open until the program ends.
    auto guard = TextContext::Guard();
    std::string maps;
    if (!os::ReadWholeFile("/proc/self/maps", maps))
        return 0;
    std::size_t released = 0;
    for (const Range& range : FontMappings(maps)) {
        // Clean file pages only, so nothing is lost: a later read maps the
        // file's page again.
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) == 0)
            released += range.end - range.start;
    }
    return released;
}

}
