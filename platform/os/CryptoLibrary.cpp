/*
 * Loads the OpenSSL crypto library at run time and fills a table of function pointers from it.
 * Three groups are bound in turn: digests, signature checks, and ciphers with Base64. Callers get
 * the whole table or null, never a partly filled one.
 */
#include "platform/os/CryptoLibrary.h"

#include "platform/os/SharedLibrary.h"

namespace os {
namespace {

// The library of the ABI the headers describe.
constexpr char kSoname[] = "libcrypto.so.3";

bool BindDigests(SharedLibrary& library, CryptoLibrary& crypto)
{
    // The chain stops at the first name that fails to bind, and that one failure rejects the
    // table.
    return library.Bind(crypto.mdContextNew, "EVP_MD_CTX_new") &&
        library.Bind(crypto.mdContextFree, "EVP_MD_CTX_free") &&
        library.Bind(crypto.mdContextCopy, "EVP_MD_CTX_copy_ex") && library.Bind(crypto.md5, "EVP_md5") &&
        library.Bind(crypto.digestInit, "EVP_DigestInit_ex") && library.Bind(crypto.digestUpdate, "EVP_DigestUpdate") &&
        library.Bind(crypto.digestFinal, "EVP_DigestFinal_ex");
}

bool BindSignatures(SharedLibrary& library, CryptoLibrary& crypto)
{
    // Enough to read a public key from PEM and verify with it; nothing here signs.
    return library.Bind(crypto.readPublicKey, "PEM_read_PUBKEY") && library.Bind(crypto.keyId, "EVP_PKEY_get_id") &&
        library.Bind(crypto.keyFree, "EVP_PKEY_free") &&
        library.Bind(crypto.digestVerifyInit, "EVP_DigestVerifyInit") &&
        library.Bind(crypto.digestVerify, "EVP_DigestVerify");
}

bool BindCiphers(SharedLibrary& library, CryptoLibrary& crypto)
{
    // The context control call belongs with AES-GCM, which sets its IV length and passes its tag
    // through it.
    return library.Bind(crypto.encodeBlock, "EVP_EncodeBlock") && library.Bind(crypto.decodeBlock, "EVP_DecodeBlock") &&
        library.Bind(crypto.cipherContextNew, "EVP_CIPHER_CTX_new") &&
        library.Bind(crypto.cipherContextFree, "EVP_CIPHER_CTX_free") &&
        library.Bind(crypto.cipherContextCtrl, "EVP_CIPHER_CTX_ctrl") &&
        library.Bind(crypto.aes256Gcm, "EVP_aes_256_gcm") && library.Bind(crypto.encryptInit, "EVP_EncryptInit_ex") &&
        library.Bind(crypto.encryptUpdate, "EVP_EncryptUpdate") &&
        library.Bind(crypto.encryptFinal, "EVP_EncryptFinal_ex") &&
        library.Bind(crypto.decryptInit, "EVP_DecryptInit_ex") &&
        library.Bind(crypto.decryptUpdate, "EVP_DecryptUpdate") &&
        library.Bind(crypto.decryptFinal, "EVP_DecryptFinal_ex");
}

const CryptoLibrary* Load()
{
    // Both objects are static, so the library object and the table outlive this call and the
    // returned pointer stays valid.
    static SharedLibrary library(kSoname);
    static CryptoLibrary crypto;
    if (!BindDigests(library, crypto) || !BindSignatures(library, crypto) || !BindCiphers(library, crypto))
        return nullptr;
    return &crypto;
}

} // namespace

const CryptoLibrary* CryptoLibrary::Get()
{
    // Loading runs once, even when several threads ask first at the same time. A null result is
    // kept too, so a failed load is not tried again.
    static const CryptoLibrary* const crypto = Load();
    return crypto;
}

} // namespace os
