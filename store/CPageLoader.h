#pragma once
// Brings page files into memory and writes them back: loads a page into an
// open page view with its master page, registers master and template pages
// in the project model, loads the project's template pages and plug-ins,
// saves a page, and saves and loads the template code cache (data.t).
// A short-lived stack object.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "model/CElementList.h"
#include "model/CPageData.h"
#include "platform/gfx/Bitmap.h"
#include "store/PageLoadContext.h"

class CPageDocument;
class CPagePictures;
class CPageSide;
class CProjectLoader;
class CProjectModel;
struct CTemplateRecord;
struct MasterPageEntry;
struct PluginEntry;

class CPageLoader {
public:
    // A loader without a page: registries and component pages only.
    CPageLoader() = default;
    explicit CPageLoader(CPageSide* page);

    // Guide lines are read and pages registered from now on.
    void Init();

    // The key a master (.mqel) or template (.tqel) page file is registered
    // under: its checked path relative to the project's BIN folder, with a
    // leading "\" for a master page. Empty for any other file and for a path
    // outside BIN.
    static std::wstring RegistryKeyOf(const CProjectModel& model, const std::wstring& path);

    // Loads the page into the page's document: its elements, rows and
    // guides, its master page, and its picture store. A master or template page is
    // registered in the current project; its record is then shared with the
    // registry, so *page may afterwards point at another (shared) record.
    void LoadPage(CPageData** page);
    // Reads one page file into the context; failures are shown, never
    // thrown out.
    void LoadPageFile(PageLoadContext& context, CProjectLoader& reader);
    // The master page of a page, registered and attached to the document
    // together with the page's content elements, which the document then
    // owns. Null when its file is missing or the key climbs out of BIN.
    std::shared_ptr<CPageData> LoadMasterPage(const std::wstring& key, CElementList* content);
    // The master page with this key (a path after folder + "\BIN"), loaded
    // once and registered in the current project; null when its file is
    // missing or the key climbs out of BIN.
    std::shared_ptr<CPageData> LoadPageByPath(const std::wstring& key);
    // Fill the record with its page, elements and thumbnail; false when the
    // thumbnail or the page file is missing.
    bool LoadTemplatePage(CTemplateRecord& record, CProjectModel& model);
    bool LoadPluginPage(CTemplateRecord& record, const PluginEntry& entry);

    // Writes the document's page: header, elements (the master content of a
    // page with a master page), rows and guides, after dropping the page's
    // generated template code. A page that loaded damaged is first kept as
    // "<name>.damaged". A page file that another program wrote since this
    // document read or wrote it is written over only when the user says so
    // (CPageFileCheck). False when nothing was written; the page then stays
    // marked modified.
    bool SavePage();
    // Writes the document's page as SavePage does, but to its recovery copy
    // beside the page file (never over it), for a session that ends without
    // questions, recording this process as its writer (CRecoveryCopyOwner);
    // never over the copy of another designer that still runs. Nothing else
    // changes. False when nothing was written.
    bool SaveRecoveryCopy();
    // The next LoadPage reads the page from this file (a recovery copy)
    // instead of its own; the page keeps its own path.
    void ReadPageFrom(const std::wstring& path) { sourcePath_ = path; }

    // Writes the current project's template code to data.t and appends each
    // entry's CSS to the text. An empty cache removes data.t, so removed
    // entries never come back. False when the file could not be written.
    bool SaveTemplateCache(std::wstring& cssText);
    void LoadTemplateCache();

private:
    bool LoadComponentPage(CTemplateRecord& record, const std::wstring& pagePath, const std::wstring& thumbnailPath);
    // The registered master page of the key, read from its file when it is
    // not registered yet; null when the file is missing or the key climbs
    // out of BIN.
    MasterPageEntry* FindOrLoadMaster(CProjectModel& model, const std::wstring& key);
    // The page's new picture store; none without a page or while all pages
    // are being regenerated.
    std::unique_ptr<CPagePictures> MakePictures() const;
    // The page record that the document shows, shared so that a registry
    // can hold it too.
    CPageData* SharePage(CPageData* page);
    void RegisterMaster(CProjectModel& model, const std::wstring& key, const PageLoadContext& context);
    void RegisterTemplate(CProjectModel& model, const std::wstring& key, const PageLoadContext& context,
                          std::unique_ptr<gfx::Bitmap> thumbnail);

    bool WritePageFile(const std::wstring& path);

    CPageSide* page_ = nullptr;
    CPageDocument* document_ = nullptr;
    std::wstring sourcePath_;
    std::int32_t loadGuides_ = 0;
    std::int32_t registerPages_ = 0;
    // Master pages this loader is reading, outermost first.
    std::set<std::wstring> loadingMasters_;
};
