/*
 * Saves and loads the program's settings as two records of one file: the general settings with the
 * recent projects, then the overlay colours. Shared visiting functions name each field once, and a
 * writer or a reader passed to them sets the direction. Load remembers a read error, and Save
 * refuses to write while one is set, so a file that could not be read is not replaced by defaults.
 * Loaded values pass through the limits at the end.
 */
#include "store/CConfigStore.h"

#include <algorithm>
#include <string>

#include "model/helpers/PathHelpers.h"
#include "store/CRecord.h"
#include "store/CRecordFile.h"
#include "store/CStoreServices.h"
#include "store/FileFailure.h"
#include "store/RecordFieldReader.h"
#include "store/RecordFieldWriter.h"
#include "store/RecordKeys.h"

namespace {

constexpr const wchar_t* kConfigKey = L"CONFIG";
constexpr const wchar_t* kAuthorKey = L"au";
constexpr const wchar_t* kPluginSiteKey = L"pgs";

// One pass over the general settings in the order of record 1; the same
// pass writes them (a writer) or reads them (a reader).
template <class Store, class Fields>
void VisitGeneralFields(Store& store, Fields& fields)
{
    // The store is const when saving and changeable when loading. A key changed here changes for
    // both directions, and values in existing files would no longer be found under it.
    fields.Int(L"a1", store.reservedA1);
    fields.Int(L"a2", store.previewPort);
    fields.Int(L"a3", store.reservedA3);
    fields.Int(L"a4", store.undoDepth);
    fields.Int(L"a5", store.cssVendorPrefixes);
    fields.Int(L"a6", store.defaultClassNames);
    fields.Int(L"a7", store.compactHtml);
    fields.Int(L"a8", store.overflowingText);
    fields.Int(L"a9", store.bodyMinimumSize);
    fields.Int(L"b1", store.followSelectionInLayers);
    fields.Int(L"b2", store.reservedB2);
    fields.Int(L"b3", store.masterPageDefaultBorder);
    fields.Int(L"b4", store.clickCreatesFrame);
    fields.Int(L"b5", store.startPreviewService);
    fields.Int(L"b6", store.scriptCacheParameter);
    fields.Int(L"b7", store.iisExpress.enabled);
    fields.Text(L"b8", store.iisExpress.folder);
    fields.Int(L"b9", store.iisExpress.aspNetHandling);
    fields.Int(L"d1", store.iisExpress.htmlHandling);
    fields.Int(L"d2", store.iisExpress.pageCodePlacement);
    fields.Text(L"d3", store.minWidthDisplay);
    fields.Int(L"d4", store.animationFrameRate);
    fields.Int(L"d5", store.reopenLastPages);
    fields.Int(L"d6", store.showUpdatePage);
    fields.Int(L"d7", store.fontCacheSize);
    fields.Text(L"d8", store.uiFontName);
}

// The four keys are passed whole and not built from a prefix, because those of the box colour have
// no prefix in common.
template <class Fields, class Color>
void VisitColor(Fields& fields, const wchar_t* a, const wchar_t* r, const wchar_t* g, const wchar_t* b, Color& color)
{
    fields.Byte(a, color.a);
    fields.Byte(r, color.r);
    fields.Byte(g, color.g);
    fields.Byte(b, color.b);
}

// Record 2 in the order written. The box colour's red and green keys do not
// follow the pattern of the others; that is the format.
template <class Colors, class Fields>
void VisitColorFields(Colors& colors, Fields& fields)
{
    fields.Int(L"ms", colors.marginShown);
    VisitColor(fields, L"mca", L"mcr", L"mcg", L"mcb", colors.marginColor);
    fields.Int(L"ps", colors.paddingShown);
    VisitColor(fields, L"pca", L"pcr", L"pcg", L"pcb", colors.paddingColor);
    fields.Int(L"bs", colors.boxShown);
    VisitColor(fields, L"bca", L"rcr", L"gcg", L"bcb", colors.boxColor);
    fields.Int(L"pos", colors.positionShown);
    VisitColor(fields, L"poca", L"pocr", L"pocg", L"pocb", colors.positionColor);
    fields.Int(L"pas", colors.guideStyle);
    fields.Int(L"paw", colors.guideWidth);
    // The guide colour's channels are 32-bit integers, so they go through Int one by one and not
    // through VisitColor, which handles bytes.
    fields.Int(L"paca", colors.guideColor.a);
    fields.Int(L"pacr", colors.guideColor.r);
    fields.Int(L"pacg", colors.guideColor.g);
    fields.Int(L"pacb", colors.guideColor.b);
    fields.Int(L"dbshow", colors.defaultBorderShown);
    fields.Int(L"dbs", colors.defaultBorderStyle);
    VisitColor(fields, L"dba", L"dbr", L"dbg", L"dbb", colors.defaultBorderColor);
    fields.Int(L"drs", colors.drawnBorderStyle);
    VisitColor(fields, L"dra", L"drr", L"drg", L"drb", colors.drawnBorderColor);
    fields.Int(L"mbs", colors.moveBorderStyle);
    VisitColor(fields, L"mba", L"mbr", L"mbg", L"mbb", colors.moveBorderColor);
    VisitColor(fields, L"mga", L"mgr", L"mgg", L"mgb", colors.moveFillColor);
}

template <class Fields, class Entry>
void VisitRecentEntry(Fields& fields, int index, Entry& entry)
{
    // The entries lie in the same record as the general settings; the index in the prefix keeps
    // their keys apart from one another.
    const std::wstring prefix = Key(L"n", index);
    fields.Int64(prefix + L"ut", entry.lastOpened);
    fields.Text(prefix + L"n", entry.name);
    fields.Text(prefix + L"t", entry.title);
    fields.Text(prefix + L"f", entry.projectFileName);
    fields.Int(prefix + L"ty", entry.kind);
    fields.Text(prefix + L"p", entry.folder);
}

}

// Resets everything but two things: the recent projects, and the read error. Were the error lost,
// a reset followed by Save would overwrite the file that could not be read.
void CConfigStore::SetDefaults()
{
    // Moved out first, since the assignment below replaces the whole object.
    std::vector<RecentProjectEntry> recent = std::move(recentProjects);
    const int readError = readError_;
    *this = CConfigStore();
    recentProjects = std::move(recent);
    readError_ = readError;
}

bool CConfigStore::Save() const
{
    // The user is told why nothing is saved, and the file on disk stays untouched.
    if (readError_ != 0) {
        TellFileFailure(
            FileFailureText(FileTask::Read, readError_, PathForDisplay(StoreServices().GetDataPath(kConfigKey))));
        return false;
    }
    CRecordFile file(StoreServices().GetDataPath(kConfigKey), false);
    CRecord general(file);
    RecordFieldWriter writer(general);
    VisitGeneralFields(*this, writer);
    // Entries beyond the limit are left out from the end of the list; the count written is that of
    // the entries that follow, which Load relies on.
    std::int32_t count = std::min<std::int32_t>(static_cast<std::int32_t>(recentProjects.size()), kMaxRecentProjects);
    writer.Int(L"c", count);
    for (int i = 0; i < count; ++i)
        VisitRecentEntry(writer, i, recentProjects[i]);
    // An empty author name or plugin site leaves no key in the record.
    if (!authorName.empty())
        writer.Text(kAuthorKey, authorName);
    if (!pluginSite.empty())
        writer.Text(kPluginSiteKey, pluginSite);
    // The general record is committed before the colours begin, which keeps the order in which
    // Load takes the two records.
    general.Commit();
    SaveColors(file, colors);
    return file.Save();
}

void CConfigStore::Load()
{
    std::wstring path = StoreServices().GetDataPath(kConfigKey);
    // Without a file the current values stand and no read error is set, so the first Save can
    // create it.
    if (!PathExists(path))
        return;
    CRecordFile file(path, true);
    // Kept for Save, which checks it before writing; loading itself goes on.
    readError_ = file.GetReadError();
    CRecord general(file);
    RecordFieldReader reader(general);
    VisitGeneralFields(*this, reader);
    std::int32_t count = 0;
    reader.Int(L"c", count);
    // The count comes from the file: one that is too large is cut to the limit, and a negative one
    // makes the loop run zero times.
    count = std::min<std::int32_t>(count, kMaxRecentProjects);
    // Entries are appended, so the list is expected to be empty when loading starts.
    for (int i = 0; i < count; ++i)
        VisitRecentEntry(reader, i, recentProjects.emplace_back());
    reader.Text(kAuthorKey, authorName);
    reader.Text(kPluginSiteKey, pluginSite);
    LoadColors(file, colors);
    ClampLoadedValues();
}

void CConfigStore::SaveColors(CRecordFile& file, const CConfigColors& colors)
{
    CRecord record(file);
    RecordFieldWriter writer(record);
    VisitColorFields(colors, writer);
    record.Commit();
}

void CConfigStore::LoadColors(CRecordFile& file, CConfigColors& colors)
{
    CRecord record(file);
    RecordFieldReader reader(record);
    // Colours that the visiting function does not name, such as the handle colour, keep the value
    // they had before loading.
    VisitColorFields(colors, reader);
}

// The limits of the general settings page: a damaged or hand-edited file
// must not give an empty undo history, a dead port or a zero frame rate.
void CConfigStore::ClampLoadedValues()
{
    // Only a lower limit is applied: a smaller depth is raised to the minimum and a large one
    // stays.
    undoDepth = std::max(undoDepth, kMinUndoDepth);
    // A port outside the range is replaced and not moved to the nearest bound: 70000 gives the
    // default port, not 65535.
    if (previewPort < 1 || previewPort > 65535)
        previewPort = kDefaultPreviewPort;
    animationFrameRate = std::max(animationFrameRate, kMinFrameRate);
}
