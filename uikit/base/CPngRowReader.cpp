/*
 * Decodes a PNG from memory through libpng, one row per call. The constructor checks the
 * signature, reads the header and sets up the conversion to four-byte pixels; NextRow then fills a
 * single reused buffer. A failure in either step closes the libpng structures, after which NextRow
 * gives null. The source bytes are not copied, so they must outlive the reader.
 */
#include "uikit/base/CPngRowReader.h"

#include <csetjmp>
#include <cstring>

namespace {

constexpr std::size_t kSignatureSize = 8;

}

CPngRowReader::CPngRowReader(const std::uint8_t* data, std::size_t size)
    : source_{data, size, 0}
{
    if (!data || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0)
        return;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &CPngRowReader::IgnoreWarning);
    if (png_)
        info_ = png_create_info_struct(png_);
    if (!info_ || !ReadHeader())
        Close();
}

CPngRowReader::~CPngRowReader()
{
    Close();
}

void CPngRowReader::ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing with the remaining size cannot overflow, as the offset never passes the size.
    // png_error does not return.
    if (source->size - source->offset < length)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void CPngRowReader::IgnoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here: this frame holds nothing
// that needs destroying.
bool CPngRowReader::ReadHeader()
{
    if (setjmp(png_jmpbuf(png_)))
        return false;
    png_set_read_fn(png_, &source_, &CPngRowReader::ReadBytes);
    png_read_info(png_, info_);
    if (png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE)
        return false;
    const int colourType = png_get_color_type(png_, info_);
    // Asked before the filler is added, which gives opaque pictures a fourth byte too.
    hasAlpha_ = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
    png_set_bgr(png_);
    png_read_update_info(png_, info_);
    const png_uint_32 width = png_get_image_width(png_, info_);
    if (png_get_rowbytes(png_, info_) != std::size_t(width) * sizeof(std::uint32_t))
        return false;
    // Set only once all checks have passed, so a refused header leaves IsValid false.
    width_ = int(width);
    height_ = int(png_get_image_height(png_, info_));
    row_.resize(width);
    return true;
}

const std::uint32_t* CPngRowReader::NextRow()
{
    if (!png_ || rowsRead_ >= height_)
        return nullptr;
    if (!ReadRow()) {
        Close();
        return nullptr;
    }
    ++rowsRead_;
    return row_.data();
}

bool CPngRowReader::ReadRow()
{
    // The jump target must be set again, since ReadHeader's frame is gone.
    if (setjmp(png_jmpbuf(png_)))
        return false;
    png_read_row(png_, reinterpret_cast<png_bytep>(row_.data()), nullptr);
    return true;
}

void CPngRowReader::Close()
{
    // May run twice, from a failure and from the destructor; the null pointers make the second
    // call harmless.
    if (png_)
        png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    png_ = nullptr;
    info_ = nullptr;
}
