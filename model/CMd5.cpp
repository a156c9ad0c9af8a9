#include "model/CMd5.h"

#include <cstring>

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

}

CMd5::CMd5()
{
    Reset();
}

CMd5::CMd5(std::ifstream& stream)
{
    Reset();
    FromFile(stream);
}

void CMd5::Reset()
{
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    count_[0] = count_[1] = 0;
    std::memset(buffer_, 0, sizeof buffer_);
    finished_ = false;
}

void CMd5::Update(const void* bytes, size_t count)
{
    finished_ = false;
    const auto* input = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        size_t used = (count_[0] >> 3) & 0x3F;
        size_t take = std::min(count, 64 - used);
        std::memcpy(buffer_ + used, input, take);
        uint32_t bits = uint32_t(take) << 3;
        count_[0] += bits;
        if (count_[0] < bits)
            ++count_[1];
        count_[1] += uint32_t(uint64_t(take) >> 29);
        input += take;
        count -= take;
        if (used + take == 64)
            Transform(buffer_);
    }
}

void CMd5::FromString(const std::string& text)
{
    Update(text.data(), text.size());
}

void CMd5::FromFile(std::ifstream& stream)
{
    if (!stream)
        return;
    char chunk[8192];
    while (stream) {
        stream.read(chunk, sizeof chunk);
        Update(chunk, size_t(stream.gcount()));
    }
    stream.close();
}

const std::array<uint8_t, 16>& CMd5::Digest()
{
    if (!finished_)
        Finish();
    return digest_;
}

std::string CMd5::HexDigest()
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : Digest()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

void CMd5::Finish()
{
    // The padding runs on a copy so that more bytes may follow the digest.
    CMd5 copy = *this;
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(count_[i / 4] >> (8 * (i % 4)));
    size_t used = (count_[0] >> 3) & 0x3F;
    uint8_t padding[64] = {0x80};
    copy.Update(padding, used < 56 ? 56 - used : 120 - used);
    copy.Update(length, 8);
    for (int i = 0; i < 16; ++i)
        digest_[size_t(i)] = uint8_t(copy.state_[i / 4] >> (8 * (i % 4)));
    finished_ = true;
}

void CMd5::Transform(const uint8_t block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
                   uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + words[g], kShift[i]);
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}
