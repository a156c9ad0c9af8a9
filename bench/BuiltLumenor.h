#pragma once
// Benchmarks load the Direct2D-shaped library from its build folder unless
// the caller names another program folder.
#include <cstdlib>

inline void UseBuiltLumenor()
{
    if (!std::getenv("TAVRO_PROGRAM_DIR"))
        setenv("TAVRO_PROGRAM_DIR", TAVRO_LUMENOR_DIR, 1);
}
