#include "platform/gfx/Bitmap.h"

#include "platform/gfx/PixelOps.h"

#include <algorithm>
#include <utility>

namespace gfx {

Bitmap::Bitmap(int width, int height, PixelFormat format) : format_(format)
{
    if (Allocate(width, height))
        std::fill(pixels_.begin(), pixels_.end(), 0u);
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
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels)
        return false;
    width_ = width;
    height_ = height;
    pixels_.resize(size_t(width) * height);
    return true;
}

Bitmap::~Bitmap()
{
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
    pixels_ = std::move(other.pixels_);
    drawSurface_ = std::exchange(other.drawSurface_, nullptr);
    drawDepth_ = std::exchange(other.drawDepth_, 0);
    knownOpaque_ = other.knownOpaque_;
    preparedTiles_ = std::exchange(other.preparedTiles_, 0);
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
    if (drawDepth_ > 0 && preparedTiles_ > 0)
        for (int row = 0; row < TileRows(); ++row)
            for (int column = 0; column < TileColumns(); ++column)
                RestoreTile(copy.pixels_.data(), column, row);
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

uint32_t* Bitmap::Row(int y)
{
    DropSourceCache();
    // The caller may write anything.
    knownOpaque_ = false;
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
    if ((argb >> 24) != 0xFF)
        knownOpaque_ = false;
}

void Bitmap::Fill(uint32_t argb)
{
    DropSourceCache();
    std::fill(pixels_.begin(), pixels_.end(), argb);
    knownOpaque_ = (argb >> 24) == 0xFF;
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
    preparedTiles_ = 0;
    drawSurface_ = WrapPixels(pixels_.data());
    return drawSurface_;
}

void Bitmap::PrepareArea(int left, int top, int right, int bottom, bool mayClearAlpha)
{
    // Drawing over opaque pixels leaves them opaque, and premultiplying an
    // opaque pixel changes nothing.
    if (!NeedsPreparing(mayClearAlpha))
        return;
    if (tiles_.empty()) {
        tiles_.assign(size_t(TileColumns()) * size_t(TileRows()), TileState::Untouched);
        straightTiles_.resize(tiles_.size());
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom)
        return;
    // Cairo may still hold drawing for tiles about to change under it.
    cairo_surface_flush(drawSurface_);
    for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row)
        for (int column = left / kTile; column <= (right - 1) / kTile; ++column)
            PrepareTile(column, row);
    cairo_surface_mark_dirty(drawSurface_);
}

void Bitmap::PrepareTile(int column, int row)
{
    const size_t index = size_t(row) * size_t(TileColumns()) + size_t(column);
    if (tiles_[index] != TileState::Untouched)
        return;
    const int x = column * kTile;
    const int tileWidth = std::min(kTile, width_ - x);
    const int firstRow = row * kTile;
    const int endRow = std::min(firstRow + kTile, height_);
    ++preparedTiles_;
    bool settled = true;
    for (int y = firstRow; y < endRow && settled && !knownOpaque_; ++y)
        settled = pixels::AllSettled(pixels_.data() + size_t(y) * width_ + x, size_t(tileWidth));
    if (settled) {
        // Opaque and transparent black pixels are their own premultiplied form.
        tiles_[index] = TileState::Settled;
        return;
    }
    std::vector<uint32_t>& straight = straightTiles_[index];
    straight.resize(size_t(tileWidth) * size_t(endRow - firstRow));
    for (int y = firstRow; y < endRow; ++y) {
        uint32_t* line = pixels_.data() + size_t(y) * width_ + x;
        std::copy_n(line, tileWidth, straight.data() + size_t(y - firstRow) * tileWidth);
        pixels::Premultiply(line, size_t(tileWidth));
    }
    tiles_[index] = TileState::Translucent;
}

bool Bitmap::RestoreTile(uint32_t* pixels, int column, int row) const
{
    const size_t index = size_t(row) * size_t(TileColumns()) + size_t(column);
    const TileState state = tiles_[index];
    if (state == TileState::Untouched)
        return false;
    bool translucent = false;
    const int x = column * kTile;
    const int tileWidth = std::min(kTile, width_ - x);
    const int firstRow = row * kTile;
    const int endRow = std::min(firstRow + kTile, height_);
    for (int y = firstRow; y < endRow; ++y) {
        uint32_t* line = pixels + size_t(y) * width_ + x;
        if (state == TileState::Settled) {
            // Drawing mostly leaves opaque pixels opaque and others untouched.
            if (!pixels::AllSettled(line, size_t(tileWidth)))
                pixels::Unpremultiply(line, size_t(tileWidth));
        }
        else
            pixels::RestoreStraight(line, straightTiles_[index].data() + size_t(y - firstRow) * tileWidth, size_t(tileWidth));
        translucent = translucent || !pixels::AllOpaque(line, size_t(tileWidth));
    }
    return translucent;
}

void Bitmap::EndDraw()
{
    if (drawDepth_ == 0 || --drawDepth_ > 0)
        return;
    cairo_surface_flush(drawSurface_);
    cairo_surface_finish(drawSurface_);
    cairo_surface_destroy(drawSurface_);
    drawSurface_ = nullptr;
    if (preparedTiles_ > 0) {
        bool translucent = false;
        for (int row = 0; row < TileRows(); ++row)
            for (int column = 0; column < TileColumns(); ++column)
                translucent = RestoreTile(pixels_.data(), column, row) || translucent;
        knownOpaque_ = knownOpaque_ && !translucent;
    }
    tiles_.clear();
    straightTiles_.clear();
    DropSourceCache();
}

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
        cairo_surface_finish(source_);
        cairo_surface_destroy(source_);
        source_ = nullptr;
    }
    sourcePixels_.clear();
    sourcePixels_.shrink_to_fit();
}

}
