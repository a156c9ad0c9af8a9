#pragma once
#include "generate/CLanBaseWrite.h"

// The server-code writer of ASP.NET projects.
class CAspNetWrite : public CLanBaseWrite {
public:
    using CLanBaseWrite::CLanBaseWrite;
};
