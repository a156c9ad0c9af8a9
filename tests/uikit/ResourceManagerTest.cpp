/*
 * Checks the resource manager's font catalogue, picture cache, work area, colour names and string
 * splitting. For the catalogue, the hidden faces are loaded first and then applied when a list of
 * families is built, either directly or on the font thread. Building also produces two picture
 * strips, which are fetched by id through GetPng like other pictures. Each test makes its own
 * manager, so no cache or catalogue carries over between tests.
 */
#include "platform/os/CodePage.h"
#include "platform/os/TestHarness.h"
#include "platform/os/WindowSystem.h"
#include "support/TempDir.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUITheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace resource_manager_test {

using Families = std::vector<std::wstring>;

// Keeps the catalogue's order, so comparing the result checks the sorting as well as the names.
std::vector<std::wstring> DisplayNames(const CUIResourceManager& resources)
{
    std::vector<std::wstring> names;
    for (const auto& entry : resources.Catalog())
        names.push_back(entry.displayName);
    return names;
}

TEST(ResourceManager, HiddenFontsFileHidesExactlyItsFaces)
{
    tavrotest::TempDir dir;
    // BOM, CRLF line ends, blanks around a name, one name twice, a blank line.
    tavrotest::WriteFileBytes(dir / "NO.FONT", "\xEF\xBB\xBFWingdings\r\n  Symbol \r\n\r\nWingdings\r\nMarlett");
    CUIResourceManager resources;
    resources.LoadHiddenFaces(os::FromUtf8((dir / "NO.FONT").string()));

    EXPECT_EQ(DisplayNames(resources), Families{L"(默认)"});  // nothing published yet
    EXPECT_TRUE(resources.AllFaceNames().empty());
    // Symbolic is there to show that hiding matches whole names: hiding Symbol must not remove it.
    // The name with the leading @ is in no hidden list but is dropped anyway.
    const Families installed{L"Arial", L"Wingdings", L"@宋体", L"Symbol", L"Verdana", L"宋体", L"Marlett", L"Symbolic"};
    resources.BuildFromFamilies(installed);

    ASSERT_TRUE(resources.IsCatalogReady());
    // The default entry stays first and the rest follow in descending order of name. Of eight
    // families, three are hidden and one starts with @, which leaves four.
    EXPECT_EQ(DisplayNames(resources), (Families{L"(默认)", L"宋体", L"Verdana", L"Symbolic", L"Arial"}));
    EXPECT_EQ(resources.Catalog()[0].face, resources.DefaultFace());
    // This list keeps the installed order and includes the hidden faces; only the @ name is gone.
    EXPECT_EQ(resources.AllFaceNames(),
              (Families{L"Arial", L"Wingdings", L"Symbol", L"Verdana", L"宋体", L"Marlett", L"Symbolic"}));

    // Rows stack with 10 pixels between them; the strips hold them all.
    const auto& rows = resources.Catalog();
    // Each rectangle starts exactly where the one before it ends, so any spacing lies inside the
    // rectangles.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].row.top, rows[i - 1].row.bottom);
    EXPECT_EQ(resources.StripSize().cy, rows.back().row.bottom);
    const gfx::Bitmap* normal = resources.GetPng(CUIResourceManager::kNormalStripId);
    const gfx::Bitmap* selected = resources.GetPng(CUIResourceManager::kSelectedStripId);
    ASSERT_TRUE(normal && selected);
    EXPECT_EQ(normal->Height(), resources.StripSize().cy);
    // The last column of the first row lies beyond the text and shows the strip's background,
    // fully opaque.
    EXPECT_EQ(normal->GetPixel(normal->Width() - 1, 0), 0xFFE7E8ECu);
    EXPECT_EQ(selected->GetPixel(selected->Width() - 1, 0), 0xFF393939u);
}

TEST(ResourceManager, FontThreadPublishesTheCatalogue)
{
    // The manager takes its families from this function, so the result does not depend on the
    // fonts installed on the machine.
    CUIResourceManager resources([] { return Families{L"Arial", L"Verdana"}; });
    resources.StartFontThread(nullptr);
    // Bounds the wait, so a thread that never publishes fails the test instead of hanging it. A
    // steady clock is not moved by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!resources.IsCatalogReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(resources.IsCatalogReady());
    // The catalogue is read only after the ready flag is seen, since another thread builds it.
    EXPECT_EQ(DisplayNames(resources), (Families{L"(默认)", L"Verdana", L"Arial"}));
}

TEST(ResourceManager, WorkAreaLeavesOutATaskBarBelowTheTop)
{
    struct Case {
        os::RECT taskBar;
        int height;
    };
    // Only a bar whose top is above 0 in value cuts the height: the one starting at 860 leaves
    // 860. Bars at the top or left, and an empty rectangle, leave the full 900, and the width
    // stays 1600 throughout.
    const Case cases[] = {{{0, 860, 1600, 900}, 860}, {{0, 0, 1600, 40}, 900}, {{0, 0, 60, 900}, 900}, {{}, 900}};
    for (const Case& c : cases) {
        os::TestHarness harness;
        harness.System().SetTaskBarRect(c.taskBar);
        int width = 0;
        int height = 0;
        CUIResourceManager().GetWorkArea(&width, &height);
        EXPECT_EQ(width, 1600);
        EXPECT_EQ(height, c.height) << c.taskBar.top;
    }
}

TEST(ResourceManager, PngLoadsOnceAndAMissingOneIsNotCached)
{
    CUIResourceManager resources;
    const gfx::Bitmap* sheet = resources.GetPng(CUITheme::kIconSheetId);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Width(), 1100);
    EXPECT_EQ(sheet->Height(), 400);
    // The same pointer comes back and the load count stays at 1, so the second call was served
    // from the cache.
    EXPECT_EQ(resources.GetPng(CUITheme::kIconSheetId), sheet);
    EXPECT_EQ(resources.PngLoadCount(), 1);
    // Asked for twice: both calls return null and neither raises the load count.
    EXPECT_EQ(resources.GetPng(4242), nullptr);
    EXPECT_EQ(resources.GetPng(4242), nullptr);
    EXPECT_EQ(resources.PngLoadCount(), 1);
}

TEST(ResourceManager, ColourNamesAreTheFullCssList)
{
    CUIResourceManager resources;
    struct Case {
        const wchar_t* name;
        const wchar_t* hex;
    };
    const Case found[] = {{L"rosybrown", L"#bc8f8f"}, {L"aqua", L"#00ffff"}, {L"gold", L"#ffd700"},
                          {L"grey", L"#808080"},      {L"aliceblue", L"#f0f8ff"}, {L"yellowgreen", L"#9acd32"}};
    for (const Case& c : found) {
        std::wstring hex;
        EXPECT_TRUE(resources.LookupColorName(c.name, &hex)) << os::ToUtf8(c.name);
        EXPECT_EQ(hex, c.hex);
    }
    // Names must match exactly: a capital letter or a trailing blank is enough to fail, and a
    // failed lookup leaves the output string as it was.
    for (const wchar_t* name : {L"Red", L"", L"transparent", L"red "}) {
        std::wstring hex = L"unchanged";
        EXPECT_FALSE(resources.LookupColorName(name, &hex)) << os::ToUtf8(name);
        EXPECT_EQ(hex, L"unchanged");
    }
}

TEST(ResourceManager, SplitKeepsInnerEmptyPartsAndDropsAnEmptyRest)
{
    struct Case {
        const wchar_t* text;
        bool trim;
        Families parts;
    };
    // An empty text gives no parts at all. In "a,,b," the gap between the commas is kept as an
    // empty part, while the nothing after the last comma is dropped.
    const Case cases[] = {{L"", true, {}},
                          {L"a,,b,", false, {L"a", L"", L"b"}},
                          {L" a , b", true, {L"a", L"b"}},
                          {L" a , b", false, {L" a ", L" b"}}};
    for (const Case& c : cases) {
        Families parts;
        CUIResourceManager::Split(c.text, L",", &parts, c.trim);
        EXPECT_EQ(parts, c.parts) << os::ToUtf8(c.text);
    }
}

}
