#pragma once
// Writes a minidump of the running process in the public minidump format:
// header ("MDMP", version 0xA793), stream directory, system information, the
// exception (signal number, signal code, faulting address, thread id), the
// failing thread with its x86-64 register context and stack memory, and the
// module list read from /proc/self/maps. Async-signal-safe: system calls and
// static buffers only, no heap, no locks.
#include "platform/os/CrashContext.h"

#include <cstdint>

namespace os {

// Reads the facts that cannot be read safely during a crash (processor
// count, kernel release); call once at start-up.
void PrepareMinidumpWriter();

// Writes the dump to an open file; false when a write failed.
bool WriteMinidump(int fd, const CrashContext& crash, std::uint32_t timeStamp);

// Stream types and constants of the format, shared with its readers.
namespace minidump {
constexpr std::uint32_t kSignature = 0x504D444D;
constexpr std::uint32_t kVersion = 0xA793;
constexpr std::uint32_t kThreadListStream = 3;
constexpr std::uint32_t kModuleListStream = 4;
constexpr std::uint32_t kMemoryListStream = 5;
constexpr std::uint32_t kExceptionStream = 6;
constexpr std::uint32_t kSystemInfoStream = 7;
constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint32_t kPlatformLinux = 0x8201;
constexpr std::uint32_t kContextAmd64Size = 1232;
constexpr std::uint32_t kContextRipOffset = 0xF8;
constexpr std::uint32_t kContextRspOffset = 0x98;
constexpr std::uint32_t kThreadSize = 48;
constexpr std::uint32_t kModuleSize = 108;
constexpr std::uint32_t kExceptionStreamSize = 168;
constexpr std::uint32_t kSystemInfoSize = 56;
}

}
