/*
 * Feeds bytes into a running OpenSSL digest context and takes the result from a copy of it, so
 * Update may go on after Digest. finished_ says whether digest_ still matches the bytes taken in:
 * Reset and Update clear it, Digest sets it. A libcrypto that cannot be loaded or a context that
 * cannot be allocated ends in an exception.
 */
#include "model/CMd5.h"

#include "platform/os/CryptoLibrary.h"

#include <new>
#include <stdexcept>

namespace {

const os::CryptoLibrary& Crypto()
{
    const os::CryptoLibrary* crypto = os::CryptoLibrary::Get();
    if (!crypto)
        throw std::runtime_error("libcrypto cannot be loaded");
    return *crypto;
}

EVP_MD_CTX* NewContext()
{
    EVP_MD_CTX* context = Crypto().mdContextNew();
    if (!context)
        throw std::bad_alloc();
    return context;
}

}

void CMd5::ContextFree::operator()(evp_md_ctx_st* context) const
{
    Crypto().mdContextFree(context);
}

CMd5::CMd5() : context_(NewContext())
{
    Reset();
}

CMd5::CMd5(std::ifstream& stream) : CMd5()
{
    FromFile(stream);
}

CMd5::~CMd5() = default;

CMd5::CMd5(const CMd5& other) : context_(NewContext()), digest_(other.digest_), finished_(other.finished_)
{
    // Copies the running state, so both objects can take in different bytes from here on.
    Crypto().mdContextCopy(context_.get(), other.context_.get());
}

CMd5& CMd5::operator=(const CMd5& other)
{
    if (this != &other) {
        Crypto().mdContextCopy(context_.get(), other.context_.get());
        digest_ = other.digest_;
        finished_ = other.finished_;
    }
    return *this;
}

void CMd5::Reset()
{
    Crypto().digestInit(context_.get(), Crypto().md5(), nullptr);
    finished_ = false;
}

void CMd5::Update(const void* bytes, size_t count)
{
    finished_ = false;
    if (count > 0)
        Crypto().digestUpdate(context_.get(), bytes, count);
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
        // The last read may come up short and set the fail state, yet its bytes count: 10000 bytes
        // arrive as 8192 and 1808.
        Update(chunk, size_t(stream.gcount()));
    }
    stream.close();
}

const std::array<uint8_t, 16>& CMd5::Digest()
{
    if (!finished_) {
        // The padding runs on a copy so that more bytes may follow the digest.
        std::unique_ptr<EVP_MD_CTX, ContextFree> copy(NewContext());
        Crypto().mdContextCopy(copy.get(), context_.get());
        unsigned length = 0;
        Crypto().digestFinal(copy.get(), digest_.data(), &length);
        finished_ = true;
    }
    // The reference is to the member, so a later Digest after more bytes changes what it shows.
    return digest_;
}

std::string CMd5::HexDigest()
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // High half first, with leading zeros kept: 0x0a gives "0a".
    for (uint8_t byte : Digest()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}
