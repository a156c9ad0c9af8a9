/*
 * Keeps one process-wide host pointer, atomic so threads can replace and read it.
 */
#include "lumenor/Host.h"

#include <atomic>

namespace lumenor {
namespace {

std::atomic<const LumenorHost*> g_host{nullptr};

}

const LumenorHost* GetHost()
{
    return g_host.load();
}

void SetHost(const LumenorHost* host)
{
    g_host.store(host);
}

}
