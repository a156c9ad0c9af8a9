// Unpacks arbitrary bytes as an archive the way package import does.
// Damaged or hostile archives must fail or unpack below the destination,
// never crash, loop or write without bound; small limits keep runs quick.
#include "packwell/CZipUtils.h"
#include "tests/fuzz/driver/FuzzInputFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using fuzzinput::Input;
using fuzzinput::WriteInput;

namespace {

class Destination {
public:
    Destination()
    {
        char pattern[] = "/tmp/tavro-fuzz-unzip-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path_ = pattern;
        wide_.assign(path_.begin(), path_.end());
    }
    ~Destination() { std::filesystem::remove_all(path_); }

    std::wstring& Wide() { return wide_; }
    void Empty()
    {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }

private:
    std::string path_;
    std::wstring wide_;
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Destination destination;
    WriteInput(data, size);
    std::wstring archive = Input().Wide();
    CZipUtils zip(CZipUtils::Limits{200, 4 << 20});
    zip.Zip_UnPackFiles(archive, destination.Wide(), "");
    destination.Empty();
    return 0;
}
