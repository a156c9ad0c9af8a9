/*
 * Encrypts short texts under a key file of the current user and opens them again. ProtectText gets
 * or makes the key, seals the UTF-8 bytes into one buffer of nonce, ciphertext and tag, and writes
 * that as base64 behind the prefix. UnprotectText takes the same steps backwards but never makes a
 * key. Each step reports failure by false, and the caller's output is assigned only after all have
 * succeeded. The stored form depends on the prefix and the three sizes below, so changing any of
 * them makes existing texts unreadable.
 */
#include "platform/os/ProtectedText.h"

#include "platform/os/AppFolders.h"
#include "platform/os/CodePage.h"
#include "platform/os/CryptoLibrary.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Random.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

constexpr std::wstring_view kPrefix = L"tvp1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr const char* kKeyFileName = "secret.key";

using Key = std::array<unsigned char, kKeySize>;
using Bytes = std::vector<unsigned char>;

std::filesystem::path KeyPath()
{
    return UserDataFolder() / kKeyFileName;
}

// A write may take only part of the data, so the loop goes on from where the last one stopped.
bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Only a regular file of ours that nobody else may read is taken as the key.
bool ReadKey(Key& key)
{
    // O_NOFOLLOW makes the open fail when the name is a symbolic link.
    int fd = ::open(KeyPath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The checks are made on the open descriptor, not on the path, so they hold for the very file
    // that is read. Any permission bit for group or others (077) refuses the key, as does a size
    // other than 32 bytes.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0 && info.st_size == off_t(kKeySize)
        && ::read(fd, key.data(), kKeySize) == ssize_t(kKeySize);
    ::close(fd);
    return ok;
}

// The key is written whole into a private temporary file and then linked to
// its name, so no reader ever sees half a key and two writers cannot both
// win.
bool CreateKey()
{
    std::filesystem::path folder = UserDataFolder();
    if (!MakeFolders(folder))
        return false;
    Key key;
    if (!FillRandom(key.data(), key.size()))
        return false;
    // The temporary file is in the folder of the key because a hard link cannot cross file
    // systems.
    std::filesystem::path temporary = folder / (std::string(kKeyFileName) + "." + RandomHex(8));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The bytes are flushed before the file gets its final name, so that a crash does not leave
    // that name on a key that was never written out.
    bool written = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike a rename, link does not replace an existing file. EEXIST means that a key is already
    // there, perhaps from another process that was faster; that one stays and ours is dropped.
    bool linked = written && (::link(temporary.c_str(), KeyPath().c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    return linked;
}

bool GetKey(Key& key, bool create)
{
    if (ReadKey(key))
        return true;
    // The key is read back from the file because the one that won may not be ours. A file that is
    // there but fails the checks of ReadKey is not replaced, and the result is false.
    return create && CreateKey() && ReadKey(key);
}

std::string Base64Encode(const CryptoLibrary& crypto, const Bytes& bytes)
{
    // Four characters for every three bytes begun: 33 bytes give 44 characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int length = crypto.encodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(bytes.size()));
    text.resize(size_t(length));
    return text;
}

bool Base64Decode(const CryptoLibrary& crypto, const std::string& text, Bytes& bytes)
{
    if (text.empty() || text.size() % 4 != 0)
        return false;
    bytes.assign(text.size() / 4 * 3, 0);
    int length =
        crypto.decodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0)
        return false;
    // The decoder counts padding as zero bytes, so these are taken off again: 32 bytes are stored
    // as 44 characters ending in "=", which decode to 33, less 1.
    size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    bytes.resize(size_t(length) - padding);
    return true;
}

bool Seal(const CryptoLibrary& crypto, const Key& key, const std::string& plain, Bytes& sealed)
{
    sealed.assign(kNonceSize + plain.size() + kTagSize, 0);
    // GCM must not see the same nonce twice under one key, so each text gets a new one, stored in
    // front because opening needs it.
    if (!FillRandom(sealed.data(), kNonceSize))
        return false;
    EVP_CIPHER_CTX* ctx = crypto.cipherContextNew();
    int length = 0;
    int finalLength = 0;
    unsigned char* cipher = sealed.data() + kNonceSize;
    // GCM ciphertext is as long as the plain text, so the tag belongs right behind it: 5 bytes of
    // text fill 12 + 5 + 16 = 33. The tag exists only after the final step, which is why it is
    // fetched last.
    bool ok = ctx && crypto.encryptInit(ctx, crypto.aes256Gcm(), nullptr, key.data(), sealed.data()) == 1
        && crypto.encryptUpdate(ctx, cipher, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                                int(plain.size())) == 1
        && crypto.encryptFinal(ctx, cipher + length, &finalLength) == 1
        && crypto.cipherContextCtrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kTagSize), cipher + plain.size()) == 1;
    crypto.cipherContextFree(ctx);
    return ok;
}

bool Open(const CryptoLibrary& crypto, const Key& key, Bytes& sealed, std::string& plain)
{
    // Exactly 28 bytes is valid and stands for an empty text.
    if (sealed.size() < kNonceSize + kTagSize)
        return false;
    size_t cipherSize = sealed.size() - kNonceSize - kTagSize;
    unsigned char* cipher = sealed.data() + kNonceSize;
    std::string opened(cipherSize, '\0');
    EVP_CIPHER_CTX* ctx = crypto.cipherContextNew();
    int length = 0;
    int finalLength = 0;
    // The tag has to be set before the final step, which compares it and fails for a wrong key or
    // altered bytes. Until then the decrypted bytes are unverified, so they stay in a local
    // string.
    bool ok = ctx && crypto.decryptInit(ctx, crypto.aes256Gcm(), nullptr, key.data(), sealed.data()) == 1
        && crypto.decryptUpdate(ctx, reinterpret_cast<unsigned char*>(opened.data()), &length, cipher,
                                int(cipherSize)) == 1
        && crypto.cipherContextCtrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kTagSize), cipher + cipherSize) == 1
        && crypto.decryptFinal(ctx, reinterpret_cast<unsigned char*>(opened.data()) + length, &finalLength) == 1;
    crypto.cipherContextFree(ctx);
    if (ok)
        plain = std::move(opened);
    return ok;
}

}

bool IsProtectedText(std::wstring_view text)
{
    return text.starts_with(kPrefix);
}

bool ProtectText(std::wstring_view plain, std::wstring& protectedText)
{
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    Key key;
    Bytes sealed;
    if (!crypto || !GetKey(key, true) || !Seal(*crypto, key, ToUtf8(plain), sealed))
        return false;
    protectedText = std::wstring(kPrefix) + FromUtf8(Base64Encode(*crypto, sealed));
    return true;
}

bool UnprotectText(std::wstring_view protectedText, std::wstring& plain)
{
    if (!IsProtectedText(protectedText))
        return false;
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    Key key;
    Bytes sealed;
    std::string opened;
    // No key is made here, since a new one could not open a text sealed under another.
    if (!crypto || !GetKey(key, false)
        || !Base64Decode(*crypto, ToUtf8(protectedText.substr(kPrefix.size())), sealed)
        || !Open(*crypto, key, sealed, opened))
        return false;
    plain = FromUtf8(opened);
    return true;
}

}
