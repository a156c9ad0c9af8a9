#pragma once
// The host table the loading program handed over; null before that.
#include "lumenor/LumenorHost.h"

namespace lumenor {

const LumenorHost* GetHost();
void SetHost(const LumenorHost* host);

}
