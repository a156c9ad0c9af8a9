#include "platform/gfx/ImageFile.h"

#include "platform/gfx/BmpReader.h"
#include "platform/gfx/BmpWriter.h"
#include "platform/gfx/GifReader.h"
#include "platform/gfx/GifWriter.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace gfx {

Bitmap ImageFile::Decode(const uint8_t* data, size_t size, int64_t maxPixels)
{
    if (!data)
        return {};
    if (PngCodec::IsPng(data, size))
        return PngCodec::Decode(data, size, maxPixels);
    if (JpegCodec::IsJpeg(data, size))
        return JpegCodec::Decode(data, size, maxPixels);
    if (GifReader::IsGif(data, size))
        return GifReader::Decode(data, size, maxPixels);
    if (BmpReader::IsBmp(data, size))
        return BmpReader::Decode(data, size, maxPixels);
    return {};
}

Bitmap ImageFile::Load(const std::filesystem::path& path, int64_t maxPixels)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), maxPixels);
}

bool ImageFile::IsKnownMime(std::string_view mime)
{
    return mime == "image/png" || mime == "image/jpeg" || mime == "image/bmp" || mime == "image/gif";
}

std::vector<uint8_t> ImageFile::Encode(const Bitmap& bitmap, std::string_view mime)
{
    if (mime == "image/png")
        return PngCodec::Encode(bitmap);
    if (mime == "image/jpeg")
        return JpegCodec::Encode(bitmap);
    if (mime == "image/bmp")
        return BmpWriter::Encode(bitmap);
    if (mime == "image/gif")
        return GifWriter::Encode(bitmap);
    return {};
}

bool ImageFile::Save(const Bitmap& bitmap, const std::filesystem::path& path, std::string_view mime)
{
    std::vector<uint8_t> bytes = Encode(bitmap, mime);
    if (bytes.empty())
        return false;
    return os::WriteFileAtomic(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string ImageFile::MimeForExtension(std::string_view extension)
{
    std::string ext(extension);
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe")
        return "image/jpeg";
    if (ext == "bmp" || ext == "dib")
        return "image/bmp";
    if (ext == "gif")
        return "image/gif";
    return {};
}

}
