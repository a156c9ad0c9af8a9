// Damaged or hostile PNG data read row by row must end the rows early or
// give no picture, never crash.
#include "uikit/base/CPngRowReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPngRowReader rows(data, size);
    // Touch each row's ends so a wrong width shows under the sanitizers.
    while (const std::uint32_t* row = rows.NextRow())
        (void)(row[0] + row[rows.Width() - 1]);
    return 0;
}
