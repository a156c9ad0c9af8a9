#pragma once
// What the update service announces, as its answer states it. The answer is
// UTF-8 text: header lines "name: value" up to the first empty line, then
// the release notes to the end.
//
//   version: 2.013
//   installer: https://example.test/Tavro_Install2.013.exe
//   md5: 0123456789abcdef0123456789abcdef
//   signature: <base64 of the release's detached Ed25519 signature>
//
//   Release notes, any number of lines.
//
// Unknown header names are skipped; a repeated name keeps its first value.
// The signature covers the installer's file name with the version as the
// program prints it ("Tavro_Install2.013.exe"), a line feed, then the
// installer's bytes: a signed installer cannot be announced as another
// version.
#include <optional>
#include <string>
#include <vector>

struct CUpdateInfo {
    float version = 0.0f;
    std::wstring installerUrl;
    std::wstring md5;
    std::vector<unsigned char> signature;
    std::wstring notes;

    // Empty when the answer lacks the version, the installer address, a
    // digest of 32 hexadecimal digits or a 64-byte signature, or when a
    // value cannot be read.
    static std::optional<CUpdateInfo> Parse(const std::string& answer);
};
