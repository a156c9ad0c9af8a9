/*
 * Gets random bytes from the kernel and turns them into hexadecimal names, with a simple generator
 * of its own for names when the kernel gives none.
 */
#include "platform/os/Random.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <vector>

namespace os {

bool FillRandom(void* data, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        // The kernel may give fewer bytes than asked for or be interrupted by a signal; the loop
        // goes on until the buffer is full.
        ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

std::string RandomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    if (!FillRandom(raw.data(), raw.size())) {
        static std::atomic<unsigned long long> counter{0};
        // The counter moves on with each use, so two calls in the same clock tick still start from
        // different seeds.
        unsigned long long seed = (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count() ^
                                  ((unsigned long long)getpid() << 32) ^ counter.fetch_add(0x9E3779B97F4A7C15ull);
        for (unsigned char& byte : raw) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // The top byte is used because the low bits of such a generator repeat after short
            // periods.
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : raw) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}
