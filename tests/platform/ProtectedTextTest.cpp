/*
 * Checks that text sealed with a key file under the data folder opens to the same text again, and
 * that a damaged text, or a key that is missing, replaced or readable by others, makes opening
 * fail. The fixture points TAVRO_DATA_DIR into a temporary folder; the first ProtectText call
 * makes user/secret.key there, and later calls in the same test use that key until the test
 * removes it.
 */
#include "platform/os/ProtectedText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/TempDir.h"

namespace protected_text_test {

class ProtectedTextTest : public ::testing::Test {
protected:
    tavrotest::TempDir dir_;
    // Must stay below dir_, because members are built in order and this initialiser reads
    // dir_.Path().
    tavrotest::ScopedEnv data_{"TAVRO_DATA_DIR", (dir_.Path() / "user").string()};
};

TEST_F(ProtectedTextTest, RoundTripsWithAFreshNonceEachTime)
{
    std::wstring first, second, opened;
    ASSERT_TRUE(os::ProtectText(L"p@ss 密码", first));
    ASSERT_TRUE(os::ProtectText(L"p@ss 密码", second));
    // The text and the key are the same both times, so only a fresh nonce can make the two results
    // differ.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find(L"p@ss"), std::wstring::npos);
    EXPECT_TRUE(os::IsProtectedText(first));
    ASSERT_TRUE(os::UnprotectText(first, opened));
    EXPECT_EQ(opened, L"p@ss 密码");
    ASSERT_TRUE(os::ProtectText(L"", first));
    ASSERT_TRUE(os::UnprotectText(first, opened));
    EXPECT_EQ(opened, L"");
}

TEST_F(ProtectedTextTest, KeyFileIsPrivate)
{
    std::wstring text;
    ASSERT_TRUE(os::ProtectText(L"x", text));
    struct stat info {};
    ASSERT_EQ(stat((dir_.Path() / "user/secret.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
}

TEST_F(ProtectedTextTest, WrongKeyOrDamageFailsAndLeavesTheOutputAlone)
{
    std::wstring text;
    ASSERT_TRUE(os::ProtectText(L"secret", text));
    // A marker value: the failing calls below must not write to it, which the last line of the
    // test checks for all of them at once.
    std::wstring opened = L"untouched";

    std::wstring damaged = text;
    // A character in the middle: the last ones before the padding carry
    // bits a decoder ignores.
    wchar_t& middle = damaged[damaged.size() / 2];
    middle = middle == L'A' ? L'B' : L'A';
    EXPECT_FALSE(os::UnprotectText(damaged, opened));
    EXPECT_FALSE(os::UnprotectText(L"tvp1:", opened));
    EXPECT_FALSE(os::UnprotectText(L"tvp1:!!!!", opened));
    EXPECT_FALSE(os::UnprotectText(L"plain", opened));

    std::filesystem::path key = dir_.Path() / "user/secret.key";
    std::filesystem::remove(key);
    EXPECT_FALSE(os::UnprotectText(text, opened));
    EXPECT_FALSE(std::filesystem::exists(key));  // reading never makes a key

    std::wstring other;
    ASSERT_TRUE(os::ProtectText(L"y", other));  // a new key
    EXPECT_FALSE(os::UnprotectText(text, opened));
    EXPECT_EQ(opened, L"untouched");
}

TEST_F(ProtectedTextTest, AKeyOthersCanReadIsRefused)
{
    std::wstring text, opened;
    ASSERT_TRUE(os::ProtectText(L"secret", text));
    std::filesystem::path key = dir_.Path() / "user/secret.key";
    // Only the mode changes and the key bytes stay right, so a failure here can come only from the
    // permission check.
    chmod(key.c_str(), 0644);
    EXPECT_FALSE(os::UnprotectText(text, opened));
}

}
