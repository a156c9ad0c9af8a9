#pragma once
// Random bytes from the kernel (getrandom), for identifiers and file names.
#include <cstddef>
#include <string>

namespace os {

// Fills the buffer; false when the kernel could not give the bytes.
bool FillRandom(void* data, size_t size);

// 2 * bytes lower-case hexadecimal digits; never fails (without kernel
// randomness it mixes the clock, the process id and a counter).
std::string RandomHex(size_t bytes);

}
