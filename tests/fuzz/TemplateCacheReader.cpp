// Reads arbitrary bytes as the template code cache (data.t): damaged counts
// must not multiply into unbounded lists.
#include "store/CProjectLoader.h"
#include "store/CRecordFile.h"
#include "store/TemplateCacheEntry.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    CRecordFile file(fuzzinput::Input().Wide(), true);
    std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>> entries;
    CProjectLoader().ReadTemplateCache(file, entries);
    return 0;
}
