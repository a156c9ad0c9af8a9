/*
 * Loads the drawing library at run time and shares its factories and text formats across the
 * process. StartForProcess builds a loader, whose constructor runs Load, and installs it in a
 * single slot only if every factory was made; Current reads that slot. GetTextFormat fills a cache
 * that owns its formats, so callers borrow them for as long as the loader lives. The matrix
 * functions are looked up on first use.
 */
#include "canvas/draw/CD2DLoader.h"

#include "canvas/draw/CLumenorHost.h"
#include "lumenor/ID2D1Factory.h"
#include "lumenor/IDWriteFactory.h"
#include "lumenor/IWICImagingFactory.h"
#include "model/CFontStyle.h"
#include "platform/os/AppFolders.h"
#include "platform/os/NamedMutex.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <dlfcn.h>
#include <mutex>
#include <string_view>

namespace {

const wchar_t* const kDefaultFace = L"宋体";
constexpr float kDefaultFontSize = 12.0f;

std::unique_ptr<CD2DLoader>& Slot()
{
    static std::unique_ptr<CD2DLoader> loader;
    return loader;
}

os::NamedMutex& FormatLock()
{
    static os::NamedMutex lock(L"FONT");
    return lock;
}

}

CD2DLoader::CD2DLoader()
{
    loaded_ = Load();
}

CD2DLoader::~CD2DLoader()
{
    // Formats and factories are released while the library is still mapped, because their Release
    // code lives in it; dlclose has to come last.
    for (auto& [key, format] : formats_)
        format->Release();
    formats_.clear();
    for (LumenorUnknown* factory : std::initializer_list<LumenorUnknown*>{factory_, imagingFactory_, textFactory_})
        if (factory)
            factory->Release();
    if (library_)
        dlclose(library_);
}

CD2DLoader* CD2DLoader::Current()
{
    return Slot().get();
}

std::unique_ptr<CD2DLoader> CD2DLoader::Install(std::unique_ptr<CD2DLoader> loader)
{
    // After the swap the parameter holds the previous loader. A caller that drops the result
    // destroys it, along with its factories and cached formats.
    std::swap(Slot(), loader);
    return loader;
}

bool CD2DLoader::StartForProcess()
{
    // "gdi" returns before the library is touched. A value other than "gdi" or "d2d" acts like an
    // unset variable; only "d2d" reports a failed load on stderr.
    const char* forced = std::getenv("TAVRO_RENDER");
    if (forced && std::string_view(forced) == "gdi")
        return false;
    auto loader = std::make_unique<CD2DLoader>();
    if (!loader->IsLoaded()) {
        if (forced && std::string_view(forced) == "d2d")
            std::fprintf(stderr, "TAVRO_RENDER=d2d: %s could not be loaded\n", LibraryPath().c_str());
        return false;
    }
    Install(std::move(loader));
    return true;
}

std::filesystem::path CD2DLoader::LibraryPath()
{
    return std::filesystem::absolute(os::ProgramFolder() / lumenor::kLibraryFile);
}

void* CD2DLoader::Symbol(const char* name) const
{
    return library_ ? dlsym(library_, name) : nullptr;
}

std::u16string CD2DLoader::ToUtf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        const auto c = char32_t(w);
        // wchar_t holds a whole code point here, so those above 0xFFFF are split into a surrogate
        // pair: 0x1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

bool CD2DLoader::Load()
{
    const std::filesystem::path path = LibraryPath();
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    if (!library_)
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto attach = reinterpret_cast<lumenor::AttachHostFn>(Symbol(lumenor::kAttachHost));
    auto create = reinterpret_cast<lumenor::CreateD2DFactoryFn>(Symbol(lumenor::kCreateD2DFactory));
    auto imaging = reinterpret_cast<lumenor::CreateImagingFactoryFn>(Symbol(lumenor::kCreateImagingFactory));
    // Only these three entry points are required. A library without the rotation or skew function
    // still loads, and just the matching Create...Matrix call returns false.
    if (!attach || !create || !imaging)
        return false;
    // The host table is handed over before the first factory is requested, so the library already
    // has it while creating one.
    attach(CLumenorHost::Table());
    if (!create(&factory_, &textFactory_) || !factory_ || !textFactory_)
        return false;
    factory_->GetDesktopDpi(&dpiX_, &dpiY_);
    if (!imagingFactory_ && (!imaging(&imagingFactory_) || !imagingFactory_))
        return false;
    return true;
}

int CD2DLoader::MapFontWeight(int code)
{
    switch (code) {
    case 100:
    case 200:
    case 300:
    case 500:
    case 600:
    case 800:
    case 900:
    case 950:
        return code;
    case 700:
    // -4 is a second code for bold; codes not listed, such as 0 or 400, end up as 400.
    case -4:
        return 700;
    default:
        return 400;
    }
}

IDWriteTextFormat* CD2DLoader::GetTextFormat(const CFontStyle* font, float scale)
{
    if (!font || !textFactory_)
        return nullptr;
    // Held from lookup to insertion, so two threads cannot both create a format for one key and
    // lose the pointer that gets overwritten.
    std::lock_guard guard(FormatLock());
    wchar_t key[512];
    // The scale is part of the key because it is multiplied into the format's size. Underline and
    // strike-through only split the cache; neither is passed to CreateTextFormat.
    std::swprintf(key, std::size(key), L"%ls%d%d%d%d%d%f", font->family.c_str(), font->size, font->weight,
                  font->lineThrough, font->italic, font->underline, double(scale));
    auto found = formats_.find(key);
    if (found != formats_.end())
        return found->second;
    const std::u16string family = ToUtf16(font->family.empty() ? std::wstring(kDefaultFace) : font->family);
    // Only a negative size selects the default: size -1 at scale 1.5 gives 18, while size 0 stays
    // 0.
    const float size = (font->size < 0 ? kDefaultFontSize : float(font->size)) * scale;
    IDWriteTextFormat* format = nullptr;
    // A failure is not cached, so the next call for the same font tries again.
    if (!textFactory_->CreateTextFormat(family.c_str(), MapFontWeight(font->weight),
                                        font->italic == 1 ? d2d::FontStyle::Italic : d2d::FontStyle::Normal,
                                        d2d::FontStretch::Normal, size, u"zh-CN", &format) ||
        !format)
        return nullptr;
    format->SetWordWrapping(d2d::WordWrapping::NoWrap);
    formats_[key] = format;
    return format;
}

bool CD2DLoader::CreateRotateMatrix(float angle, d2d::PointF centre, d2d::Matrix3x2F* matrix)
{
    if (!rotate_)
        rotate_ = reinterpret_cast<lumenor::CreateRotateMatrixFn>(Symbol(lumenor::kCreateRotateMatrix));
    if (!rotate_ || !matrix)
        return false;
    rotate_(angle, centre, matrix);
    return true;
}

bool CD2DLoader::CreateSkewMatrix(float angleX, float angleY, d2d::PointF centre, d2d::Matrix3x2F* matrix)
{
    if (!skew_)
        skew_ = reinterpret_cast<lumenor::CreateSkewMatrixFn>(Symbol(lumenor::kCreateSkewMatrix));
    if (!skew_ || !matrix)
        return false;
    skew_(angleX, angleY, centre, matrix);
    return true;
}

void CD2DLoader::FailWindowTargets(bool fail)
{
    if (auto hook = reinterpret_cast<lumenor::FailWindowTargetsFn>(Symbol(lumenor::kFailWindowTargets)))
        hook(fail ? 1 : 0);
}
