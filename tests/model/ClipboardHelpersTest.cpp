/*
 * Round-trips text with non-ASCII characters and a line break, and shows that reading an empty
 * clipboard returns false and clears the caller's string.
 */
#include "model/helpers/ClipboardHelpers.h"
#include "platform/os/Clipboard.h"

#include <gtest/gtest.h>

TEST(ClipboardHelpers, TextRoundTripAndAnEmptyClipboard)
{
    os::Clipboard::Empty();
    std::wstring text = L"old";
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_EQ(text, L"");
    CopyTextToClipboard(L"复制\r\n文字");
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, L"复制\r\n文字");
}
