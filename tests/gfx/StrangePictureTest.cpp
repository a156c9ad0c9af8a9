// Pictures from places that hold no picture, and pictures that claim more
// than their bytes: no picture, no exception, and a cost bounded by the
// bytes, while pictures that are merely well compressed still load.
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/PictureLimits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace strange_picture_test {

using Bytes = std::vector<uint8_t>;

void Put16Be(Bytes& b, uint32_t v)
{
    b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
}

void Put32Be(Bytes& b, uint32_t v)
{
    Put16Be(b, v >> 16), Put16Be(b, v & 0xFFFF);
}

void Put16Le(Bytes& b, uint32_t v)
{
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}

void Put32Le(Bytes& b, uint32_t v)
{
    Put16Le(b, v & 0xFFFF), Put16Le(b, v >> 16);
}

// A grey baseline JPEG whose Huffman tables hold one one-bit code each (DC
// difference 0, end of block): every zero bit pair of coded data is one
// mid-grey 8x8 block, the least data a block can take.
Bytes GreyJpeg(int width, int height, size_t codedBytes, bool ended)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.insert(b.end(), 64, 1);
    b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8});
    Put16Be(b, uint32_t(height)), Put16Be(b, uint32_t(width));
    b.insert(b.end(), {1, 1, 0x11, 0});
    for (uint8_t table : {0x00, 0x10}) {
        b.insert(b.end(), {0xFF, 0xC4, 0, 20, table, 1});
        b.insert(b.end(), 15, 0);
        b.push_back(0);
    }
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
    b.insert(b.end(), codedBytes, 0);
    if (ended)
        b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// Bits written most significant first, with a 0 after each 0xFF byte as
// coded JPEG data has it, the last byte filled with ones.
class CodedBits {
public:
    void Put(uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = uint8_t(byte_ << 1 | ((bits >> i) & 1));
            if (++used_ == 8)
                Flush();
        }
    }
    Bytes Finish()
    {
        while (used_ != 0)
            Put(1, 1);
        return std::move(bytes_);
    }

private:
    void Flush()
    {
        bytes_.push_back(byte_);
        if (byte_ == 0xFF)
            bytes_.push_back(0);
        byte_ = 0;
        used_ = 0;
    }
    Bytes bytes_;
    uint8_t byte_ = 0;
    int used_ = 0;
};

// A grey progressive JPEG whose first scan gives each 8x8 block its DC
// value in one bit, followed by acScans scans that each send the same AC
// band again: end-of-band runs of 21846 blocks (one one-bit code and 14
// more bits), a few bytes a scan whatever the picture's size.
Bytes ManyScanJpeg(int width, int height, int acScans)
{
    Bytes b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.insert(b.end(), 64, 1);
    b.insert(b.end(), {0xFF, 0xC2, 0, 11, 8});
    Put16Be(b, uint32_t(height)), Put16Be(b, uint32_t(width));
    b.insert(b.end(), {1, 1, 0x11, 0});
    // DC table 0: difference 0; AC table 0: a run of 2^14 + 14 bits' worth.
    for (const auto& [table, symbol] : {std::pair<uint8_t, uint8_t>{0x00, 0x00}, {0x10, 0xE0}}) {
        b.insert(b.end(), {0xFF, 0xC4, 0, 20, table, 1});
        b.insert(b.end(), 15, 0);
        b.push_back(symbol);
    }
    const size_t blocks = size_t((width + 7) / 8) * size_t((height + 7) / 8);
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0});
    CodedBits dc;
    for (size_t i = 0; i < blocks; ++i)
        dc.Put(0, 1);
    const Bytes dcData = dc.Finish();
    b.insert(b.end(), dcData.begin(), dcData.end());
    constexpr uint32_t kRunBits = 5462;  // 16384 + 5462 = 21846 blocks
    CodedBits ac;
    for (size_t covered = 0; covered < blocks; covered += 16384 + kRunBits)
        ac.Put(0, 1), ac.Put(kRunBits, 14);
    const Bytes acData = ac.Finish();
    for (int scan = 0; scan < acScans; ++scan) {
        b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0});
        b.insert(b.end(), acData.begin(), acData.end());
    }
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A bitmap file: headers, a two-colour palette when bits is 1, then
// pixelBytes bytes however many the size needs.
Bytes Bmp(int width, int height, int bits, size_t pixelBytes)
{
    const uint32_t offset = 14 + 40 + (bits == 1 ? 8 : 0);
    Bytes b = {'B', 'M'};
    Put32Le(b, offset + uint32_t(pixelBytes)), Put32Le(b, 0), Put32Le(b, offset);
    Put32Le(b, 40), Put32Le(b, uint32_t(width)), Put32Le(b, uint32_t(height)), Put16Le(b, 1), Put16Le(b, uint32_t(bits));
    for (int i = 0; i < 6; ++i)
        Put32Le(b, 0);
    if (bits == 1)
        Put32Le(b, 0), Put32Le(b, 0xFFFFFF);
    b.insert(b.end(), pixelBytes, 0xFF);
    return b;
}

uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// An 8-bit RGB PNG cut off inside its first IDAT chunk, after a stored
// deflate block's header and a few bytes of its first row.
Bytes CutPng(int width, int height)
{
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Put32Be(b, 13);
    const size_t type = b.size();
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    Put32Be(b, uint32_t(width)), Put32Be(b, uint32_t(height));
    b.insert(b.end(), {8, 2, 0, 0, 0});
    Put32Be(b, Crc32(b.data() + type, 17));
    Put32Be(b, 65535 + 7);
    b.insert(b.end(), {'I', 'D', 'A', 'T', 0x78, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00});
    b.insert(b.end(), 200, 0);
    return b;
}

// A GIF with a two-colour table: a frame of frameWidth x frameHeight on a
// screen of screenWidth x screenHeight, LZW code size 2 and the sub-blocks
// given, then, when ended, the trailer.
Bytes Gif(int screenWidth, int screenHeight, int frameWidth, int frameHeight, Bytes lzw, bool ended)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16Le(b, uint32_t(screenWidth)), Put16Le(b, uint32_t(screenHeight));
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0});
    Put16Le(b, uint32_t(frameWidth)), Put16Le(b, uint32_t(frameHeight));
    b.insert(b.end(), {0, 2});
    b.insert(b.end(), lzw.begin(), lzw.end());
    if (ended)
        b.push_back(0x3B);
    return b;
}

// 0x2060A0 across the row.
Bytes FlatRgbRow(int width)
{
    Bytes row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {0x20, 0x60, 0xA0});
    return row;
}

// The forms the program's own encoders do not write, of one colour: a
// progressive JPEG (its first scan a bit a block), an Adam7 PNG and an
// interlaced GIF.
// A scan for each coefficient of each component, the DC ones together:
// the finest spectral selection an encoder can write.
std::vector<jpeg_scan_info> FinestScans(int components)
{
    jpeg_scan_info dc{components, {0, 1, 2, 3}, 0, 0, 0, 0};
    std::vector<jpeg_scan_info> scans{dc};
    for (int c = 0; c < components; ++c)
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {c}, k, k, 0, 0});
    return scans;
}

// Of one colour, in libjpeg's own progression or in the scans given.
Bytes FlatProgressiveJpeg(int width, int height, std::vector<jpeg_scan_info> scans = {})
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    if (!scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    const Bytes row = FlatRgbRow(width);
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = const_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

Bytes FlatInterlacedPng(int width, int height)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<Bytes*>(png_get_io_ptr(p))->insert(static_cast<Bytes*>(png_get_io_ptr(p))->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const Bytes row = FlatRgbRow(width);
    std::vector<png_bytep> rows(size_t(height), const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Bytes FlatInterlacedGif(int width, int height)
{
    Bytes bytes;
    GifFileType* gif = EGifOpen(&bytes,
        [](GifFileType* g, const GifByteType* data, int length) {
            static_cast<Bytes*>(g->UserData)->insert(static_cast<Bytes*>(g->UserData)->end(), data, data + length);
            return length;
        },
        nullptr);
    const GifColorType colours[2] = {{0x20, 0x60, 0xA0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, width, height, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, true, nullptr);
    // Every row alike, so the interlaced order needs no reordering.
    std::vector<GifPixelType> row(size_t(width), 0);
    for (int y = 0; y < height; ++y)
        EGifPutLine(gif, row.data(), width);
    EGifCloseFile(gif, nullptr);
    GifFreeMapObject(map);
    return bytes;
}

// CPU time of this thread: a busy machine stretches wall time, not this.
double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's peak resident memory in kB, which writing 5 to clear_refs
// brings back down to the present.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

constexpr double kMostCpuMs = 50;
constexpr long kMostPeakGrowthKb = 16 * 1024;

TEST(StrangePictures, PicturesClaimingMoreThanTheirBytesAreRefusedCheaply)
{
    ASSERT_TRUE(ResetPeak()) << "the peak memory cannot be measured here";
    // A frame of 6000 x 5000 pixels needs thousands of bytes of LZW data.
    Bytes cutLzw = {0xFF};
    cutLzw.insert(cutLzw.end(), 255, 0);
    const struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a JPEG cut off after its first scan header, declaring 6000 x 5000", GreyJpeg(6000, 5000, 198, false)},
        {"a bitmap file whose 131 bytes of pixels are to fill 8000 x 7000", Bmp(8000, 7000, 24, 131)},
        {"a PNG cut off in its first row of 6000 x 5000", CutPng(6000, 5000)},
        {"a GIF cut off in its 6000 x 5000 frame", Gif(6000, 5000, 6000, 5000, cutLzw, false)},
        {"a GIF placing one pixel on a screen of 6000 x 5000", Gif(6000, 5000, 1, 1, {2, 0x44, 0x01, 0}, true)},
        {"a bitmap longer than can be drawn, with all its pixels", Bmp(int(gfx::PictureLimits::kMaxSide) + 1, 1, 1, 4100)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ResetPeak());
        const long peakBefore = PeakKb();
        const double cpuBefore = ThreadCpuMs();
        // The largest limit any caller passes, so the bytes alone refuse it.
        const gfx::Bitmap picture = gfx::ImageFile::Decode(c.bytes.data(), c.bytes.size(), gfx::Bitmap::kMaxPixels);
        const double cpuMs = ThreadCpuMs() - cpuBefore;
        const long growthKb = PeakKb() - peakBefore;
        EXPECT_FALSE(picture.IsValid()) << c.name;
        EXPECT_LE(cpuMs, kMostCpuMs) << c.name << " (" << c.bytes.size() << " bytes)";
        EXPECT_LE(growthKb, kMostPeakGrowthKb) << c.name << " (" << c.bytes.size() << " bytes)";
    }
    EXPECT_EQ(GreyJpeg(6000, 5000, 198, false).size(), 336u);
    EXPECT_EQ(Bmp(8000, 7000, 24, 131).size(), 185u);
}

// Each scan is a pass over the blocks: thousands of scans of a few bytes
// each would cost thousands of passes over a picture that passes every
// other check (its data holds a bit a block).
TEST(StrangePictures, AJpegOfThousandsOfScansIsRefusedCheaply)
{
    const Bytes bytes = ManyScanJpeg(2048, 2048, 3000);
    {
        // Scans that the decoder takes as they are: a few of them make a picture.
        const Bytes few = ManyScanJpeg(2048, 2048, 3);
        const gfx::Bitmap picture = gfx::ImageFile::Decode(few.data(), few.size(), gfx::Bitmap::kMaxPixels);
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.GetPixel(2047, 2047), 0xFF808080u);
    }
    ASSERT_TRUE(ResetPeak());
    const long peakBefore = PeakKb();
    const double cpuBefore = ThreadCpuMs();
    const gfx::Bitmap picture = gfx::ImageFile::Decode(bytes.data(), bytes.size(), gfx::Bitmap::kMaxPixels);
    const double cpuMs = ThreadCpuMs() - cpuBefore;
    EXPECT_FALSE(picture.IsValid());
    EXPECT_LE(cpuMs, kMostCpuMs) << bytes.size() << " bytes";
    EXPECT_LE(PeakKb() - peakBefore, kMostPeakGrowthKb) << bytes.size() << " bytes";
}

TEST(StrangePictures, PicturesThatAreOnlyWellCompressedStillLoad)
{
    {
        // Two bits a block, where the refusal allows down to one.
        const Bytes jpeg = GreyJpeg(64, 64, 64 * 2 / 8, true);
        const gfx::Bitmap picture = gfx::ImageFile::Decode(jpeg.data(), jpeg.size());
        ASSERT_TRUE(picture.IsValid());
        EXPECT_EQ(picture.Width(), 64);
        EXPECT_EQ(picture.GetPixel(63, 63), 0xFF808080u);
    }
    const int longest = int(gfx::PictureLimits::kMaxSide);
    const Bytes longBmp = Bmp(longest, 1, 1, size_t(longest + 31) / 32 * 4);
    EXPECT_TRUE(gfx::ImageFile::Decode(longBmp.data(), longBmp.size()).IsValid()) << "a bitmap as long as can be drawn";
    // One colour compresses about as far as each form goes.
    gfx::Bitmap flat(1024, 768, gfx::PixelFormat::Rgb24);
    flat.Fill(0xFF2060A0u);
    const struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"image/png", gfx::ImageFile::Encode(flat, "image/png")},
        {"image/jpeg", gfx::ImageFile::Encode(flat, "image/jpeg")},
        {"image/gif", gfx::ImageFile::Encode(flat, "image/gif")},
        {"image/bmp", gfx::ImageFile::Encode(flat, "image/bmp")},
        {"progressive JPEG", FlatProgressiveJpeg(1024, 768)},
        {"progressive JPEG, a scan for each coefficient", FlatProgressiveJpeg(1024, 768, FinestScans(3))},
        {"Adam7 PNG", FlatInterlacedPng(1024, 768)},
        {"interlaced GIF", FlatInterlacedGif(1024, 768)},
    };
    for (const Case& c : cases) {
        const gfx::Bitmap back = gfx::ImageFile::Decode(c.bytes.data(), c.bytes.size(), gfx::ImageFile::kPagePictureMaxPixels);
        ASSERT_TRUE(back.IsValid()) << c.name << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(back.Width(), 1024) << c.name;
        EXPECT_EQ(back.Height(), 768) << c.name;
        const gfx::Color centre(back.GetPixel(512, 384));
        EXPECT_NEAR(centre.B(), 0xA0, 4) << c.name;
    }
}

// Reading as root ignores a file's permissions; a thread that gives up the
// capabilities doing so reads as any user would (Linux keeps capabilities
// per thread, so the rest of the program keeps them).
bool DropPermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
    return syscall(SYS_capset, &header, data) == 0;
}

TEST(StrangePictures, PathsNamingNoReadablePictureGiveNoPicture)
{
    tavrotest::TempDir dir;
    const Bytes png = gfx::ImageFile::Encode(gfx::Bitmap(3, 2), "image/png");
    tavrotest::WriteFileBytes(dir / "locked.png", std::string(png.begin(), png.end()));
    ASSERT_EQ(chmod((dir / "locked.png").c_str(), 0), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop.png", (dir / "loop.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir / "zero.png").c_str()), 0);
    tavrotest::WriteFileBytes(dir / "empty.png", "");
    const struct Case {
        const char* name;
        std::filesystem::path path;
    } cases[] = {
        {"a folder", dir.Path()},
        {"a missing file", dir / "missing.png"},
        {"/dev/zero", "/dev/zero"},
        {"/dev/null", "/dev/null"},
        {"a link to /dev/zero", dir / "zero.png"},
        {"a FIFO no one writes to", dir / "fifo.png"},
        {"a link to itself", dir / "loop.png"},
        {"a file without read permission", dir / "locked.png"},
        {"an empty file", dir / "empty.png"},
    };
    std::thread reader([&] {
        ASSERT_TRUE(DropPermissionOverride());
        ASSERT_LT(open((dir / "locked.png").c_str(), O_RDONLY), 0) << "the locked file can be read after all";
        for (const Case& c : cases) {
            gfx::Bitmap picture;
            EXPECT_NO_THROW(picture = gfx::ImageFile::Load(c.path)) << c.name;
            EXPECT_FALSE(picture.IsValid()) << c.name;
        }
    });
    reader.join();
    // The same file once readable is a picture: permission alone refused it.
    ASSERT_EQ(chmod((dir / "locked.png").c_str(), 0644), 0);
    EXPECT_TRUE(gfx::ImageFile::Load(dir / "locked.png").IsValid());
}

}
