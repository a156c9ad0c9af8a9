// Every format gfx writes is read back by an independent decoder (Python's
// PIL), and images that decoder makes are read by gfx pixel for pixel.
#include "platform/gfx/BmpReader.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace codec_test {

const char* kPython = "/usr/bin/python3";

// Asks once per run and keeps the answer, since each check starts a process. The interpreter's
// path is tested first, so no command is run when it is absent. Tests that need the decoder skip
// themselves on false.
bool HavePil()
{
    static const bool have = std::filesystem::exists(kPython)
        && std::system((std::string(kPython) + " -c 'import PIL' 2>/dev/null").c_str()) == 0;
    return have;
}

// Writes the script to a temporary file, runs it with the image path as its argument and returns
// what it prints. If the pipe cannot be opened or the script fails before printing, the result is
// empty, which then fails the caller's comparison.
std::string RunPython(const std::string& script, const std::filesystem::path& file)
{
    tavrotest::TempDir dir;
    auto scriptPath = dir / "script.py";
    tavrotest::WriteFileBytes(scriptPath, script);
    std::string command = std::string(kPython) + " " + scriptPath.string() + " " + file.string();
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // The buffer has no terminating zero, so exactly the n bytes read are appended.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Pixels as PIL sees them: "width height" then RGBA bytes in hex.
std::string PilPixels(const std::filesystem::path& file)
{
    // Converting to RGBA gives images without alpha an alpha of ff, so every mode prints eight
    // digits per pixel.
    return RunPython("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nim.load()\n"
                     "print(im.size[0], im.size[1], im.convert('RGBA').tobytes().hex())\n",
        file);
}

// Prints a bitmap in exactly the form of PilPixels, spaces and final newline included, so the two
// results can be compared as strings. A pixel of alpha 10 and black colour gives 0000000a.
std::string GfxPixels(const gfx::Bitmap& bitmap)
{
    std::ostringstream out;
    out << bitmap.Width() << " " << bitmap.Height() << " ";
    // Eight hex digits and the terminating zero.
    char hex[9];
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            gfx::Color c(bitmap.GetPixel(x, y));
            std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", c.R(), c.G(), c.B(), c.A());
            out << hex;
        }
    out << "\n";
    return out.str();
}

// A small picture in which every pixel differs: red grows with x and green with y, so swapped
// channels, a flip or a shifted row shows. The odd width makes 24-bit bitmap rows need padding,
// from 21 to 24 bytes.
gfx::Bitmap TestImage(gfx::PixelFormat format)
{
    gfx::Bitmap bitmap(7, 5, format);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Alpha runs from 10 at the left to 250 at the right and never reaches 0, where a
            // format might drop the colour.
            uint32_t alpha = format == gfx::PixelFormat::Argb32 ? uint32_t(40 * x + 10) : 255;
            bitmap.SetPixel(x, y, (alpha << 24) | uint32_t(x * 36) << 16 | uint32_t(y * 60) << 8 | uint32_t((x * y * 9) & 0xFF));
        }
    return bitmap;
}

TEST(Codecs, LosslessFormatsWrittenByGfxReadBackExactly)
{
    if (!HavePil())
        GTEST_SKIP() << "python3 with PIL is not installed";
    tavrotest::TempDir dir;
    struct Case {
        const char* mime;
        gfx::PixelFormat format;
    };
    // GIF appears only without alpha, as it has no partial transparency. The picture's 35 colours
    // fit its palette of 256, so even GIF has to be exact here.
    const Case cases[] = {{"image/png", gfx::PixelFormat::Argb32}, {"image/png", gfx::PixelFormat::Rgb24},
        {"image/bmp", gfx::PixelFormat::Rgb24}, {"image/bmp", gfx::PixelFormat::Argb32}, {"image/gif", gfx::PixelFormat::Rgb24}};
    for (const Case& c : cases) {
        gfx::Bitmap image = TestImage(c.format);
        auto path = dir / "out.img";
        ASSERT_TRUE(gfx::ImageFile::Save(image, path, c.mime)) << c.mime;
        // The outside decoder is asked first: a writer and reader that share the same mistake
        // would still agree with each other.
        EXPECT_EQ(PilPixels(path), GfxPixels(image)) << c.mime << " format " << int(c.format);
        EXPECT_EQ(GfxPixels(gfx::ImageFile::Load(path)), GfxPixels(image)) << c.mime;
    }
}

TEST(Codecs, GifKeepsTransparencyAndJpegIsReadable)
{
    if (!HavePil())
        GTEST_SKIP() << "python3 with PIL is not installed";
    tavrotest::TempDir dir;
    gfx::Bitmap image(4, 2, gfx::PixelFormat::Argb32);
    image.Fill(0xFF112233u);
    // GIF can mark a pixel as fully transparent. The comparison covers its colour as well, so it
    // has to come back as 00000000.
    image.SetPixel(1, 1, 0x00000000u);
    auto gif = dir / "t.gif";
    ASSERT_TRUE(gfx::ImageFile::Save(image, gif, "image/gif"));
    EXPECT_EQ(PilPixels(gif), GfxPixels(image));

    // JPEG loses detail, so a flat colour is used and each channel may be off by 3.
    gfx::Bitmap flat(16, 16, gfx::PixelFormat::Rgb24);
    flat.Fill(0xFF3080C0u);
    auto jpeg = dir / "t.jpg";
    ASSERT_TRUE(gfx::ImageFile::Save(flat, jpeg, "image/jpeg"));
    std::string mean = RunPython("import sys\nfrom PIL import Image, ImageStat\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                 "print(im.size, [round(v) for v in ImageStat.Stat(im).mean])\n",
        jpeg);
    // Only the printed size is compared, the first eight characters. The colour is checked through
    // gfx's own reader below.
    EXPECT_EQ(mean.substr(0, 8), "(16, 16)");
    gfx::Bitmap back = gfx::ImageFile::Load(jpeg);
    ASSERT_TRUE(back.IsValid());
    gfx::Color c(back.GetPixel(8, 8));
    EXPECT_NEAR(c.R(), 0x30, 3);
    EXPECT_NEAR(c.G(), 0x80, 3);
    EXPECT_NEAR(c.B(), 0xC0, 3);
}

// The opposite direction: PIL writes and gfx reads. The expected pixels come from PIL reading the
// same file back, not from the source picture, so what is lost in converting to a palette or to
// one bit does not count against gfx.
TEST(Codecs, ImagesMadeByPilAreReadExactly)
{
    if (!HavePil())
        GTEST_SKIP() << "python3 with PIL is not installed";
    tavrotest::TempDir dir;
    // name, PIL mode and save options
    const char* cases[][2] = {
        {"rgba.png", "RGBA"}, {"rgb.png", "RGB"}, {"pal.png", "P"}, {"grey.png", "L"},
        {"rgb.bmp", "RGB"}, {"pal.bmp", "P"}, {"mono.bmp", "1"}, {"pal.gif", "P"}, {"rgb.gif", "RGB"},
    };
    for (const auto& c : cases) {
        // PIL picks the file format from the extension, so the name in the table decides it.
        auto path = dir / c[0];
        // Pixels where x + y is a multiple of 3 get alpha 90, the others 255. A width of 9 makes
        // one-bit rows spill into a second byte.
        std::string script = std::string("import sys\nfrom PIL import Image\n"
                                          "im = Image.new('RGBA', (9, 6))\n"
                                          "im.putdata([((x*29)%256, (y*41)%256, ((x+y)*17)%256, 255 if (x+y)%3 else 90) for y in range(6) for x in range(9)])\n"
                                          "mode = '")
            + c[1] + "'\nim = im if mode == 'RGBA' else im.convert(mode)\n" + "im.save(sys.argv[1])\n";
        RunPython(script, path);
        // The script prints nothing, so the existence of the file is what shows that it worked.
        ASSERT_TRUE(std::filesystem::exists(path)) << c[0];
        gfx::Bitmap ours = gfx::ImageFile::Load(path);
        ASSERT_TRUE(ours.IsValid()) << c[0];
        EXPECT_EQ(GfxPixels(ours), PilPixels(path)) << c[0];
    }
}

// Bitmap files built byte by byte for the forms PIL does not write.
struct BmpBuilder {
    std::vector<uint8_t> bytes;
    // Low byte first, as bitmap files need: 0xF800 becomes 00 F8.
    void U16(uint32_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Info(int w, int h, int bits, uint32_t compression, uint32_t colors)
    {
        // The 40-byte info header: its size, width, height, one plane, bits per pixel,
        // compression, then image size and resolution left at 0, and the colour counts. A negative
        // height keeps its two's complement bits through the cast, which marks the rows as
        // top-down.
        U32(40), U32(uint32_t(w)), U32(uint32_t(h)), U16(1), U16(uint32_t(bits)), U32(compression), U32(0), U32(0), U32(0), U32(colors), U32(0);
    }
    void Palette(std::initializer_list<uint32_t> colors)
    {
        // The alpha byte is cleared because a palette entry's fourth byte is reserved. Red
        // 0xFFFF0000 is stored as 00 00 FF 00.
        for (uint32_t c : colors)
            U32(c & 0xFFFFFF);
    }
    void Raw(std::initializer_list<uint8_t> data) { bytes.insert(bytes.end(), data); }
};

TEST(Codecs, BmpRunLengthBitFieldsAndTopDown)
{
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
    {
        // RLE8, 4x2 bottom-up: bottom row "0 0 1 1", top row absolute "2 1 0 2".
        BmpBuilder b;
        b.Info(4, 2, 8, 1, 3);
        b.Palette({red, green, blue});
        // Pairs of count and index: two of 0, two of 1, then 0 0 ends the line. 0 4 announces four
        // literal indexes, 2 1 0 2, an even number that needs no filler byte, and 0 1 ends the
        // bitmap. The first line is the lower one, hence y = 1.
        b.Raw({2, 0, 2, 1, 0, 0, 0, 4, 2, 1, 0, 2, 0, 1});
        // A DIB starts at the info header, so these bytes have no file header in front.
        gfx::Bitmap image = gfx::BmpReader::DecodeDib(b.bytes.data(), b.bytes.size());
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetPixel(0, 1), red);
        EXPECT_EQ(image.GetPixel(3, 1), green);
        EXPECT_EQ(image.GetPixel(0, 0), blue);
        EXPECT_EQ(image.GetPixel(1, 0), green);
        EXPECT_EQ(image.GetPixel(3, 0), blue);
    }
    {
        // RLE4: a run of 5 alternating nibbles 1,2 then end of bitmap.
        BmpBuilder b;
        b.Info(5, 1, 4, 2, 3);
        b.Palette({red, green, blue});
        // The high nibble comes first, so five pixels read 1 2 1 2 1, green and blue in turn.
        b.Raw({5, 0x12, 0, 1});
        gfx::Bitmap image = gfx::BmpReader::DecodeDib(b.bytes.data(), b.bytes.size());
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetPixel(0, 0), green);
        EXPECT_EQ(image.GetPixel(1, 0), blue);
        EXPECT_EQ(image.GetPixel(4, 0), green);
    }
    {
        // 16-bit 5-6-5 bit fields, top-down (negative height), 2x2.
        BmpBuilder b;
        b.Info(2, -2, 16, 3, 0);
        // With compression 3 the red, green and blue masks follow the header and there is no
        // palette.
        b.U32(0xF800), b.U32(0x07E0), b.U32(0x001F);
        // One full channel per pixel, then white. Each row is 4 bytes and needs no padding. A full
        // 5-bit 31 and a full 6-bit 63 must both widen to 255.
        b.Raw({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF});
        gfx::Bitmap image = gfx::BmpReader::DecodeDib(b.bytes.data(), b.bytes.size());
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetPixel(0, 0), red);
        EXPECT_EQ(image.GetPixel(1, 0), green);
        EXPECT_EQ(image.GetPixel(0, 1), blue);
        EXPECT_EQ(image.GetPixel(1, 1), 0xFFFFFFFFu);
    }
}

// Run-length pictures claim no more pixels than their bytes can paint: a
// 77-byte file asking for 63 million pixels is refused (its cost is
// measured in bench/RunLengthBitmapBench), while one whose runs really
// cover its size is read.
TEST(Codecs, BmpRunLengthPicturesAreCappedByTheirFileSize)
{
    constexpr uint32_t kRle8 = 1, kRle4 = 2;
    constexpr uint32_t kFileAndInfoHeader = 14 + 40;
    struct Case {
        const char* name;
        int width, height, bits;
        uint32_t compression;
        std::vector<uint8_t> runs;
        bool read;
    };
    // 2 rows of 510 pixels: two runs of 255 and an end of line each.
    const std::vector<uint8_t> fullRows = {255, 1, 255, 1, 0, 0, 255, 1, 255, 1, 0, 0, 0, 1};
    // The first case is 54 header bytes, 8 of palette and 15 of runs, 77 in all. The last two use
    // the same bytes for both depths, since only validity is checked.
    const Case cases[] = {
        {"77 bytes claiming 8000 x 7900 (RLE4)", 8000, 7900, 4, kRle4, std::vector<uint8_t>(15, 0), false},
        {"a few bytes claiming 4000 x 4000 (RLE8)", 4000, 4000, 8, kRle8, {0, 1}, false},
        {"runs covering 510 x 2 (RLE8)", 510, 2, 8, kRle8, fullRows, true},
        {"runs covering 510 x 2 (RLE4)", 510, 2, 4, kRle4, fullRows, true},
    };
    for (const Case& c : cases) {
        BmpBuilder b;
        b.Raw({'B', 'M'});
        const uint32_t paletteBytes = 2 * 4;
        // The file header after its two letters: total size, a reserved zero and the offset of the
        // pixel data, here 54 + 8 = 62.
        b.U32(kFileAndInfoHeader + paletteBytes + uint32_t(c.runs.size()));
        b.U32(0);
        b.U32(kFileAndInfoHeader + paletteBytes);
        b.Info(c.width, c.height, c.bits, c.compression, 2);
        b.Palette({0xFF0000FFu, 0xFF00FF00u});
        b.bytes.insert(b.bytes.end(), c.runs.begin(), c.runs.end());
        const gfx::Bitmap image = gfx::ImageFile::Decode(b.bytes.data(), b.bytes.size());
        EXPECT_EQ(image.IsValid(), c.read) << c.name << " (" << b.bytes.size() << " bytes)";
    }
}

// A caller's pixel limit (a page's pictures) holds for every kind: a picture
// of exactly the limit is read, one pixel fewer allowed refuses it.
TEST(Codecs, APixelLimitRefusesLargerPicturesOfEveryKind)
{
    const gfx::Bitmap image = TestImage(gfx::PixelFormat::Rgb24);
    // Widened before multiplying, so the product is computed in 64 bits. Here it is 35, so 35 is
    // accepted and 34 refused.
    const int64_t pixels = int64_t(image.Width()) * image.Height();
    for (const char* mime : {"image/png", "image/jpeg", "image/bmp", "image/gif"}) {
        const std::vector<uint8_t> bytes = gfx::ImageFile::Encode(image, mime);
        ASSERT_FALSE(bytes.empty()) << mime;
        EXPECT_TRUE(gfx::ImageFile::Decode(bytes.data(), bytes.size(), pixels).IsValid()) << mime;
        EXPECT_FALSE(gfx::ImageFile::Decode(bytes.data(), bytes.size(), pixels - 1).IsValid()) << mime;
    }
}

TEST(Codecs, DamagedFilesGiveAnErrorNotACrash)
{
    const gfx::Bitmap image = TestImage(gfx::PixelFormat::Argb32);
    for (const char* mime : {"image/png", "image/jpeg", "image/bmp", "image/gif"}) {
        std::vector<uint8_t> bytes = gfx::ImageFile::Encode(image, mime);
        ASSERT_FALSE(bytes.empty()) << mime;
        // The whole file has to decode first, otherwise a refused piece would prove nothing about
        // the cut.
        EXPECT_TRUE(gfx::ImageFile::Decode(bytes.data(), bytes.size()).IsValid()) << mime;
        // The cuts fall in the signature, in the headers and halfway through the data. The min
        // below keeps a cut from running past the end of a short file.
        for (size_t keep : {size_t(2), size_t(10), size_t(30), bytes.size() / 2}) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::min(keep, bytes.size()));
            EXPECT_FALSE(gfx::ImageFile::Decode(cut.data(), cut.size()).IsValid()) << mime << " cut at " << keep;
        }
    }
    // A bitmap header claiming a huge image with no pixels.
    BmpBuilder b;
    // Ten billion pixels do not fit in 32 bits, so the size has to be refused by a calculation
    // that does not wrap, before any memory is asked for.
    b.Info(100000, 100000, 24, 0, 0);
    EXPECT_FALSE(gfx::BmpReader::DecodeDib(b.bytes.data(), b.bytes.size()).IsValid());
    EXPECT_FALSE(gfx::ImageFile::Load("/nonexistent/file.png").IsValid());
}

TEST(Codecs, MimeTypesAndFailedSaveKeepsTheOldFile)
{
    // The leading dot is optional and case does not matter. An extension without a codec gives an
    // empty string.
    EXPECT_EQ(gfx::ImageFile::MimeForExtension(".PNG"), "image/png");
    EXPECT_EQ(gfx::ImageFile::MimeForExtension("jpeg"), "image/jpeg");
    EXPECT_EQ(gfx::ImageFile::MimeForExtension(".bmp"), "image/bmp");
    EXPECT_EQ(gfx::ImageFile::MimeForExtension(".gif"), "image/gif");
    EXPECT_EQ(gfx::ImageFile::MimeForExtension(".tif"), "");
    tavrotest::TempDir dir;
    auto path = dir / "keep.png";
    // Known content to lose. Neither the invalid bitmap nor the unsupported type may truncate the
    // file before the save is known to be possible.
    tavrotest::WriteFileBytes(path, "old");
    EXPECT_FALSE(gfx::ImageFile::Save(gfx::Bitmap(), path, "image/png"));
    EXPECT_FALSE(gfx::ImageFile::Save(TestImage(gfx::PixelFormat::Rgb24), path, "image/tiff"));
    EXPECT_EQ(tavrotest::ReadFileBytes(path), "old");
}

}
