#pragma once
// Detached Ed25519 signatures of whole files, checked against a public key
// in PEM form. Used before anything downloaded is offered or opened.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace os {

// The signed message is the prefix followed by the file's bytes. False when
// the key cannot be read or is not an Ed25519 key, the file cannot be read or
// is larger than maxBytes, or the signature does not match.
bool VerifyEd25519File(const std::filesystem::path& publicKeyPem, const std::filesystem::path& file,
                       const std::vector<unsigned char>& signature, std::size_t maxBytes,
                       const std::string& messagePrefix = {});

// The bytes of standard base64 text (blanks and line breaks ignored); empty
// for text that is not base64.
std::vector<unsigned char> DecodeBase64(const std::string& text);

}
