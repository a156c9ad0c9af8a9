#pragma once
// Secrets kept in files for the current user (the stored database password):
// AES-256-GCM under a per-user key, a fresh random nonce for every text. The
// key is 32 random bytes in the file "secret.key" of the per-user data
// folder, created once, exclusively, with mode 0600; another user or another
// computer cannot read the texts.
//
// Protected form: "tvp1:" followed by the base64 of nonce (12 bytes),
// ciphertext and tag (16 bytes).
#include <string>
#include <string_view>

namespace os {

// True when the text has the protected form (it may still fail to open).
bool IsProtectedText(std::wstring_view text);

// Makes the key on first use. False, with the output untouched, when no key
// can be made or read.
bool ProtectText(std::wstring_view plain, std::wstring& protectedText);

// False, with the output untouched, when the key is missing or not the one
// that protected the text, or the text is damaged.
bool UnprotectText(std::wstring_view protectedText, std::wstring& plain);

}
