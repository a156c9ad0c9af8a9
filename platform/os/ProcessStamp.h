#pragma once
// Who a process is, well enough to tell later whether it still runs: its id,
// its host and its start time (clock ticks after boot, from /proc), which
// tells a process apart from a later one that was given the same id. Files
// that a running designer owns (a project lock, a page's recovery copy)
// carry it as a few "name=value" lines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

struct ProcessStamp {
    std::int64_t pid = 0;
    std::string host;
    std::uint64_t startTicks = 0;

    // This process.
    static ProcessStamp Current();
    // The start time of a running process; none when no process has the id.
    static std::optional<std::uint64_t> StartTicksOf(std::int64_t pid);
    // The start time in a line of /proc/<pid>/stat; none when the line is
    // not one.
    static std::optional<std::uint64_t> ParseStatStartTicks(std::string_view statLine);

    // The process still runs. A process of another host cannot be looked
    // at from here and counts as running.
    bool IsRunning() const;
    bool IsThisProcess() const;

    std::string ToText() const;
    // None unless the text names a positive id, a host and a start time.
    static std::optional<ProcessStamp> FromText(std::string_view text);

    bool operator==(const ProcessStamp&) const = default;
};

}
