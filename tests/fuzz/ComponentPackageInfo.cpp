// Reads arbitrary bytes as the "info.b" of a template component, first as
// its store entry, then for the data sources and server events it brings:
// counts beyond what the file holds and dropped definitions are refused.
#include "dynamic/ComponentStore.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    PluginEntry entry;
    ReadPluginInfo(fuzzinput::Input().Wide(), entry);
    DataSourceMap sources;
    ServerEventMap events;
    if (ReadPackageContents(fuzzinput::Input().Wide(), sources, events) && sources.size() + events.size() > size)
        std::abort();
    return 0;
}
