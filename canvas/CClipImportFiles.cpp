// Image files and clipboard bitmaps brought into the project.
#include "canvas/CClipImport.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "canvas/CCanvasServices.h"
#include "canvas/CPageView.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/IdHelpers.h"
#include "model/helpers/Md5Helpers.h"
#include "model/helpers/PathHelpers.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/WinPath.h"
#include "store/CProjectModel.h"

namespace {

// A clipboard block starts directly at its info header, so these 14 bytes are what DibToBitmapFile
// has to put in front of it.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitmapType = 19778;  // "BM"
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
// A pasted bitmap larger than this is refused rather than decoded.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

const std::array<const wchar_t*, 5> kImageExtensions{L".gif", L".png", L".bmp", L".jpg", L".jpeg"};

// Puts the value together from four bytes, lowest first, so neither alignment nor the machine's
// byte order matters: 28 00 00 00 in hex gives 40. The cast to uint8_t keeps a byte above 0x7F
// from sign-extending into the higher bits. There is no bounds check; callers make sure that at +
// 4 bytes exist.
std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::uint16_t Read16(const std::string& bytes, std::size_t at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

void Write32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

void Write16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

// Entries take four bytes. A count of zero stands for the full table of the bit depth, so 4 bits
// give 16 entries or 64 bytes; from 16 bits up there is a table only when the header names a
// count.
std::uint64_t PaletteSize(std::uint32_t usedColours, std::uint16_t bitCount)
{
    if (usedColours != 0)
        return 4ull * usedColours;
    switch (bitCount) {
    case 1: return 8;
    case 4: return 64;
    case 8: return 1024;
    default: return 0;
    }
}

bool IsImageExtension(const std::wstring& extension)
{
    const std::wstring lower = LowerCaseAZ(TrimText(extension));
    for (const wchar_t* known : kImageExtensions) {
        if (lower == known)
            return true;
    }
    return false;
}

// The result keeps its dot and its case. A name without a dot gives an empty string, which
// IsImageExtension then refuses.
std::wstring ExtensionOf(const std::wstring& name)
{
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

// A copy that fails half-way never leaves a truncated file that a later
// import of the same source would reuse.
bool CopyThroughTemporary(const std::wstring& source, const std::wstring& target)
{
    std::string bytes;
    return os::ReadWholeFile(os::ResolveWinPath(source), bytes) &&
           os::WriteFileAtomic(os::ResolveWinPath(target), bytes);
}

}

// Validates the header fields first, then works out how many bytes the header, colour table and
// pixels take, and only then builds the file. The size check comes first because the reads below
// it go up to byte 35 of the info header. A block that fails a check gives nullopt.
std::optional<std::string> CClipImport::DibToBitmapFile(const std::string& block)
{
    if (block.size() < kInfoHeaderSize)
        return std::nullopt;
    const std::uint32_t headerSize = Read32(block, 0);
    if (headerSize < kInfoHeaderSize || headerSize > block.size())
        return std::nullopt;
    const auto width = std::int32_t(Read32(block, 4));
    const auto height = std::int32_t(Read32(block, 8));
    const std::uint16_t bitCount = Read16(block, 14);
    const std::uint32_t compression = Read32(block, 16);
    const std::uint32_t usedColours = Read32(block, 32);
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    // A negative height marks rows stored from the top down. Its sign stays in the copied header;
    // only the row count needs the absolute value, taken in 64 bits.
    const std::uint64_t rows = std::uint64_t(height < 0 ? -std::int64_t(height) : height);
    if (std::uint64_t(width) * rows > kMaxPixels || usedColours > 256 * 256)
        return std::nullopt;

    std::uint64_t palette = PaletteSize(usedColours, bitCount);
    // The three colour masks follow a plain info header.
    if (compression == kBitFields && headerSize == kInfoHeaderSize)
        palette += 12;
    std::string dib = block;
    std::uint64_t imageSize = 0;
    if (compression == kRle8 || compression == kRle4) {
        // The length of run-length data does not follow from the dimensions, so the header's own
        // figure is used, and the check against the block size below limits it.
        imageSize = Read32(block, 20);
    } else {
        // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
        // = 4 words, so 16 bytes per row. The result replaces the size field in the copy, whatever
        // the block held there.
        imageSize = (std::uint64_t(bitCount) * std::uint64_t(width) + 31) / 32 * 4 * rows;
        if (imageSize > UINT32_MAX)
            return std::nullopt;
        Write32(dib, 20, std::uint32_t(imageSize));
    }
    // Header, colour table and pixels must all lie inside the block.
    const std::uint64_t needed = std::uint64_t(headerSize) + palette + imageSize;
    if (needed > block.size())
        return std::nullopt;

    std::string file(kFileHeaderSize, '\0');
    Write16(file, 0, kBitmapType);
    Write32(file, 2, std::uint32_t(kFileHeaderSize + needed));
    // Offset of the pixels from the start of the file: an 8-bit picture with a 40-byte header and
    // a full table gives 14 + 40 + 1024 = 1078. Bytes 6 to 9 keep the zeros they were filled with.
    Write32(file, 10, std::uint32_t(kFileHeaderSize + headerSize + palette));
    file.append(dib, 0, std::size_t(needed));
    return file;
}

bool CClipImport::SaveDibAsJpeg(const std::string& block, const std::wstring& path)
{
    const std::optional<std::string> file = DibToBitmapFile(block);
    if (!file)
        return false;
    const gfx::Bitmap bitmap =
        gfx::ImageFile::Decode(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
    // An empty bitmap counts as a failed decode, so no file is saved for it.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return false;
    return gfx::ImageFile::Save(bitmap, os::ResolveWinPath(path), "image/jpeg");
}

bool CClipImport::ImportImageFile(const std::wstring& path, bool copyIntoProject)
{
    const CProjectModel* project = CanvasServices().GetCurrentProject();
    const std::wstring fileName = GetFileNameOfPath(path);
    const std::wstring extension = LowerCaseAZ(TrimText(ExtensionOf(fileName)));
    if (!view_ || !project || !PathExists(path) || !IsImageExtension(extension))
        return false;
    // Decoding comes before any folder or file is made, so a file that is no readable picture
    // leaves nothing in the project. The decoded size also becomes the element's size.
    const gfx::Bitmap picture = gfx::ImageFile::Load(os::ResolveWinPath(path));
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return false;

    const std::wstring folder = project->folder + L"\\HTML\\images";
    std::wstring relative;
    if (copyIntoProject) {
        EnsureParentFolder(folder);
        EnsureFolder(folder);
        // The name comes from the source path, not from the contents: importing the same path
        // again finds the target in place and skips the copy.
        const std::wstring name = Md5OfText(path) + extension;
        const std::wstring target = folder + L"\\" + name;
        if (!PathExists(target) && !CopyThroughTemporary(path, target))
            return false;
        relative = L"images\\" + name;
    } else {
        relative = L"images\\" + fileName;
    }

    auto element = std::make_unique<CElemeBaseAttrModel>();
    element->kind = ElemeKind::Image;
    element->page = &view_->GetPageData();
    element->SetRect(0, 0, picture.Width(), picture.Height());
    element->SetLocalRect(0, 0, picture.Width(), picture.Height());
    element->imageAttr = std::make_unique<CImageAttr>();
    element->imageAttr->imageId = NewGuidId();
    // Takes off the extension as it was written, not the trimmed lower-case form, so the lengths
    // match: "logo.v2.PNG" becomes "logo.v2".
    element->imageAttr->name = fileName.substr(0, fileName.size() - ExtensionOf(fileName).size());
    element->imageAttr->path = relative;
    element->imageAttr->length = 0;
    // The list holds plain pointers, so ownership leaves the unique_ptr here and goes with the
    // list into PasteElements.
    CElementList list{element.release()};
    PasteElements(list, false);
    return true;
}
