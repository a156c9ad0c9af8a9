/*
 * Pins the rules for names inside a project: relative paths are brought to one backslash form or
 * refused, plugin keys are limited in length and characters, and template names must be bare .tqel
 * names.
 */
#include "model/helpers/ProjectPathHelpers.h"

#include <gtest/gtest.h>

TEST(ProjectPathHelpers, RelativePathsAreNormalisedOrRefused)
{
    struct Case {
        const wchar_t* path;
        bool ok;
        const wchar_t* normalised;
    };
    // Dots count only as a whole segment: "a..b" is kept, "." is dropped, and "a\..\..\x.qel" is
    // refused because its second ".." climbs above the start. A colon is refused anywhere.
    for (Case c : {Case{L"\\sub\\home.mqel", true, L"sub\\home.mqel"}, Case{L"sub//./box.tqel\\", true, L"sub\\box.tqel"},
                   Case{L"/images/a.png", true, L"images\\a.png"}, Case{L"a\\..\\..\\x.qel", false, L""},
                   Case{L"..", false, L""}, Case{L"C:\\Windows\\x.qel", false, L""}, Case{L"a:b", false, L""},
                   Case{L"\\\\", false, L""}, Case{L"", false, L""}, Case{L"a..b\\c", true, L"a..b\\c"}}) {
        std::wstring result;
        EXPECT_EQ(NormaliseRelativePath(c.path, result), c.ok) << c.path;
        EXPECT_EQ(result, c.normalised) << c.path;
    }
}

TEST(ProjectPathHelpers, PluginKeysAndFileNames)
{
    EXPECT_TRUE(IsValidPluginKey(L"0123456789abcdef0123456789ABCDEF"));
    EXPECT_TRUE(IsValidPluginKey(L"my-plugin_2"));
    EXPECT_TRUE(IsValidPluginKey(std::wstring(64, L'a')));
    // The limit lies between 64 and 65 characters.
    EXPECT_FALSE(IsValidPluginKey(std::wstring(65, L'a')));
    EXPECT_FALSE(IsValidPluginKey(L""));
    EXPECT_FALSE(IsValidPluginKey(L".."));
    EXPECT_FALSE(IsValidPluginKey(L"a\\b"));
    EXPECT_FALSE(IsValidPluginKey(L"组件"));

    EXPECT_TRUE(IsPlainTemplateFileName(L"box.tqel"));
    EXPECT_TRUE(IsPlainTemplateFileName(L"BOX.TQEL"));
    EXPECT_FALSE(IsPlainTemplateFileName(L".tqel"));
    EXPECT_FALSE(IsPlainTemplateFileName(L"box.qel"));
    // The extension alone is not enough: a folder or drive prefix is refused.
    EXPECT_FALSE(IsPlainTemplateFileName(L"..\\box.tqel"));
    EXPECT_FALSE(IsPlainTemplateFileName(L"c:box.tqel"));
}
