/*
 * Builds the font list and its two pre-rendered strips, caches images by id, and offers helpers
 * for window geometry, colour names and text files. The font list is normally built on a worker
 * thread: families are filtered, measured, sorted, laid out and drawn, and only then is the ready
 * flag set. Until that moment the accessors return a single default row, a provisional size and no
 * face names. The finished strips go into the same locked cache that GetPng reads, so they are
 * fetched like images from the resources.
 */
#include "uikit/base/CUIResourceManager.h"

#include "platform/gfx/FontAliases.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MappedFontPages.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/os/CWnd.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Resources.h"
#include "platform/os/WinPath.h"
#include "platform/os/WindowSystem.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/CssColorNames.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace {

constexpr wchar_t kDefaultRowName[] = L"(默认)";
constexpr int kRowSpacing = 10;
constexpr int kRowTextTop = 5;
constexpr os::COLORREF kNormalStripBack = os::RGB(231, 232, 236);
constexpr os::COLORREF kNormalStripText = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedStripBack = os::RGB(57, 57, 57);
constexpr os::COLORREF kSelectedStripText = os::RGB(255, 255, 255);

// The backward search stops at first, so a text of blanks only gives an empty string instead of a
// reversed range.
std::wstring Trimmed(const std::wstring& text)
{
    auto isBlank = [](wchar_t c) { return std::iswspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    auto last = std::find_if_not(text.rbegin(), std::wstring::const_reverse_iterator(first), isBlank).base();
    return std::wstring(first, last);
}

}

// A caller can supply its own list of families; without one the installed fonts are used. The
// default row is added at once so that Catalog has something to return before the build is done.
CUIResourceManager::CUIResourceManager(FamilySource families) : families_(std::move(families))
{
    if (!families_)
        families_ = [] { return gfx::FontAliases::InstalledFamilies(); };
    defaultOnly_.push_back({kDefaultRowName, defaultFace_, {}, {0, 0, kInitialStripWidth, kProvisionalRowHeight}});
}

// Destroying a thread object that is still joinable would terminate the program.
CUIResourceManager::~CUIResourceManager()
{
    if (fontThread_.joinable())
        fontThread_.join();
}

// Zero means not measured yet. A failed measurement throws before anything is stored, so the next
// call tries again.
int CUIResourceManager::GetDefaultFontHeight(os::HWND window)
{
    if (defaultLineHeight_ == 0) {
        os::SIZE measured;
        UIToolkit().MeasureText(window ? window : UIToolkit().GetMainHwnd(), L"我", defaultFace_, defaultSize_, &measured,
                             true, false);
        if (measured.cy == 0)
            throw std::runtime_error(os::ToUtf8(L"无法获取字体的默认高度"));
        defaultLineHeight_ = measured.cy;
    }
    return defaultLineHeight_;
}

void CUIResourceManager::StartFontThread(os::HWND window)
{
    // A finished thread stays joinable until it is joined, so this also prevents a second start
    // after the build has ended.
    if (fontThread_.joinable() || IsCatalogReady())
        return;
    // Written before the thread starts, because MeasureEntry reads it there.
    measuringWindow_ = window;
    try {
        fontThread_ = std::thread([this] { BuildFontCatalog(); });
    } catch (const std::system_error&) {
        // If no thread can be created, the list is built on the calling thread, which waits for
        // it.
        BuildFontCatalog();
    }
}

void CUIResourceManager::StopFontThread()
{
    if (!fontThread_.joinable())
        return;
    stopFonts_ = true;
    fontThread_.join();
    // Cleared after the join so that a later start is not stopped at its first family.
    stopFonts_ = false;
}

void CUIResourceManager::BuildFontCatalog()
{
    bool present = false;
    std::wstring path = UIToolkit().EnsureDataFile(L"Data\\NO.FONT", present);
    if (present)
        LoadHiddenFaces(path);
    BuildFromFamilies(families_());
    // Measuring and drawing every face read pages of font files that the
    // start page never draws with; they would stay counted for good. Given
    // back on the UI thread: the canvas's own faces open and close there
    // outside the text lock, and a range unmapped and reused between reading
    // the map and advising it would lose the new owner's data.
    os::WindowSystem::Instance().RunOnUiThread([] { gfx::MappedFontPages::Release(); });
}

void CUIResourceManager::LoadHiddenFaces(const std::wstring& path)
{
    std::wstring text;
    if (!ReadTextFile(path, &text))
        return;
    std::vector<std::wstring> names;
    // Splitting at "\r" also handles "\r\n": "A\r\nB" gives "A" and "\nB", and trimming removes
    // the leftover line feed.
    Split(text, L"\r", &names, true);
    hiddenFaces_.insert(names.begin(), names.end());
}

CUIResourceManager::FontEntry CUIResourceManager::MeasureEntry(const std::wstring& name, const std::wstring& face)
{
    FontEntry entry{name, face, {}, {}};
    UIToolkit().MeasureText(measuringWindow_, name, face, kNameSize, &entry.size, true, false);
    return entry;
}

void CUIResourceManager::BuildFromFamilies(const std::vector<std::wstring>& families)
{
    if (IsCatalogReady())
        return;
    for (const std::wstring& name : families) {
        // A stopped build leaves nothing half-made; a later start begins again.
        if (stopFonts_.load(std::memory_order_relaxed)) {
            catalog_.clear();
            allFaceNames_.clear();
            return;
        }
        // On Windows a leading @ marks the vertical-writing variant of a face.
        if (name.empty() || name.front() == L'@')
            continue;
        // Recorded before the hidden check, so AllFaceNames includes faces that the catalogue
        // leaves out.
        allFaceNames_.push_back(name);
        if (hiddenFaces_.count(name))
            continue;
        catalog_.push_back(MeasureEntry(name, name));
        stripWidth_ = std::max(stripWidth_, catalog_.back().size.cx);
    }
    std::sort(catalog_.begin(), catalog_.end(),
              [](const FontEntry& a, const FontEntry& b) { return a.displayName > b.displayName; });
    // Inserted after the descending sort, so the default row stays first whatever its name.
    catalog_.insert(catalog_.begin(), MeasureEntry(kDefaultRowName, defaultFace_));
    LayOutRows();
    RenderFontStrip(kNormalStripId, kNormalStripBack, kNormalStripText);
    RenderFontStrip(kSelectedStripId, kSelectedStripBack, kSelectedStripText);
    // Stored last and with release order: a reader that loads the flag with acquire order and sees
    // true also sees the finished rows and strips.
    catalogReady_.store(true, std::memory_order_release);
}

// Stacks the rows without gaps, each as high as its text plus the spacing. Text heights of 16 and
// 20 give rows 0 to 26 and 26 to 56, and a strip 56 high.
void CUIResourceManager::LayOutRows()
{
    int y = 0;
    for (FontEntry& entry : catalog_) {
        entry.row = {0, y, entry.size.cx, y + entry.size.cy + kRowSpacing};
        y += entry.size.cy + kRowSpacing;
    }
    stripHeight_ = y;
}

// Both strips are drawn from the same rows and differ only in colour, so a row's rectangle fits
// either. Text starts 5 pixels down, which splits the 10 of spacing evenly above and below it.
void CUIResourceManager::RenderFontStrip(os::UINT id, os::COLORREF back, os::COLORREF text)
{
    gfx::Bitmap strip(stripWidth_, stripHeight_);
    strip.Fill(gfx::Color::FromColorRef(back).argb);
    {
        gfx::Graphics graphics(strip);
        gfx::SolidBrush brush(gfx::Color::FromColorRef(text));
        gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
        for (const FontEntry& entry : catalog_) {
            gfx::Font font(entry.face, float(kNameSize));
            graphics.DrawString(entry.displayName, font,
                                gfx::RectF{0, float(entry.row.top + kRowTextTop), float(entry.size.cx), float(entry.size.cy)},
                                format, brush);
        }
    }
    StorePng(id, std::move(strip));
}

// The reference may be to a different vector once the build finishes, so rows and indexes from an
// earlier call may not match a later one.
const std::vector<CUIResourceManager::FontEntry>& CUIResourceManager::Catalog() const
{
    return IsCatalogReady() ? catalog_ : defaultOnly_;
}

os::SIZE CUIResourceManager::StripSize() const
{
    // The font thread may still be widening the strips.
    if (!IsCatalogReady())
        return {kInitialStripWidth, kProvisionalRowHeight};
    return {stripWidth_, stripHeight_};
}

const std::vector<std::wstring>& CUIResourceManager::AllFaceNames() const
{
    static const std::vector<std::wstring> none;
    return IsCatalogReady() ? allFaceNames_ : none;
}

// Storing under an id already in use destroys the old bitmap, and pointers GetPng returned for it
// become invalid.
void CUIResourceManager::StorePng(os::UINT id, gfx::Bitmap bitmap)
{
    std::lock_guard guard(pngLock_);
    pngCache_[id] = std::make_unique<gfx::Bitmap>(std::move(bitmap));
}

// The cache owns the bitmap. The lock is held while loading, so two threads cannot decode the same
// id twice. A failed load is not remembered and is tried again on the next call.
const gfx::Bitmap* CUIResourceManager::GetPng(os::UINT id)
{
    std::lock_guard guard(pngLock_);
    auto found = pngCache_.find(id);
    if (found != pngCache_.end())
        return found->second.get();
    gfx::Bitmap image = LoadPngResource(id);
    if (!image.IsValid())
        return nullptr;
    ++pngLoads_;
    auto& slot = pngCache_[id];
    slot = std::make_unique<gfx::Bitmap>(std::move(image));
    return slot.get();
}

gfx::Bitmap CUIResourceManager::LoadPngResource(os::UINT id)
{
    std::optional<os::ResourceBytes> bytes = os::FindPngResource(int(id));
    if (!bytes)
        return {};
    return gfx::ImageFile::Decode(bytes->data(), bytes->size());
}

void CUIResourceManager::GetWorkArea(int* width, int* height) const
{
    *width = os::GetSystemMetrics(os::SM_CXSCREEN);
    *height = os::GetSystemMetrics(os::SM_CYSCREEN);
    os::RECT taskBar = os::GetTaskBarRect();
    // Only the height shrinks, and only for a bar that starts below the top edge: a bar 40 high on
    // a screen of 1080 leaves 1040.
    if (!taskBar.IsEmpty() && taskBar.top > 0)
        *height -= taskBar.Height();
}

bool CUIResourceManager::GetMainWindowRect(os::RECT* rect) const
{
    os::HWND main = UIToolkit().GetMainHwnd();
    if (!main)
        return false;
    return os::GetWindowRect(main, rect);
}

void CUIResourceManager::RemoveFollower(os::HWND window)
{
    std::vector<os::HWND>& followers = UIToolkit().mainFollowers;
    auto found = std::find(followers.begin(), followers.end(), window);
    if (found != followers.end())
        followers.erase(found);
}

bool CUIResourceManager::LookupColorName(const std::wstring& name, std::wstring* hex)
{
    // The table is filled once, on the first lookup, even if several threads arrive together.
    std::call_once(colourNamesFilled_, [this] {
        for (const auto& [keyword, value] : kCssColorNames)
            colourNames_.emplace(keyword, value);
    });
    auto found = colourNames_.find(name);
    if (found == colourNames_.end())
        return false;
    *hex = found->second;
    return true;
}

bool CUIResourceManager::ReadTextFile(const std::wstring& path, std::wstring* text)
{
    std::string bytes;
    if (!os::ReadWholeFile(os::ResolveWinPath(path), bytes))
        return false;
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    // The mark is removed before decoding; otherwise it would become an extra first character of
    // the text.
    if (bytes.starts_with(kUtf8Bom))
        bytes.erase(0, kUtf8Bom.size());
    *text = os::FromUtf8(bytes);
    return true;
}

void CUIResourceManager::Split(const std::wstring& text, const std::wstring& separator,
                               std::vector<std::wstring>* parts, bool trim)
{
    // An empty separator would be found at the same position again and again, and the loop would
    // never end.
    if (text.empty() || separator.empty())
        return;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, start)) {
        std::wstring part = text.substr(start, at - start);
        parts->push_back(trim ? Trimmed(part) : part);
        start = at + separator.size();
    }
    // Empty parts between separators are kept, but one after a final separator is not: "a,,b,"
    // split at "," gives "a", "" and "b". Parts are appended to what the vector already holds.
    if (start < text.size()) {
        std::wstring rest = text.substr(start);
        parts->push_back(trim ? Trimmed(rest) : rest);
    }
}
