// The checks a package's ids, names, carried files and size pass before any
// of them names a folder or a key.
#include "dynamic/PackageChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace package_checks_test {

// A text and the verdict expected for it, shared by the tests of ids, script identifiers and
// package names.
struct Case {
    std::wstring text;
    bool accepted;
};

TEST(PackageChecks, PackageIdIsExactly32HexDigits)
{
    // Apart from the rows of 31 and 33 digits, the climbing path and the empty text, the refused
    // rows are 32 characters long. There a single "g", a slash or the full-width digits must cause
    // the refusal, not the length. Upper and lower case may be mixed.
    const Case cases[] = {
        {L"0123456789abcdef0123456789ABCDEF", true},
        {L"0123456789abcdef0123456789abcde", false},    // 31
        {L"0123456789abcdef0123456789abcdef0", false},  // 33
        {L"0123456789abcdef0123456789abcdeg", false},
        {L"..\\..\\x", false},
        {L"0123456789abcdef/123456789abcdef", false},
        {L"0123456789abcdef0123456789abcd\uFF10\uFF11", false},  // full-width digits
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPackageId(c.text), c.accepted) << std::filesystem::path(c.text);
    // Ids are compared without regard to case, but both must be valid ids first, so equal texts
    // alone are not enough.
    EXPECT_TRUE(IsSamePackageId(L"0123456789ABCDEF0123456789ABCDEF", L"0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(IsSamePackageId(L"0123456789abcdef0123456789abcdef", L"0123456789abcdef0123456789abcde0"));
    EXPECT_FALSE(IsSamePackageId(L"x", L"x")) << "two equal non-ids are not one package";
}

TEST(PackageChecks, ScriptIdentifiers)
{
    // Letters, digits and underscores pass, with no digit in front. The last two rows mark the
    // length limit: 128 characters pass and 129 do not. Chinese letters are refused here, though
    // package names may hold them.
    const Case cases[] = {
        {L"a", true},        {L"_news2", true},    {L"NewsPage_1", true}, {L"1abc", false},
        {L"a-b", false},     {L"a b", false},      {L"a$b", false},       {L"新闻", false},
        {L"", false},        {L"a.b", false},      {L"x')//", false},     {std::wstring(128, L'a'), true},
        {std::wstring(129, L'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsScriptIdentifier(c.text), c.accepted) << std::filesystem::path(c.text);
}

TEST(PackageChecks, PlainPackageNames)
{
    // The extension is matched without case and must come last, so "news.tqel.php" fails.
    // Something other than a dot must stand before it, which rules out ".tqel" and "..tqel".
    // Separators, a drive colon and a line break are refused anywhere in the name.
    const Case cases[] = {
        {L"news.tqel", true},  {L"新闻.TQEL", true},  {L".tqel", false},       {L"a/news.tqel", false},
        {L"..\\a.tqel", false}, {L"c:news.tqel", false}, {L"news.tqel.php", false}, {L"news\n.tqel", false},
        {L"news.png", false},  {L"..tqel", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainPackageName(c.text, L".tqel"), c.accepted) << std::filesystem::path(c.text);
    EXPECT_TRUE(IsPlainPackageName(L"a.exjqel", L".exjqel"));
    // An empty extension does not mean that any extension will do: the name is refused.
    EXPECT_FALSE(IsPlainPackageName(L"a.exjqel", L""));
}

TEST(PackageChecks, CarriedSiteFilesStayInTheSiteWithTheirKinds)
{
    struct PathCase {
        std::wstring path;
        std::wstring normalised;  // empty: refused
    };
    // An accepted path loses its leading or trailing slash and its "." parts, and gets
    // backslashes, while its letter case stays. "/images/../../a.png" is refused because the first
    // ".." returns to the site root and the second climbs above it. Source and page kinds such as
    // .cs, .php and .aspx are refused even inside the site.
    const PathCase cases[] = {
        {L"/styles/a.css", L"styles\\a.css"},
        {L"scripts\\A.JS", L"scripts\\A.JS"},
        {L"/images/./a.png", L"images\\a.png"},
        {L"a.jpg", L"a.jpg"},
        {L"a.jpeg", L"a.jpeg"},
        {L"a.gif", L"a.gif"},
        {L"a.bmp", L"a.bmp"},
        {L"../../secret.txt", L""},
        {L"../outside.js", L""},
        {L"/images/../../a.png", L""},
        {L"c:/a.js", L""},
        {L"App_Code/x.cs", L""},
        {L"x.php", L""},
        {L"default.aspx", L""},
        {L"a.js/", L"a.js"},
        {L"a.js\n", L""},
        {L"", L""},
    };
    for (const PathCase& c : cases) {
        // A marker value shows that a refused path leaves the output parameter as the caller had
        // it.
        std::wstring normalised = L"untouched";
        const bool carried = NormaliseCarriedSiteFile(c.path, normalised);
        EXPECT_EQ(carried, !c.normalised.empty()) << std::filesystem::path(c.path);
        // The plain yes/no check must agree with the normalising one on each row, or callers of
        // the two would treat the same file differently.
        EXPECT_EQ(IsCarriedSiteFile(c.path), carried);
        EXPECT_EQ(normalised, carried ? c.normalised : L"untouched") << std::filesystem::path(c.path);
    }
}

TEST(PackageChecks, PackageSizeCap)
{
    tavrotest::TempDir dir;
    const auto small = dir / "small.exjqel";
    const auto large = dir / "large.exjqel";
    tavrotest::WriteFileBytes(small, "K{8b");
    tavrotest::WriteFileBytes(large, "");
    // Growing the empty file to one byte above the cap tests the limit without writing that much
    // data.
    std::filesystem::resize_file(large, kMaxPackageBytes + 1);  // sparse
    EXPECT_TRUE(IsPackageSizeAllowed(small.wstring()));
    EXPECT_FALSE(IsPackageSizeAllowed(large.wstring()));
    // A file whose size cannot be read is refused, not taken as a size of zero. The empty path is
    // refused too.
    EXPECT_FALSE(IsPackageSizeAllowed((dir / "missing.exjqel").wstring()));
    EXPECT_FALSE(IsPackageSizeAllowed(L""));
}

}
