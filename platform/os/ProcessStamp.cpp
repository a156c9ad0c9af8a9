/*
 * Ties a process to its id, host and start time, so that a record read back later can be tested
 * against what runs now. Current gathers the three, and ToText and FromText carry them through
 * text. IsRunning reads the start time of the recorded id afresh from /proc and compares it with
 * the recorded one. Nothing is cached between calls.
 */
#include "platform/os/ProcessStamp.h"

#include "platform/os/FileSystem.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace os {
namespace {

// starttime is the 22nd field of /proc/<pid>/stat. Fields are counted from
// the 3rd, the first after the command name, which may hold spaces and
// parentheses itself.
constexpr int kStartFieldAfterName = 22 - 3;
// A stat line is a few hundred bytes.
constexpr std::uintmax_t kStatLimit = 4096;
constexpr std::uintmax_t kRecordLimit = 4096;

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    // The number must fill the whole text: "12x", " 12" and an empty text are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string ThisHost()
{
    // The zeroed buffer has one byte more than gethostname is told of, so even a name cut short
    // ends in a null.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

}

ProcessStamp ProcessStamp::Current()
{
    const std::int64_t pid = getpid();
    return {pid, ThisHost(), StartTicksOf(pid).value_or(0)};
}

std::optional<std::uint64_t> ProcessStamp::StartTicksOf(std::int64_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    std::string line;
    if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", line, false, kStatLimit))
        return std::nullopt;
    return ParseStatStartTicks(line);
}

std::optional<std::uint64_t> ProcessStamp::ParseStatStartTicks(std::string_view statLine)
{
    // The last parenthesis is the one that closes the name. In "7 (a) b) S 1" the rest starts at
    // S, field 3, so count 0 is field 3 and count 19 is field 22.
    const std::size_t nameEnd = statLine.rfind(')');
    if (nameEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = statLine.substr(nameEnd + 1);
    for (int field = 0; field <= kStartFieldAfterName; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        if (field == kStartFieldAfterName)
            return ParseNumber<std::uint64_t>(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

bool ProcessStamp::IsRunning() const
{
    if (host != ThisHost())
        return true;
    // An id without a process gives an empty optional, which equals no number; an id given to a
    // later process gives another start time. Both come out as not running.
    return StartTicksOf(pid) == startTicks;
}

bool ProcessStamp::IsThisProcess() const
{
    return *this == Current();
}

std::string ProcessStamp::ToText() const
{
    return "pid=" + std::to_string(pid) + "\nhost=" + host + "\nstart=" + std::to_string(startTicks) + "\n";
}

std::optional<ProcessStamp> ProcessStamp::FromText(std::string_view text)
{
    if (text.size() > kRecordLimit)
        return std::nullopt;
    std::optional<std::int64_t> pid;
    std::optional<std::string> host;
    std::optional<std::uint64_t> start;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // A last line without a line break has end equal to the size, and a prefix longer than the
        // text must not be removed.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (name == "pid")
            pid = ParseNumber<std::int64_t>(value);
        else if (name == "host" && !value.empty())
            host = std::string(value);
        else if (name == "start")
            start = ParseNumber<std::uint64_t>(value);
    }
    // A start of 0 passes, since Current records 0 when its own start time cannot be read.
    if (!pid || *pid <= 0 || !host || !start)
        return std::nullopt;
    return ProcessStamp{*pid, *host, *start};
}

}
