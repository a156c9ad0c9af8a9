// Reads arbitrary bytes as a package: the header is taken only when it lies
// inside the file, and the payload is copied out from there.
#include "store/CPackageFile.h"
#include "tests/fuzz/driver/FuzzInputFile.h"
#include "tests/fuzz/driver/FuzzScratchFolder.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::WriteInput(data, size);
    std::wstring header;
    int32_t headerLength = 0;
    if (CPackageFile::ReadHeader(fuzzinput::Input().Wide(), header, headerLength)) {
        const std::string target = (fuzzinput::Scratch().Path() / "payload").string();
        CPackageFile::ExtractPayload(fuzzinput::Input().Wide(), std::wstring(target.begin(), target.end()),
                                     headerLength);
    }
    return 0;
}
