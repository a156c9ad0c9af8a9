// Reads arbitrary bytes as the owner record of a project lock or a recovery
// copy and as a /proc stat line: a record is either refused whole or names a
// positive process id and a host, and reads back as itself once written.
#include "platform/os/ProcessStamp.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    os::ProcessStamp::ParseStatStartTicks(bytes);
    const std::optional<os::ProcessStamp> stamp = os::ProcessStamp::FromText(bytes);
    if (!stamp)
        return 0;
    if (stamp->pid <= 0 || stamp->host.empty())
        std::abort();
    // A host read from a record has no line break, so it writes back whole.
    if (os::ProcessStamp::FromText(stamp->ToText()) != stamp)
        std::abort();
    return 0;
}
