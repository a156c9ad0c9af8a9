// The font mappings found in a memory map, and text drawn the same once
// their pages were handed back.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MappedFontPages.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace mapped_font_pages_test {

// One line as a process's memory map prints it, and whether FontMappings must report it. The name
// appears only in the failure message, to tell which row of the table broke.
struct MapsCase {
    const char* name;
    const char* line;
    bool found;
};

// Most refused rows depart from an accepted one in a single respect, so a failure points at one
// rule: rw-p and r--s differ from r--p only in the permissions, and 3000-3000 holds no bytes
// because the end is exclusive.
const MapsCase kMapsCases[] = {
    {"read-only font", "7f4b67400000-7f4b68696000 r--p 00000000 08:01 1234  /usr/share/fonts/a/NotoSansCJK.ttc", true},
    {"true type", "1000-3000 r--p 00000000 08:01 77 /usr/share/fonts/DejaVuSans.ttf", true},
    {"open type, upper case", "1000-3000 r--p 00001000 08:01 77 /home/u/.fonts/Face.OTF", true},
    {"collection of open type", "1000-3000 r--p 00000000 08:01 77 /fonts/Face.otc", true},
    {"path with blanks", "1000-3000 r--p 00000000 08:01 77 /fonts/My Fonts/Face Bold.ttf", true},
    {"writable font", "1000-3000 rw-p 00000000 08:01 77 /fonts/Face.ttf", false},
    {"shared font", "1000-3000 r--s 00000000 08:01 77 /fonts/Face.ttf", false},
    {"executable", "1000-3000 r-xp 00000000 08:01 77 /usr/lib/libfreetype.so.6", false},
    {"other file", "1000-3000 r--p 00000000 08:01 77 /var/cache/fontconfig/x-le64.cache-8", false},
    {"removed font", "1000-3000 r--p 00000000 08:01 77 /fonts/Face.ttf (deleted)", false},
    {"anonymous", "1000-3000 r--p 00000000 00:00 0", false},
    {"no path after the fields", "1000-3000 r--p 00000000 08:01 77 ", false},
    {"empty range", "3000-3000 r--p 00000000 08:01 77 /fonts/Face.ttf", false},
    {"backwards range", "3000-1000 r--p 00000000 08:01 77 /fonts/Face.ttf", false},
    {"not hex", "10z0-3000 r--p 00000000 08:01 77 /fonts/Face.ttf", false},
    {"no dash", "10003000 r--p 00000000 08:01 77 /fonts/Face.ttf", false},
    {"extension only in a folder", "1000-3000 r--p 00000000 08:01 77 /fonts.ttf/readme", false},
    {"empty line", "", false},
};

TEST(MappedFontPages, FindsReadOnlyPrivateFontMappings)
{
    for (const MapsCase& c : kMapsCases) {
        // The line is passed without a newline at its end, so a map's last line must be read even
        // when nothing terminates it.
        const auto found = gfx::MappedFontPages::FontMappings(c.line);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.name;
    }
}

TEST(MappedFontPages, ReadsEveryLineWithItsRange)
{
    // Two font lines stand around a writable anonymous one and a blank one, so skipping a line
    // must not end the reading. The second font's file offset of 2000 must not shift its
    // addresses.
    const std::string maps = "1000-3000 r--p 00000000 08:01 77 /fonts/A.ttf\n"
                             "3000-4000 rw-p 00000000 00:00 0\n"
                             "\n"
                             "abc000-def000 r--p 00002000 08:01 78 /fonts/B.ttc";
    const auto found = gfx::MappedFontPages::FontMappings(maps);
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].start, 0x1000u);
    EXPECT_EQ(found[0].end, 0x3000u);
    EXPECT_EQ(found[1].start, 0xabc000u);
    EXPECT_EQ(found[1].end, 0xdef000u);
}

gfx::Bitmap DrawnText()
{
    constexpr int kWidth = 320;
    constexpr int kHeight = 40;
    gfx::Bitmap bitmap(kWidth, kHeight);
    bitmap.Fill(0xFFFFFFFF);
    gfx::Graphics graphics(bitmap);
    gfx::SolidBrush ink(gfx::Color(255, 20, 20, 20));
    // Chinese and Latin characters share the line, so the comparison covers glyphs of both
    // scripts.
    graphics.DrawString(L"我能吞下玻璃 Glass 0123", gfx::Font(L"微软雅黑", 16), gfx::RectF{2, 2, kWidth - 4, kHeight - 4},
                        gfx::StringFormat::GenericTypographic(), ink);
    return bitmap;
}

// Resident memory backed by files, in kilobytes as the kernel prints it, or -1 where the field is
// absent. Two readings of -1 would fail the strict comparison in the test, so a missing field
// cannot pass unnoticed.
long ResidentFileKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The label is eight characters long; stol skips the blanks after it and stops before the
        // unit.
        if (line.rfind("RssFile:", 0) == 0)
            return std::stol(line.substr(8));
    }
    return -1;
}

// The faces stay open and read their files again: the pixels must not move
// (no tolerance, the bytes are the file's).
TEST(MappedFontPages, TextDrawsTheSameAfterItsPagesWereGivenBack)
{
    // Drawing has to come first: it brings font pages into memory, and without them Release might
    // have nothing to hand back.
    const gfx::Bitmap before = DrawnText();
    const long residentBefore = ResidentFileKilobytes();
    EXPECT_GT(gfx::MappedFontPages::Release(), 0u);
    // Read before the second drawing, which may bring the same pages in again and hide the drop.
    EXPECT_LT(ResidentFileKilobytes(), residentBefore);

    const gfx::Bitmap after = DrawnText();
    ASSERT_EQ(after.Width(), before.Width());
    ASSERT_EQ(after.Height(), before.Height());
    // Counts pixels that are not background, since two blank bitmaps would also compare equal.
    int inked = 0;
    for (int y = 0; y < before.Height(); ++y) {
        for (int x = 0; x < before.Width(); ++x) {
            ASSERT_EQ(after.GetPixel(x, y), before.GetPixel(x, y)) << x << "," << y;
            inked += before.GetPixel(x, y) != 0xFFFFFFFF;
        }
    }
    EXPECT_GT(inked, 0);
    // The font mappings must still be listed at the end, as giving back pages is not the same as
    // unmapping the files.
    std::string maps;
    ASSERT_TRUE(os::ReadWholeFile("/proc/self/maps", maps));
    EXPECT_FALSE(gfx::MappedFontPages::FontMappings(maps).empty());
}

}
