/*
 * Keeps the open project's registries in string-keyed maps and builds paths by adding to the
 * project folder or cutting its length off again. The maps own what they store. Lookups that
 * return plain pointers lend them until the entry is replaced or erased, while image holders are
 * shared and may outlive their entry. Image and script-event keys pass through LowerCaseAZ on
 * storing and on lookup; the other maps compare keys exactly. Templates and plug-ins live in
 * separate maps but draw their page numbers from one range. Pages queue image and data-list
 * changes, which the flush methods move into the project.
 */
#include "store/CProjectModel.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageDocument.h"
#include "model/Helpers.h"
#include "model/helpers/TemplateRootStyle.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/ImageFile.h"
#include "platform/os/WinPath.h"
#include "store/CProjectSerializer.h"
#include "store/CStoreServices.h"

namespace {

// The last characters of the text, as many as its length exceeds the prefix
// length; empty when it does not.
std::wstring CutFront(const std::wstring& full, size_t prefixLength)
{
    // The test also protects substr, which throws when the start lies beyond the end of the text.
    return full.size() > prefixLength ? full.substr(prefixLength) : std::wstring();
}

// Null stands for a missing key; unlike operator[], the lookup adds no empty entry. The map keeps
// ownership of the object.
template <class Map>
auto FindPointer(const Map& map, const std::wstring& key) -> decltype(map.begin()->second.get())
{
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.get();
}

// The image fitted into a square box with its aspect ratio kept; an image
// that already fits keeps its size.
gfx::Bitmap FitIntoBox(const gfx::Bitmap& image, int box)
{
    if (image.Width() <= box && image.Height() <= box)
        return image.Clone();
    // The tighter side decides: 200 x 100 in a box of 50 gives min(0.25, 0.5) = 0.25, so 50 x 25.
    double scale = std::min(double(box) / image.Width(), double(box) / image.Height());
    // A very flat or narrow image would round down to nothing: 1000 x 10 in a box of 50 scales to
    // 50 x 0.5, cut to 0 and raised to 1.
    int width = std::max(1, int(image.Width() * scale));
    int height = std::max(1, int(image.Height() * scale));
    gfx::Bitmap fitted(width, height);
    cairo_t* cr = cairo_create(fitted.BeginDraw());
    // The factors come from the final whole-number sizes, not from scale, so the picture fills the
    // bitmap to its edges even after rounding.
    cairo_scale(cr, double(width) / image.Width(), double(height) / image.Height());
    cairo_set_source_surface(cr, image.SourceSurface(), 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the source surface; a
    // new source would start with the default filter again.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    fitted.EndDraw();
    return fitted;
}

}

CProjectModel::~CProjectModel() = default;

bool CProjectModel::Save()
{
    return CProjectSerializer().WriteProject(*this);
}

// Zero is kept as it is: -1 gives 12, 0 stays 0.
float CProjectModel::ClampFontSize(float size)
{
    return size < 0 ? kDefaultFontSize : size;
}

// --- Paths ---------------------------------------------------------------------

std::wstring CProjectModel::JoinProjectPath(const std::wstring& sub, bool create) const
{
    // With create the whole joined path becomes a folder, so sub must then name a folder and not a
    // file.
    std::wstring path = folder + L"\\" + sub;
    if (create)
        EnsureFolder(path);
    return path;
}

std::wstring CProjectModel::GetTemplateCachePath(bool create) const
{
    // The parent folder is made before the one inside it. The file data.t itself is not created
    // here.
    std::wstring path = folder + L"\\cache";
    if (create)
        EnsureFolder(path);
    path += L"\\templates";
    if (create)
        EnsureFolder(path);
    return path + L"\\data.t";
}

std::wstring CProjectModel::GetShadowImagePath(const std::wstring& imageName, bool create) const
{
    std::wstring path = folder + L"\\cache\\shadow";
    if (create)
        EnsureFolder(path);
    return path + L"\\" + imageName + L".png";
}

std::wstring CProjectModel::MakeHtmlPath(const std::wstring& relative) const
{
    return folder + L"\\HTML\\" + relative;
}

std::wstring CProjectModel::MakeHtmlRelativePath(const std::wstring& full) const
{
    // 6 is the length of "\HTML\". With the folder "C:\site" (7 characters), 13 are cut from
    // "C:\site\HTML\a\b.html", leaving "a\b.html".
    return CutFront(full, folder.size() + 6);
}

std::wstring CProjectModel::MakeBinRelativePath(const std::wstring& full) const
{
    // 5 is the length of "\BIN\", so the result has no leading "\"; MakeBinKey cuts one character
    // less and keeps it.
    return CutFront(full, folder.size() + 5);
}

std::wstring CProjectModel::MakeBinKey(const std::wstring& full) const
{
    return CutFront(full, folder.size() + 4);
}

// --- Master pages ------------------------------------------------------------

MasterPageEntry* CProjectModel::FindMasterPage(const std::wstring& key) const
{
    return FindPointer(masterPages_, key);
}

void CProjectModel::SetMasterPage(const std::wstring& key, std::unique_ptr<MasterPageEntry> entry)
{
    // An entry already under the key is destroyed here, which ends pointers FindMasterPage gave
    // out for it.
    masterPages_[key] = std::move(entry);
}

void CProjectModel::RemoveMasterPage(const std::wstring& key)
{
    masterPages_.erase(key);
}

// --- Templates and plug-ins -----------------------------------------------------

CTemplateRecord* CProjectModel::FindTemplate(const std::wstring& key) const
{
    return FindPointer(templates_, key);
}

void CProjectModel::SetTemplate(const std::wstring& key, std::unique_ptr<CTemplateRecord> record)
{
    // FindTemplate and RemoveTemplate do not trim, so they need the key without outer "\".
    std::wstring trimmed = TrimChars(key, L"\\");
    // Taken before the move, which leaves record null; the object itself stays at the same address
    // in the map. The record must not be null.
    CTemplateRecord& stored = *record;
    templates_[trimmed] = std::move(record);
    if (stored.pageData)
        AssignTemplateNumber(*stored.pageData);
}

CTemplateRecord* CProjectModel::FindPlugin(const std::wstring& key) const
{
    return FindPointer(plugins_, key);
}

void CProjectModel::AddPlugin(const std::wstring& key, std::unique_ptr<CTemplateRecord> record)
{
    // Destroys a record already stored under the key, so pointers to it from FindPlugin end here.
    plugins_.erase(key);
    record->isComponent = true;
    record->key = key;
    CTemplateRecord& stored = *record;
    plugins_[key] = std::move(record);
    if (stored.pageData) {
        stored.pageData->componentPage = true;
        AssignTemplateNumber(*stored.pageData);
    }
}

// Changes only the page passed in. A page counts as a user of its number once its record is in
// templates_ or plugins_; a number of 1 or more is kept without checking for duplicates.
void CProjectModel::AssignTemplateNumber(CPageData& page) const
{
    if (page.templateNumber >= 1)
        return;
    // Indexed by the number itself, hence one slot more than the maximum; slot 0 is not used.
    std::vector<bool> used(kMaxTemplateNumber + 1);
    std::int32_t highest = 0;
    for (const TemplateMap* map : {&templates_, &plugins_}) {
        for (const auto& [key, record] : *map) {
            const std::int32_t number = record->pageData ? record->pageData->templateNumber : 0;
            if (number >= 1 && number <= kMaxTemplateNumber)
                used[size_t(number)] = true;
            // Records without page data count as 0, so the first page of a project gets 1. A
            // number above the maximum is not marked as used but still raises highest, which leads
            // to the search for a gap below.
            highest = std::max(highest, number);
        }
    }
    // Gaps are left alone while there is room above: with 1 and 3 in use the next page gets 4, not
    // 2.
    if (highest < kMaxTemplateNumber) {
        page.templateNumber = highest + 1;
        return;
    }
    // Past the last number the first free one is taken.
    auto freeNumber = std::find(used.begin() + 1, used.end(), false);
    // The distance from begin() is the number, as the slots are indexed by it. When no slot is
    // free the page shares kMaxTemplateNumber.
    page.templateNumber = freeNumber == used.end() ? kMaxTemplateNumber : std::int32_t(freeNumber - used.begin());
}

// --- Loaded images ----------------------------------------------------------------

gfx::Bitmap* CProjectModel::FindCachedImage(const std::wstring& path) const
{
    return FindPointer(imageStore_, LowerCaseAZ(path));
}

void CProjectModel::AddCachedImage(const std::wstring& path, std::unique_ptr<gfx::Bitmap> image)
{
    // When the path is already stored, the image passed in is destroyed on return and earlier
    // pointers stay valid. A caller must therefore fetch the stored image with FindCachedImage
    // instead of keeping a pointer to its own.
    imageStore_.try_emplace(LowerCaseAZ(path), std::move(image));
}

void CProjectModel::RemoveCachedImage(const std::wstring& path)
{
    imageStore_.erase(LowerCaseAZ(path));
}

// Looks up in two steps, owner then key, without adding an owner that is not there. The returned
// shared pointer keeps the picture alive after its entry is removed.
CProjectModel::ImageHolderPtr CProjectModel::GetImageRef(const std::wstring& owner, const std::wstring& key) const
{
    auto holders = imageRefs_.find(LowerCaseAZ(owner));
    if (holders == imageRefs_.end())
        return nullptr;
    auto holder = holders->second.find(LowerCaseAZ(key));
    return holder == holders->second.end() ? nullptr : holder->second;
}

void CProjectModel::PutImageRef(const std::wstring& owner, const std::wstring& key, ImageHolderPtr holder)
{
    imageRefs_[LowerCaseAZ(owner)][LowerCaseAZ(key)] = std::move(holder);
}

void CProjectModel::RemoveImageRef(const std::wstring& owner, const std::wstring& key)
{
    auto holders = imageRefs_.find(LowerCaseAZ(owner));
    if (holders != imageRefs_.end())
        holders->second.erase(LowerCaseAZ(key));
}

std::wstring CProjectModel::TemplateImageKey(const std::wstring& templateKey)
{
    // The prefix keeps drag pictures apart from the other keys in the same owner's map: "Menu\Top"
    // becomes "#drag:menu\top".
    return L"#drag:" + LowerCaseAZ(templateKey);
}

void CProjectModel::DropCachedImage(const std::wstring& viewKey, const std::wstring& templateKey)
{
    RemoveImageRef(viewKey, TemplateImageKey(templateKey));
}

void CProjectModel::RemoveImageOwner(const std::wstring& owner)
{
    imageRefs_.erase(LowerCaseAZ(owner));
}

void CProjectModel::RenameImageOwner(const std::wstring& oldOwner, const std::wstring& newOwner)
{
    auto holders = imageRefs_.find(LowerCaseAZ(oldOwner));
    if (holders == imageRefs_.end())
        return;
    // The map is moved out and the old entry erased before the new one is written. For names that
    // differ only in case, such as "Page1" and "page1", both keys are the same, and erasing last
    // would lose the pictures.
    HolderMap moved = std::move(holders->second);
    imageRefs_.erase(holders);
    imageRefs_[LowerCaseAZ(newOwner)] = std::move(moved);
}

// --- Generated template code ---------------------------------------------------------

TemplateCacheEntry* CProjectModel::FindTemplateCode(const std::wstring& key) const
{
    return FindPointer(templateCode_, key);
}

void CProjectModel::SetTemplateCode(const std::wstring& key, std::unique_ptr<TemplateCacheEntry> entry)
{
    templateCode_[key] = std::move(entry);
}

// --- Tables -------------------------------------------------------------------------

const CDataTableInfo* CProjectModel::FindDataSource(const std::wstring& guid) const
{
    // The map is keyed otherwise than by guid, so this walks all tables; the first match in key
    // order wins.
    for (const auto& [name, table] : tables_) {
        if (table.guid == guid)
            return &table;
    }
    return nullptr;
}

// --- Events -------------------------------------------------------------------------

ServerEventRecord* CProjectModel::FindServerEvent(const std::wstring& key)
{
    auto found = serverEvents.find(key);
    return found == serverEvents.end() ? nullptr : &found->second;
}

void CProjectModel::SetJsEvent(const ScriptEventRecord& record)
{
    const std::wstring key = LowerCaseAZ(record.identifier);
    // The record is copied in and its identifier then set to the map key. The two must agree,
    // because WriteJsEvents hands on only the record, without its key.
    ScriptEventRecord& stored = jsEvents[key] = record;
    stored.identifier = key;
}

void CProjectModel::RemoveJsEvent(const std::wstring& key)
{
    jsEvents.erase(LowerCaseAZ(key));
}

ScriptEventRecord* CProjectModel::FindJsEvent(const std::wstring& key)
{
    auto found = jsEvents.find(LowerCaseAZ(key));
    return found == jsEvents.end() ? nullptr : &found->second;
}

// --- Thumbnails ---------------------------------------------------------------------

void CProjectModel::RebuildThumbnails()
{
    // Entries are keyed by path, so without the clearing, pictures of removed templates would
    // stay.
    thumbnails_.clear();
    for (const auto& [key, record] : templates_)
        LoadThumbnail(GetPluginPngPath(folder, key));
    for (const auto& [key, record] : plugins_)
        LoadThumbnail(GetPluginImagePath(key, record->name));
}

void CProjectModel::LoadThumbnail(const std::wstring& path)
{
    gfx::Bitmap image = gfx::ImageFile::Load(os::ResolveWinPath(path));
    // An earlier thumbnail stored under this path stays when the file cannot be loaded.
    if (!image.IsValid())
        return;
    ThumbnailEntry entry;
    entry.bitmap = FitIntoBox(image, kThumbnailBox);
    // Offsets that centre the picture in the box: one of 50 x 25 gets x 0 and y (50 - 25) / 2 =
    // 12.
    entry.x = (kThumbnailBox - entry.bitmap.Width()) / 2;
    entry.y = (kThumbnailBox - entry.bitmap.Height()) / 2;
    // Stored under the path as given, not the resolved one, so FindThumbnail needs the same
    // spelling.
    thumbnails_[path] = std::move(entry);
}

const ThumbnailEntry* CProjectModel::FindThumbnail(const std::wstring& path) const
{
    auto found = thumbnails_.find(path);
    return found == thumbnails_.end() ? nullptr : &found->second;
}

void CProjectModel::FlushPendingChanges(CPageDocument& page)
{
    // Taking the changes empties the page's list, so a second flush does not apply them again.
    const std::vector<CPageDocument::PendingImageChange> changes = page.TakePendingChanges();
    if (changes.empty())
        return;
    page.projectChanged = 1;
    // Applied in list order, so the last change to an id decides: an image added and then removed
    // ends up absent.
    for (const CPageDocument::PendingImageChange& change : changes) {
        if (change.operation == CPageDocument::kRemove)
            images_.erase(change.image.imageId);
        else
            images_[change.image.imageId] = change.image;
    }
}

// Works as FlushPendingChanges does, but on the data lists, keyed by name; an operation other than
// kRemove adds or overwrites the binding.
void CProjectModel::FlushPendingDataSourceChanges(CPageDocument& page)
{
    const std::vector<CPageDocument::PendingDataSourceChange> changes = page.TakePendingDataSourceChanges();
    if (changes.empty())
        return;
    page.projectChanged = 1;
    for (const CPageDocument::PendingDataSourceChange& change : changes) {
        if (change.operation == CPageDocument::kRemove)
            dataLists.erase(change.name);
        else
            dataLists[change.name] = change.binding;
    }
}

int GetProjectServerLang(const CProjectModel& project)
{
    return GetServerLangOfProjectKind(project.kind);
}

void GetLetterName(CPageData& page, std::wstring& text)
{
    // A name once made is returned from then on, even if the number changes later. Without a
    // current project the name is made from the number the page already has.
    if (page.letterName.empty()) {
        if (CProjectModel* project = StoreServices().GetCurrentProject())
            project->AssignTemplateNumber(page);
        NumberToLetters(page.templateNumber, page.letterName, true);
    }
    text = page.letterName;
}

void InheritTemplateRootStyle(CElemeBaseAttrModel& instance)
{
    const CProjectModel* project = StoreServices().GetCurrentProject();
    if (!project)
        return;
    const CTemplateRecord* record =
        instance.componentInstance ? project->FindPlugin(instance.text2) : project->FindTemplate(instance.text2);
    // The first element is the root whose style is inherited; the empty test must come before
    // front().
    if (record && !record->elements.empty())
        MergeRootStyle(instance, *record->elements.front());
}
