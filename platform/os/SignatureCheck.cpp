/*
 * Checks a detached Ed25519 signature over a prefix plus a file's contents, and decodes base64
 * text into bytes. Verification tests the signature length, the crypto library and the key before
 * it reads the file. A failing step yields false without telling the caller which one it was.
 */
#include "platform/os/SignatureCheck.h"

#include "platform/os/CryptoLibrary.h"
#include "platform/os/FileSystem.h"

#include <cstdio>
#include <memory>

namespace os {
namespace {

constexpr std::size_t kEd25519SignatureBytes = 64;

// Only ever holds what the loaded library made.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { CryptoLibrary::Get()->keyFree(key); }
    void operator()(EVP_MD_CTX* context) const { CryptoLibrary::Get()->mdContextFree(context); }
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<EVP_PKEY, KeyDeleter> ReadPublicKey(const CryptoLibrary& crypto, const std::filesystem::path& pem)
{
    std::unique_ptr<std::FILE, KeyDeleter> file(std::fopen(pem.c_str(), "rb"));
    if (!file)
        return nullptr;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(crypto.readPublicKey(file.get(), nullptr, nullptr, nullptr));
    // A PEM file may hold another kind of key, such as RSA, that parses well; it is turned away
    // here.
    if (!key || crypto.keyId(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}

bool VerifyEd25519File(const std::filesystem::path& publicKeyPem, const std::filesystem::path& file,
                       const std::vector<unsigned char>& signature, std::size_t maxBytes,
                       const std::string& messagePrefix)
{
    if (signature.size() != kEd25519SignatureBytes)
        return false;
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto)
        return false;
    auto key = ReadPublicKey(*crypto, publicKeyPem);
    if (!key)
        return false;
    // Ed25519 signs the message whole; the size cap bounds what is read.
    std::string bytes;
    if (!ReadWholeFile(file, bytes, false, maxBytes))
        return false;
    bytes.insert(0, messagePrefix);
    std::unique_ptr<EVP_MD_CTX, KeyDeleter> context(crypto->mdContextNew());
    // The digest argument is null because Ed25519 does its own hashing; naming a digest makes the
    // initialisation fail.
    if (!context || crypto->digestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and an error may give a negative number, so only 1 counts.
    return crypto->digestVerify(context.get(), signature.data(), signature.size(),
                                reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
}

std::vector<unsigned char> DecodeBase64(const std::string& text)
{
    std::vector<unsigned char> out;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = Base64Value(c);
        if (value < 0 || padding > 0)
            return {};
        // At most 7 bits are waiting here, so 6 more complete one byte at most.
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits tell how the last group ended: two characters give 12 bits, one byte and 4
    // left; three give 18, two bytes and 2 left. A lone character leaves 6 and cannot form a byte.
    // Missing padding is accepted.
    if (padding > 2 || bits >= 6)
        return {};
    return out;
}

}
