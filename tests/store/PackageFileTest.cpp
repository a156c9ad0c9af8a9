/*
 * Wraps a payload file into a package with a short text header, then reads the header and takes
 * the payload out again. Write takes a path ending in an underscore and puts the package beside it
 * under the name without the underscore. A package is a 4-byte magic, one length byte, the header
 * text in the ANSI code page, then the payload. ReadHeader returns the length of everything before
 * the payload, and ExtractPayload needs that value to know where to start.
 */
#include "support/FailNthFileOp.h"

#include "platform/os/CodePage.h"
#include "store/CPackageFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace package_file_test {

class PackageFile : public ::testing::Test {
protected:
    std::wstring PathOf(const std::string& name) const { return os::FromUtf8((dir_ / name).string()); }

    std::string Payload() const
    {
        std::string payload = "PK\x03\x04";
        // 7 and 256 share no factor, so the 3000 bytes run through all 256 values, zero and line
        // ends included. Handling the payload as text would change it.
        for (int i = 0; i < 3000; ++i)
            payload += char(i * 7);
        return payload;
    }

    // Wraps a payload, reads the header back and extracts the payload.
    void RoundTrip(const std::wstring& header, const std::wstring& expectedHeader)
    {
        tavrotest::WriteFileBytes(dir_ / "events.exjqel_", Payload());
        ASSERT_TRUE(CPackageFile::Write(PathOf("events.exjqel_"), header));
        EXPECT_TRUE(std::filesystem::exists(dir_ / "events.exjqel_")) << "the payload file stays";

        std::wstring text;
        int32_t headerLength = 0;
        ASSERT_TRUE(CPackageFile::ReadHeader(PathOf("events.exjqel"), text, headerLength));
        EXPECT_EQ(text, expectedHeader);
        std::string bytes = tavrotest::ReadFileBytes(dir_ / "events.exjqel");
        EXPECT_EQ(headerLength, 5 + int32_t(os::ToAnsi(expectedHeader).size()));
        // Cast to unsigned first: where char is signed, a length of 255 would otherwise compare as
        // -1.
        EXPECT_EQ(uint8_t(bytes[4]), headerLength - 5);
        EXPECT_EQ(bytes.substr(0, 4), "K{8b");

        ASSERT_TRUE(CPackageFile::ExtractPayload(PathOf("events.exjqel"), PathOf("out.zip"), headerLength));
        EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "out.zip"), Payload());
    }

    tavrotest::TempDir dir_;
};

TEST_F(PackageFile, HeadersRoundTrip)
{
    RoundTrip(L"", L"");
    RoundTrip(L"轮播图 slider", L"轮播图 slider");
    // 255 is the most one length byte can hold. The next case reaches 254 with 127 characters of
    // two bytes.
    RoundTrip(std::wstring(255, L'h'), std::wstring(255, L'h'));
    RoundTrip(std::wstring(127, L'长'), std::wstring(127, L'长'));
}

TEST_F(PackageFile, ALongerHeaderIsCutToWholeCharacters)
{
    RoundTrip(std::wstring(300, L'h'), std::wstring(255, L'h'));
    // One byte for the a plus 127 * 2 gives 255, so the last kept character ends right at the
    // limit.
    RoundTrip(L"a" + std::wstring(200, L'长'), L"a" + std::wstring(127, L'长'));
}

TEST_F(PackageFile, ExactBytes)
{
    tavrotest::WriteFileBytes(dir_ / "c.exmqel_", "zip");
    ASSERT_TRUE(CPackageFile::Write(PathOf("c.exmqel_"), L"名"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "c.exmqel"), "K{8b\x02" + os::ToAnsi(L"名") + "zip");
}

TEST_F(PackageFile, WrongMagicAndShortFilesAreRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The four-byte case has the magic but no length byte; the cut-off text promises 9 bytes and
    // has 5.
    for (const Case& bad : {Case{"empty", ""}, Case{"four bytes", "K{8b"}, Case{"capital B", "K{8B\x00zip"},
                            Case{"zip only", "PK\x03\x04\x00"}, Case{"text cut off", std::string("K{8b\x09short")}}) {
        tavrotest::WriteFileBytes(dir_ / "bad.exjqel", bad.bytes);
        // Both outputs start with marker values, which shows that a refused file leaves them
        // untouched.
        std::wstring text = L"kept";
        int32_t headerLength = -1;
        EXPECT_FALSE(CPackageFile::ReadHeader(PathOf("bad.exjqel"), text, headerLength)) << bad.name;
        EXPECT_EQ(text, L"kept");
        EXPECT_EQ(headerLength, -1);
    }
    std::wstring text;
    int32_t headerLength = 0;
    EXPECT_FALSE(CPackageFile::ReadHeader(PathOf("missing.exjqel"), text, headerLength));
}

TEST_F(PackageFile, HeaderOnlyPackageExtractsAnEmptyFile)
{
    // The size 5 is given so that the zero length byte becomes part of the string.
    tavrotest::WriteFileBytes(dir_ / "p.exjqel", std::string("K{8b\x00", 5));
    std::wstring text = L"x";
    int32_t headerLength = 0;
    ASSERT_TRUE(CPackageFile::ReadHeader(PathOf("p.exjqel"), text, headerLength));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(headerLength, 5);
    ASSERT_TRUE(CPackageFile::ExtractPayload(PathOf("p.exjqel"), PathOf("empty.zip"), headerLength));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "empty.zip"), "");
}

TEST_F(PackageFile, FailuresWriteNothing)
{
    EXPECT_FALSE(CPackageFile::Write(PathOf("absent.exjqel_"), L"h"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "absent.exjqel"));

    tavrotest::WriteFileBytes(dir_ / "p.exjqel", std::string("K{8b\x00zip", 8));
    // The package is 8 bytes long, so 9 lies past its end. An offset equal to the size is still
    // valid and gives an empty payload, as in the test above.
    EXPECT_FALSE(CPackageFile::ExtractPayload(PathOf("p.exjqel"), PathOf("t.zip"), 9));
    EXPECT_FALSE(CPackageFile::ExtractPayload(PathOf("p.exjqel"), PathOf("t.zip"), -1));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "t.zip"));

    tavrotest::WriteFileBytes(dir_ / "old.exjqel", "old package");
    tavrotest::WriteFileBytes(dir_ / "old.exjqel_", "new payload");
    // Set up after both files exist, so that the first rename it meets is the one in Write. The
    // new package only replaces the old one by that rename, so when it fails the old bytes remain.
    recordtest::FailNthFileOp fault(os::FileOp::Rename, 1);
    EXPECT_FALSE(CPackageFile::Write(PathOf("old.exjqel_"), L"h"));
    EXPECT_EQ(tavrotest::ReadFileBytes(dir_ / "old.exjqel"), "old package");
}

}
