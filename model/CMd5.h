#pragma once
// MD5 message digest (RFC 1321), computed by OpenSSL's digest routines.
// Bytes may be taken in after a digest: a later digest covers the whole
// message.
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

struct evp_md_ctx_st;

class CMd5 {
public:
    CMd5();
    // Takes in the whole stream (see FromFile).
    explicit CMd5(std::ifstream& stream);
    ~CMd5();
    CMd5(const CMd5& other);
    CMd5& operator=(const CMd5& other);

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
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };

    std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
    std::array<uint8_t, 16> digest_{};
    bool finished_ = false;
};
