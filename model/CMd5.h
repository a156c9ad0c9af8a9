#pragma once
// MD5 message digest (RFC 1321). Bytes may be taken in after a digest: a
// later digest covers the whole message.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class CMd5 {
public:
    CMd5();
    // Takes in the whole stream (see FromFile).
    explicit CMd5(std::ifstream& stream);

    void Reset();
    void Update(const void* bytes, size_t count);
    void FromString(const std::string& text);
    // Reads a binary stream to its end in chunks of 8192 bytes and closes
    // it; a stream in a failed state adds nothing.
    void FromFile(std::ifstream& stream);

    const std::array<uint8_t, 16>& Digest();
    // 32 lower-case hexadecimal digits.
    std::string HexDigest();

private:
    void Transform(const uint8_t block[64]);
    void Finish();

    uint32_t state_[4];
    uint32_t count_[2];
    uint8_t buffer_[64];
    std::array<uint8_t, 16> digest_{};
    bool finished_ = false;
};
