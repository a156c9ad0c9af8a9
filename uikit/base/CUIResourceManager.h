#pragma once
// The toolkit's shared resources, one for the program: the default UI font,
// the catalogue of installed faces with the two name strips of the font
// picker (built once on the font thread, minus the faces of "Data\NO.FONT"),
// the program's PNG images, the usable screen area and the CSS colour names.
//
// The font thread publishes the catalogue, the face names and the strips
// with a release store of the ready flag; until then readers see only the
// "(默认)" row and no names. The PNG cache is locked, since the font thread
// stores its strips there.
#include "platform/gfx/Bitmap.h"
#include "platform/os/WinTypes.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CUIResourceManager {
public:
    struct FontEntry {
        std::wstring displayName;
        std::wstring face;
        os::SIZE size;
        os::RECT row;
    };
    using FamilySource = std::function<std::vector<std::wstring>()>;

    static constexpr os::UINT kNormalStripId = 15600;
    static constexpr os::UINT kSelectedStripId = 15601;
    static constexpr int kNameSize = 12;
    // The row of "(默认)" while the catalogue is not ready.
    static constexpr int kProvisionalRowHeight = 22;
    static constexpr int kInitialStripWidth = 100;

    // families lists the installed font families; by default those of the
    // font configuration.
    explicit CUIResourceManager(FamilySource families = {});
    ~CUIResourceManager();
    CUIResourceManager(const CUIResourceManager&) = delete;
    CUIResourceManager& operator=(const CUIResourceManager&) = delete;

    const std::wstring& DefaultFace() const { return defaultFace_; }
    int DefaultSize() const { return defaultSize_; }
    // Measures "我" once; throws "无法获取字体的默认高度" when it measures 0.
    int GetDefaultFontHeight(os::HWND window);

    // Builds the catalogue on a thread of its own (at once when no thread
    // can be started), measuring for the window.
    void StartFontThread(os::HWND window);
    // Stops a build under way without publishing it and waits for the
    // thread (before the window it measures for and the program's shared
    // caches go).
    void StopFontThread();
    // The whole build: hidden faces from the data file, then the families.
    void BuildFontCatalog();
    // Adds the faces listed in the file (UTF-8, one per line, BOM skipped).
    void LoadHiddenFaces(const std::wstring& path);
    // Builds, lays out, renders and publishes the catalogue from these families.
    void BuildFromFamilies(const std::vector<std::wstring>& families);
    bool IsCatalogReady() const { return catalogReady_.load(std::memory_order_acquire); }
    // The catalogue once ready; before that only the "(默认)" row.
    const std::vector<FontEntry>& Catalog() const;
    // Every family (hidden ones too, vertical ones not), empty until ready.
    const std::vector<std::wstring>& AllFaceNames() const;
    // The strips' size; before the catalogue is ready, the "(默认)" row's.
    os::SIZE StripSize() const;

    // The cached image of a PNG resource, loaded on the first request; null
    // when it cannot be loaded (nothing is cached then). Images live as long
    // as the manager.
    const gfx::Bitmap* GetPng(os::UINT id);
    static gfx::Bitmap LoadPngResource(os::UINT id);
    // How many times a resource was decoded for the cache.
    int PngLoadCount() const { return pngLoads_; }

    // Screen width, and height less a task bar that lies below the top edge.
    void GetWorkArea(int* width, int* height) const;
    bool GetMainWindowRect(os::RECT* rect) const;
    void RemoveFollower(os::HWND window);

    // Exact, case-sensitive lookup of a CSS colour keyword: "#rrggbb".
    bool LookupColorName(const std::wstring& name, std::wstring* hex);

    // A whole UTF-8 file as text, without a leading byte-order mark.
    static bool ReadTextFile(const std::wstring& path, std::wstring* text);
    // Parts between separators (empty ones kept, an empty rest dropped).
    static void Split(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>* parts,
                      bool trim);

private:
    FontEntry MeasureEntry(const std::wstring& name, const std::wstring& face);
    void LayOutRows();
    void RenderFontStrip(os::UINT id, os::COLORREF back, os::COLORREF text);
    void StorePng(os::UINT id, gfx::Bitmap bitmap);

    int defaultLineHeight_ = 0;
    std::wstring defaultFace_ = L"微软雅黑";
    int defaultSize_ = 12;
    int stripWidth_ = kInitialStripWidth;
    int stripHeight_ = 200;
    std::set<std::wstring> hiddenFaces_;
    std::vector<FontEntry> catalog_;
    std::vector<std::wstring> allFaceNames_;
    std::vector<FontEntry> defaultOnly_;
    std::atomic<bool> catalogReady_{false};
    os::HWND measuringWindow_ = nullptr;
    std::thread fontThread_;
    std::atomic<bool> stopFonts_{false};
    FamilySource families_;

    std::mutex pngLock_;
    std::map<os::UINT, std::unique_ptr<gfx::Bitmap>> pngCache_;
    int pngLoads_ = 0;

    std::once_flag colourNamesFilled_;
    std::map<std::wstring, std::wstring> colourNames_;
};
