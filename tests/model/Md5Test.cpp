/*
 * Checks the MD5 class against published digests and against itself, then the helpers that hash
 * text and files. The class takes input in pieces through Update or FromString and gives the
 * digest on request; the helpers return the same hex digits as a wide string, so expected values
 * pass through FromUtf8 before comparison.
 */
#include "model/CMd5.h"
#include "model/helpers/Md5Helpers.h"
#include "platform/os/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace md5_test {

struct Vector {
    const char* message;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, RfcSuite)
{
    for (const Vector& v : kRfcSuite) {
        CMd5 md5;
        md5.FromString(v.message);
        EXPECT_EQ(md5.HexDigest(), v.digest) << v.message;
        EXPECT_EQ(Md5OfText(os::FromUtf8(v.message)), os::FromUtf8(v.digest)) << v.message;
    }
}

TEST(Md5, ByteAtATimeAndAcrossBlockEdgesAgree)
{
    std::string message(200, '\0');
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = char(i * 7);
    // Padding adds one byte and an eight-byte length, so 55 bytes still fit one 64-byte block
    // while 56 need a second; 119 and 120 are the same edge one block later.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
        CMd5 whole;
        whole.Update(message.data(), length);
        CMd5 pieces;
        for (size_t i = 0; i < length; ++i)
            pieces.Update(&message[i], 1);
        EXPECT_EQ(whole.HexDigest(), pieces.HexDigest()) << length;
    }
}

TEST(Md5, DigestTwiceAndUpdatesAfterADigest)
{
    CMd5 md5;
    md5.FromString("message ");
    auto first = md5.Digest();
    // Asking for the digest must not disturb the running state: a repeat gives the same value, and
    // the next FromString continues the input to "message digest", whose digest is in the suite
    // above.
    EXPECT_EQ(md5.Digest(), first);
    md5.FromString("digest");
    EXPECT_EQ(md5.HexDigest(), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Md5, TextIsHashedInItsCodePageForm)
{
    CMd5 gbk;
    gbk.FromString(os::ToAnsi(L"表格"));
    EXPECT_EQ(Md5OfText(L"表格"), os::FromUtf8(gbk.HexDigest()));
    // A character outside GBK hashes as its own GB18030 bytes, not as '?'.
    CMd5 emoji;
    emoji.FromString("\x94\x39\xFC\x36");
    EXPECT_EQ(Md5OfText(L"\U0001F600"), os::FromUtf8(emoji.HexDigest()));
    EXPECT_NE(Md5OfText(L"\U0001F600"), Md5OfText(L"?"));
    // Hashing stops at the first zero character, so def does not count.
    EXPECT_EQ(Md5OfText(std::wstring(L"abc\0def", 7)), Md5OfText(L"abc"));
}

TEST(Md5, Files)
{
    tavrotest::TempDir dir;
    std::string big(20000, 'x');
    tavrotest::WriteFileBytes(dir / "Setup.exe", big);
    tavrotest::WriteFileBytes(dir / "empty", "");
    CMd5 expected;
    expected.FromString(big);
    std::wstring base = os::FromUtf8(dir.Path().string());
    EXPECT_EQ(Md5OfFile(base + L"\\setup.EXE"), os::FromUtf8(expected.HexDigest()));
    // A missing file gives the digest of empty input, so the result alone cannot tell it from an
    // empty file.
    EXPECT_EQ(Md5OfFile(base + L"\\missing"), L"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5OfFile(base + L"\\empty"), L"d41d8cd98f00b204e9800998ecf8427e");
}

}
