/*
 * Turns the update server's text answer into a CUpdateInfo. Header lines of the form "name: value"
 * run up to the first blank line, and the rest is the release notes. The headers are gathered
 * first and checked together, so a caller gets either a complete record or nothing.
 */
#include "shell/CUpdateInfo.h"

#include "platform/os/CodePage.h"
#include "platform/os/SignatureCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <map>
#include <string_view>

namespace {

constexpr std::size_t kMd5Digits = 32;
constexpr std::size_t kSignatureBytes = 64;

std::string_view Trim(std::string_view text)
{
    // A carriage return is cut only at the end, which lets header lines with Windows line ends
    // parse like the others.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool IsHexDigest(std::string_view text)
{
    if (text.size() != kMd5Digits)
        return false;
    // The cast matters: isxdigit is undefined for negative char values.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A version is digits with at most one point, as the program prints it.
std::optional<float> ParseVersion(std::string_view text)
{
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    bool point = false;
    for (char c : text) {
        // A second point falls through to the digit test and fails, so "1.2.3" is refused.
        if (c == '.' && !point)
            point = true;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    const float value = std::strtof(std::string(text).c_str(), nullptr);
    // A lone "." passes the loop but converts to 0 and is refused here.
    if (!std::isfinite(value) || value <= 0.0f)
        return std::nullopt;
    return value;
}

}

std::optional<CUpdateInfo> CUpdateInfo::Parse(const std::string& answer)
{
    std::map<std::string, std::string, std::less<>> headers;
    std::size_t at = 0;
    // Without a blank line the notes stay empty.
    std::size_t notesStart = answer.size();
    while (at < answer.size()) {
        std::size_t end = answer.find('\n', at);
        if (end == std::string::npos)
            end = answer.size();
        const std::string_view line = Trim(std::string_view(answer).substr(at, end - at));
        at = end + 1;
        if (line.empty()) {
            // If the blank line has no line feed, at is one past the size, where substr would
            // throw.
            notesStart = std::min(at, answer.size());
            break;
        }
        // The first colon splits the line, so the value may contain more.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        std::string name(Trim(line.substr(0, colon)));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // emplace keeps the first of two headers with the same name.
        headers.emplace(std::move(name), std::string(Trim(line.substr(colon + 1))));
    }
    // A missing header reads as empty, which the checks below reject.
    auto header = [&](std::string_view name) -> std::string_view {
        auto found = headers.find(name);
        return found == headers.end() ? std::string_view() : std::string_view(found->second);
    };
    const std::optional<float> version = ParseVersion(header("version"));
    const std::string_view installer = header("installer");
    const std::string_view md5 = header("md5");
    CUpdateInfo info;
    info.signature = os::DecodeBase64(std::string(header("signature")));
    if (!version || installer.empty() || !IsHexDigest(md5) || info.signature.size() != kSignatureBytes)
        return std::nullopt;
    info.version = *version;
    info.installerUrl = os::FromUtf8(std::string(installer));
    info.md5 = os::FromUtf8(std::string(md5));
    const std::wstring text = os::FromUtf8(std::string_view(answer).substr(notesStart));
    // The notice shows notes with Windows line ends, as the default text has.
    std::wstring notes;
    notes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while an existing pair is left alone.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            notes += L'\r';
        notes += text[i];
    }
    info.notes = std::move(notes);
    return info;
}
