#pragma once
// The clock as the program stamps versions with it.
#include <cstdint>

// Seconds since 1970, also stored through out when it is not null.
std::int64_t TimeNow(std::int64_t* out);
