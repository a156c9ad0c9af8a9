#pragma once
// The host table handed to the Direct2D-shaped library: it presents frames
// into window back buffers, reports client sizes, decodes images with the
// platform's codecs and resolves faces through the alias table.
#include "lumenor/LumenorHost.h"

class CLumenorHost {
public:
    // One table for the life of the process.
    static const LumenorHost* Table();
};
