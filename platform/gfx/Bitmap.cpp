/*
 * Holds 32-bit pixels with straight alpha and lends them to cairo, which works on premultiplied
 * ones. A draw runs from BeginDraw or BeginAreaDraw to the matching EndDraw; in between,
 * PrepareArea premultiplies the touched tiles in place, and the outermost EndDraw turns them back.
 * SourceSurface offers the bitmap as a drawing source from a cache that the writing methods drop.
 * knownOpaque_ and knownSettled_ carry facts about the pixels from one draw to the next so that
 * scans can be skipped; settled means each pixel is opaque or zero.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/PixelOps.h"

#include <algorithm>
#include <utility>

namespace gfx {

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format)
{
    if (Allocate(width, height)) {
        std::fill(pixels_.begin(), pixels_.end(), 0u);
        knownSettled_ = true;
    }
}

Bitmap Bitmap::Unfilled(int width, int height, PixelFormat format)
{
    Bitmap bitmap;
    bitmap.format_ = format;
    bitmap.Allocate(width, height);
    return bitmap;
}

bool Bitmap::Allocate(int width, int height)
{
    // The product is taken in 64 bits: 70000 by 70000 is 4,900,000,000, which a 32-bit int cannot
    // hold. A refused size changes no member.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels)
        return false;
    width_ = width;
    height_ = height;
    pixels_.resize(size_t(width) * height);
    return true;
}

Bitmap::~Bitmap()
{
    // Both surfaces point into the pixel buffers without owning them, so they go before the
    // buffers do.
    DropSourceCache();
    if (drawSurface_)
        cairo_surface_destroy(drawSurface_);
}

Bitmap::Bitmap(Bitmap&& other) noexcept
{
    *this = std::move(other);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    if (this == &other)
        return *this;
    DropSourceCache();
    if (drawSurface_)
        cairo_surface_destroy(drawSurface_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    format_ = other.format_;
    // The surfaces taken over below hold raw addresses in these buffers, so buffer and surface
    // have to move together.
    pixels_ = std::move(other.pixels_);
    drawSurface_ = std::exchange(other.drawSurface_, nullptr);
    drawDepth_ = std::exchange(other.drawDepth_, 0);
    knownOpaque_ = other.knownOpaque_;
    knownSettled_ = other.knownSettled_;
    preparedTiles_ = std::move(other.preparedTiles_);
    tiles_ = std::move(other.tiles_);
    straightTiles_ = std::move(other.straightTiles_);
    source_ = std::exchange(other.source_, nullptr);
    sourcePixels_ = std::move(other.sourcePixels_);
    return *this;
}

Bitmap Bitmap::Clone() const
{
    Bitmap copy;
    copy.width_ = width_;
    copy.height_ = height_;
    copy.format_ = format_;
    if (drawDepth_ > 0)
        cairo_surface_flush(drawSurface_);
    copy.pixels_ = pixels_;
    copy.knownOpaque_ = knownOpaque_;
    copy.knownSettled_ = knownSettled_;
    // In the middle of a draw the copied buffer has premultiplied tiles; they are turned back in
    // the copy alone, so the draw on this bitmap can go on.
    if (drawDepth_ > 0) {
        const Restored restored = RestoreAll(copy.pixels_.data());
        copy.knownOpaque_ = knownOpaque_ && restored.opaque;
        copy.knownSettled_ = knownSettled_ && restored.settled;
    }
    return copy;
}

Bitmap Bitmap::ConvertTo(PixelFormat format) const
{
    Bitmap copy = Clone();
    copy.format_ = format;
    for (int y = 0; y < copy.height_; ++y)
        pixels::ForceOpaque(copy.Row(y), size_t(width_));
    return copy;
}

// The cache is dropped and the flags cleared only at the moment of the call, so a pointer kept
// from here must not be written through after a later SourceSurface. y is not checked.
uint32_t* Bitmap::Row(int y)
{
    DropSourceCache();
    // The caller may write anything.
    knownOpaque_ = false;
    knownSettled_ = false;
    return pixels_.data() + size_t(y) * width_;
}

uint32_t Bitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    uint32_t p = pixels_[size_t(y) * width_ + x];
    return format_ == PixelFormat::Rgb24 ? (p | 0xFF000000u) : p;
}

void Bitmap::SetPixel(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    DropSourceCache();
    pixels_[size_t(y) * width_ + x] = argb;
    // One pixel can disprove a flag but not prove it: 0x80FF0000 clears both, while 0 clears only
    // knownOpaque_.
    if ((argb >> 24) != 0xFF)
        knownOpaque_ = false;
    if ((argb >> 24) != 0xFF && argb != 0)
        knownSettled_ = false;
}

void Bitmap::Fill(uint32_t argb)
{
    DropSourceCache();
    std::fill(pixels_.begin(), pixels_.end(), argb);
    knownOpaque_ = (argb >> 24) == 0xFF;
    knownSettled_ = knownOpaque_ || argb == 0;
}

cairo_surface_t* Bitmap::WrapPixels(uint32_t* data) const
{
    cairo_format_t fmt = format_ == PixelFormat::Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(data), fmt, width_, height_, width_ * 4);
}

cairo_surface_t* Bitmap::BeginDraw()
{
    cairo_surface_t* surface = BeginAreaDraw();
    if (surface)
        PrepareArea(0, 0, width_, height_, true);
    return surface;
}

// Nested calls share one surface, and each successful one needs its own EndDraw. Unlike BeginDraw
// this prepares nothing, so an area has to go through PrepareArea before it is drawn on.
cairo_surface_t* Bitmap::BeginAreaDraw()
{
    if (!IsValid())
        return nullptr;
    if (drawDepth_++ > 0)
        return drawSurface_;
    return OpenDraw();
}

cairo_surface_t* Bitmap::OpenDraw()
{
    DropSourceCache();
    drawSurface_ = WrapPixels(pixels_.data());
    return drawSurface_;
}

void Bitmap::PrepareArea(int left, int top, int right, int bottom, bool mayClearAlpha)
{
    // Drawing over opaque pixels leaves them opaque, and premultiplying an
    // opaque pixel changes nothing.
    if (!NeedsPreparing(mayClearAlpha))
        return;
    if (tiles_.empty())
        tiles_.assign(size_t(TileColumns()) * size_t(TileRows()), Tile{});
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom)
        return;
    // Cairo may still hold drawing for tiles about to change under it.
    cairo_surface_flush(drawSurface_);
    // right and bottom are exclusive, hence the - 1: an area ending at x = kTile takes in column 0
    // only, as (kTile - 1) / kTile is 0.
    for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row)
        for (int column = left / kTile; column <= (right - 1) / kTile; ++column) {
            const int x = column * kTile, y = row * kTile;
            PrepareTile(size_t(row) * size_t(TileColumns()) + size_t(column), std::max(left - x, 0),
                std::max(top - y, 0), std::min(right - x, kTile), std::min(bottom - y, kTile));
        }
    cairo_surface_mark_dirty(drawSurface_);
}

// Widens the tile's drawn box on each call but converts the pixels on the first one only, since
// premultiplying twice would darken them. The box is relative to the tile and kept in bytes, so
// kTile may not exceed 255.
void Bitmap::PrepareTile(size_t index, int left, int top, int right, int bottom)
{
    Tile& tile = tiles_[index];
    tile.left = uint8_t(std::min(int(tile.left), left));
    tile.top = uint8_t(std::min(int(tile.top), top));
    tile.right = uint8_t(std::max(int(tile.right), right));
    tile.bottom = uint8_t(std::max(int(tile.bottom), bottom));
    if (tile.state != TileState::Untouched)
        return;
    preparedTiles_.push_back(index);
    const int x = int(index % size_t(TileColumns())) * kTile;
    const int tileWidth = std::min(kTile, width_ - x);
    const int firstRow = int(index / size_t(TileColumns())) * kTile;
    const int endRow = std::min(firstRow + kTile, height_);
    bool settled = true;
    // With knownSettled_ set the loop ends before its first scan and the tile counts as settled.
    for (int y = firstRow; y < endRow && settled && !knownSettled_; ++y)
        settled = pixels::AllSettled(pixels_.data() + size_t(y) * width_ + x, size_t(tileWidth));
    if (settled) {
        // Opaque and transparent black pixels are their own premultiplied form.
        tile.state = TileState::Settled;
        return;
    }
    if (straightTiles_.empty())
        straightTiles_.resize(tiles_.size());
    // The straight pixels are saved because premultiplying loses colour: at alpha 1 a channel of
    // 100 becomes 100 / 255, which rounds to 0 and cannot be recovered.
    std::vector<uint32_t>& straight = straightTiles_[index];
    straight.resize(size_t(tileWidth) * size_t(endRow - firstRow));
    for (int y = firstRow; y < endRow; ++y) {
        uint32_t* line = pixels_.data() + size_t(y) * width_ + x;
        std::copy_n(line, tileWidth, straight.data() + size_t(y - firstRow) * tileWidth);
        pixels::Premultiply(line, size_t(tileWidth));
    }
    tile.state = TileState::Translucent;
}

Bitmap::Restored Bitmap::RestoreTile(uint32_t* pixels, size_t index) const
{
    const Tile& tile = tiles_[index];
    const int x = int(index % size_t(TileColumns())) * kTile;
    const int firstRow = int(index / size_t(TileColumns())) * kTile;
    if (tile.state == TileState::Translucent) {
        const int tileWidth = std::min(kTile, width_ - x);
        const int endRow = std::min(firstRow + kTile, height_);
        for (int y = firstRow; y < endRow; ++y)
            pixels::RestoreStraight(pixels + size_t(y) * width_ + x,
                straightTiles_[index].data() + size_t(y - firstRow) * tileWidth, size_t(tileWidth));
        return {false, false};
    }
    // A settled tile changed only where it was drawn, and drawing mostly
    // leaves opaque pixels opaque and others untouched.
    Restored restored;
    const size_t count = size_t(tile.right - tile.left);
    for (int y = firstRow + tile.top; y < firstRow + tile.bottom; ++y) {
        uint32_t* line = pixels + size_t(y) * width_ + x + tile.left;
        // A zero pixel is settled but not opaque, so a row can pass this test and still end
        // knownOpaque_. Opacity is tested only while that flag is set, because the callers combine
        // the result with it.
        if (!pixels::AllSettled(line, count)) {
            pixels::Unpremultiply(line, count);
            restored = {false, false};
        }
        else if (knownOpaque_ && restored.opaque)
            restored.opaque = pixels::AllOpaque(line, count);
    }
    return restored;
}

// Takes the buffer as an argument so that EndDraw can restore the bitmap itself and Clone its
// copy. One tile that fails a flag clears it for the whole.
Bitmap::Restored Bitmap::RestoreAll(uint32_t* pixels) const
{
    Restored all;
    for (size_t index : preparedTiles_) {
        const Restored restored = RestoreTile(pixels, index);
        all.settled = all.settled && restored.settled;
        all.opaque = all.opaque && restored.opaque;
    }
    return all;
}

void Bitmap::EndDraw()
{
    if (drawDepth_ == 0 || --drawDepth_ > 0)
        return;
    // Cairo must be done with the buffer before it is turned back, or late drawing would put
    // premultiplied colour among straight pixels.
    cairo_surface_flush(drawSurface_);
    cairo_surface_finish(drawSurface_);
    cairo_surface_destroy(drawSurface_);
    drawSurface_ = nullptr;
    const Restored restored = RestoreAll(pixels_.data());
    knownOpaque_ = knownOpaque_ && restored.opaque;
    knownSettled_ = knownSettled_ && restored.settled;
    tiles_.clear();
    preparedTiles_.clear();
    straightTiles_.clear();
    DropSourceCache();
}

// The returned surface belongs to the bitmap, so a caller must not destroy it, and has to ask
// again after changing the bitmap because a change finishes the cached one.
cairo_surface_t* Bitmap::SourceSurface() const
{
    if (!IsValid())
        return nullptr;
    if (drawDepth_ > 0) {
        // Drawn from while drawn into: every pixel must be premultiplied.
        const_cast<Bitmap*>(this)->PrepareArea(0, 0, width_, height_, false);
        cairo_surface_flush(drawSurface_);
        return drawSurface_;
    }
    if (source_)
        return source_;
    uint32_t* data = const_cast<uint32_t*>(pixels_.data());
    // Opaque pixels are the same in both forms and cairo ignores the top byte of RGB24, so the
    // surface can then sit directly on pixels_ without a copy.
    bool opaque = format_ == PixelFormat::Rgb24 || pixels::AllOpaque(data, pixels_.size());
    if (!opaque) {
        sourcePixels_.resize(pixels_.size());
        pixels::CopyPremultiplied(pixels_.data(), sourcePixels_.data(), pixels_.size());
        data = sourcePixels_.data();
    }
    source_ = WrapPixels(data);
    return source_;
}

void Bitmap::DropSourceCache() const
{
    if (source_) {
        // Finishing first cuts the surface off from the pixel memory even if a cairo pattern still
        // holds a reference to it; only then is the buffer released.
        cairo_surface_finish(source_);
        cairo_surface_destroy(source_);
        source_ = nullptr;
    }
    sourcePixels_.clear();
    sourcePixels_.shrink_to_fit();
}

}
