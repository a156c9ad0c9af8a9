#include "platform/gfx/ImageFile.h"

#include "platform/gfx/BmpReader.h"
#include "platform/gfx/BmpWriter.h"
#include "platform/gfx/GifReader.h"
#include "platform/gfx/GifWriter.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"
#include "platform/os/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {
namespace {

// No picture within the pixel limit needs a larger file: a bitmap file
// stores at most 4 bytes a pixel and the compressed kinds less; the rest is
// room for what files carry besides pixels (colour profiles, previews).
constexpr uint64_t kRoomBesidesPixels = 64ULL * 1024 * 1024;

uint64_t MostFileBytes(int64_t maxPixels)
{
    return uint64_t(std::clamp<int64_t>(maxPixels, 0, Bitmap::kMaxPixels)) * 4 + kRoomBesidesPixels;
}

// The bytes of a regular file of at most maxBytes. Whatever else a path may
// name (a folder, a device such as /dev/zero, a FIFO, a socket) is refused
// before it is opened; the open does not block either, should one have been
// put in the file's place meanwhile.
bool ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, os::FileBytes& bytes)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > maxBytes)
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= maxBytes;
    size_t got = 0;
    if (ok)
        bytes.resize(size_t(info.st_size));
    // A file cut short meanwhile ends early; one that grows is read to the
    // size it had.
    while (ok && got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n >= 0;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    close(fd);
    bytes.resize(got);
    return ok;
}

}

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
    os::FileBytes bytes;
    if (!ReadRegularFile(path, MostFileBytes(maxPixels), bytes))
        return {};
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
