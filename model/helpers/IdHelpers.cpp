/*
 * Makes identifiers from system random bytes, falling back to a number from the time-seeded
 * RandomInt.
 */
#include "model/helpers/IdHelpers.h"

#include "platform/os/Random.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

std::wstring NewGuidId()
{
    uint8_t bytes[16];
    if (!os::FillRandom(bytes, sizeof bytes))
        return std::to_wstring(RandomInt(1000000, 999999999));
    // The high bits mark version 4 and the standard variant: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF below.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    uint32_t first = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    unsigned second = unsigned(bytes[4]) << 8 | bytes[5];
    unsigned third = unsigned(bytes[6]) << 8 | bytes[7];
    // 32 digits and the terminator.
    wchar_t text[33];
    std::swprintf(text, 33, L"%08X%04X%04x%02X%02X%02X%02X%02X%02X%02X%02X", unsigned(first), second, third,
                  bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

int RandomInt(int min, int max)
{
    std::srand(unsigned(std::time(nullptr)));
    // Widened before subtracting, as the full int range would overflow an int. A maximum below the
    // minimum gives the minimum.
    long long span = (long long)max - min + 1;
    if (span <= 0)
        return min;
    return int(min + (std::rand() & 0x7FFF) % span);
}
