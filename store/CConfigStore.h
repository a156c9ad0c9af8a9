#pragma once
// The program settings, kept in the keyed-record file at the path key
// "CONFIG": record 1 holds the general settings and the recent projects,
// record 2 the overlay colours. Loaded once at start-up; written only by the
// settings dialog and by the shell when the recent list or the update-page
// choice changes, never at exit.
#include <cstdint>
#include <string>
#include <vector>

#include "store/CConfigColors.h"
#include "store/CIISExpressSettings.h"
#include "store/RecentProjectEntry.h"

class CRecordFile;

class CConfigStore {
public:
    // Limits applied to values read from the file.
    static constexpr std::int32_t kMinUndoDepth = 10;
    static constexpr std::int32_t kDefaultPreviewPort = 8077;
    static constexpr std::int32_t kMinFrameRate = 1;
    static constexpr int kMaxRecentProjects = 20;


    std::int32_t startPreviewService = 1;
    std::int32_t canvasPlacementMode = 0;  // not stored
    std::int32_t previewPort = kDefaultPreviewPort;
    CConfigColors colors;
    std::vector<RecentProjectEntry> recentProjects;  // newest first
    std::int32_t reservedA3 = 1;
    std::int32_t undoDepth = 150;
    std::int32_t reservedA1 = 1;
    std::int32_t cssVendorPrefixes = 0;
    std::int32_t defaultClassNames = 1;
    std::int32_t compactHtml = 0;
    std::int32_t overflowingText = 1;
    std::int32_t scriptCacheParameter = 0;
    CIISExpressSettings iisExpress;
    std::int32_t bodyMinimumSize = 0;
    std::int32_t followSelectionInLayers = 1;
    std::int32_t reservedB2 = 1;
    std::int32_t masterPageDefaultBorder = 1;
    std::int32_t clickCreatesFrame = 1;
    std::wstring minWidthDisplay = L"inline-block";
    std::int32_t animationFrameRate = 70;
    std::int32_t clearInheritedFont = 1;  // not stored
    std::int32_t reopenLastPages = 1;
    std::int32_t fontCacheSize = 3000;
    std::int32_t showUpdatePage = 1;
    std::wstring uiFontName;
    // Written into the events and packages the user makes; stored only once
    // set, so that files of users who never set it keep their bytes.
    std::wstring authorName;
    // The maker's web site whose plug-in pages "详情(I)" opens; stored only
    // once set, like the author name.
    std::wstring pluginSite;

    // Every member but the recent list back to its default.
    void SetDefaults();
    void SetDefaultColors() { colors = CConfigColors(); }

    // A missing file keeps every member; values out of range are brought
    // back within their limits.
    void Load();
    // False when the file could not be written (the user has been told).
    // A file that exists but could not be read at load is never replaced:
    // what it holds was never seen, so a save would put defaults in its
    // place.
    bool Save() const;

    static void SaveColors(CRecordFile& file, const CConfigColors& colors);
    static void LoadColors(CRecordFile& file, CConfigColors& colors);

    bool operator==(const CConfigStore&) const = default;

private:
    void ClampLoadedValues();

    // The errno of a settings file that exists but could not be read: a
    // save then would replace settings nobody has seen.
    int readError_ = 0;
};
