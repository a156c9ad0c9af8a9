/*
 * Reads the C library clock and widens it to 64 bits.
 */
#include "model/helpers/ClockHelpers.h"

#include <ctime>

std::int64_t TimeNow(std::int64_t* out)
{
    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    if (out)
        *out = now;
    return now;
}
