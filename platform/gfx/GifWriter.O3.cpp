/*
 * Encodes one bitmap as a GIF in memory. Each pixel is first reduced to a key, either 24-bit RGB
 * or a separate transparent value; BuildPalette collects the keys or falls back to a fixed cube,
 * and Lookup later turns the same keys into indices. Encode then feeds giflib in stream order
 * (screen, optional transparency, image, lines) and returns an empty vector on failure.
 */
#include "platform/gfx/GifWriter.h"

#include <gif_lib.h>
#include <unordered_map>

namespace gfx {
namespace {

// Bit 24 lies outside any RGB key, so transparent never collides with a real colour, black
// included.
constexpr uint32_t kTransparentKey = 0x01000000u;

// giflib takes a count below length as a failed write; the vector takes everything, so length is
// returned.
int WriteToMemory(GifFileType* gif, const GifByteType* buffer, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

uint32_t Key(const Bitmap& bitmap, uint32_t pixel)
{
    if (bitmap.Format() == PixelFormat::Argb32 && (pixel >> 24) < 128)
        return kTransparentKey;
    return pixel & 0x00FFFFFFu;
}

uint32_t CubeColor(uint32_t rgb)
{
    // Rounds to the nearest of six levels: 100 gives 627 / 255 = 2, which becomes 102.
    auto level = [](uint32_t c) { return (c * 5 + 127) / 255; };
    uint32_t r = level((rgb >> 16) & 0xFF), g = level((rgb >> 8) & 0xFF), b = level(rgb & 0xFF);
    return ((r * 51) << 16) | ((g * 51) << 8) | (b * 51);
}

struct Palette {
    std::vector<GifColorType> colors;
    std::unordered_map<uint32_t, int> index;
    int transparent = -1;
    bool cube = false;

    int Add(uint32_t key)
    {
        auto [it, added] = index.emplace(key, int(colors.size()));
        if (added) {
            if (key == kTransparentKey)
                transparent = it->second;
            colors.push_back({GifByteType(key >> 16), GifByteType(key >> 8), GifByteType(key)});
        }
        return it->second;
    }
    int Lookup(uint32_t key) const { return index.at(cube && key != kTransparentKey ? CubeColor(key) : key); }
};

Palette BuildPalette(const Bitmap& bitmap)
{
    Palette palette;
    // Counting stops at the 257th entry, which proves the exact palette too large; the transparent
    // entry counts too.
    for (int y = 0; y < bitmap.Height() && palette.colors.size() <= 256; ++y) {
        const uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width() && palette.colors.size() <= 256; ++x)
            palette.Add(Key(bitmap, row[x]));
    }
    if (palette.colors.size() <= 256)
        return palette;
    Palette cube;
    cube.cube = true;
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t g = 0; g < 6; ++g)
            for (uint32_t b = 0; b < 6; ++b)
                cube.Add(((r * 51) << 16) | ((g * 51) << 8) | (b * 51));
    if (bitmap.Format() == PixelFormat::Argb32)
        cube.Add(kTransparentKey);
    return cube;
}

int PaletteBits(size_t count)
{
    int bits = 1;
    // The 217 entries of a cube with transparency need 8 bits, 5 colours need 3.
    while ((size_t(1) << bits) < count)
        ++bits;
    return bits;
}

}

std::vector<uint8_t> GifWriter::Encode(const Bitmap& bitmap)
{
    if (!bitmap.IsValid() || bitmap.Width() > 0xFFFF || bitmap.Height() > 0xFFFF)
        return {};
    Palette palette = BuildPalette(bitmap);
    int bits = PaletteBits(palette.colors.size());
    std::vector<GifColorType> colors = palette.colors;
    // giflib accepts only power-of-two colour maps, so black fills the rest.
    colors.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    bool ok = map && EGifPutScreenDesc(gif, bitmap.Width(), bitmap.Height(), bits, 0, map) == GIF_OK;
    EGifSetGifVersion(gif, true);
    if (ok && palette.transparent >= 0) {
        GraphicsControlBlock block{DISPOSAL_UNSPECIFIED, false, 0, palette.transparent};
        GifByteType extension[4];
        size_t length = EGifGCBToExtension(&block, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, bitmap.Width(), bitmap.Height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(bitmap.Width()));
    for (int y = 0; ok && y < bitmap.Height(); ++y) {
        const uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            line[size_t(x)] = GifPixelType(palette.Lookup(Key(bitmap, row[x])));
        ok = EGifPutLine(gif, line.data(), bitmap.Width()) == GIF_OK;
    }
    // EGifPutScreenDesc made its own copy of the map.
    if (map)
        GifFreeMapObject(map);
    // The close comes first in the test so that gif is released even after an earlier failure.
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return out;
}

}
