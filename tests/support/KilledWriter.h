#pragma once
// A writer that dies at a chosen point, as in a crash: the work runs in a
// forked child, which calls ready() where it is to die; the child is then
// killed with SIGKILL and reaped. What it left on disk is the test's to read.
#include <functional>

namespace tavrotest {

// False when no child could be started or it ended without calling ready().
bool KillWhenReady(const std::function<void(const std::function<void()>& ready)>& work);

}
