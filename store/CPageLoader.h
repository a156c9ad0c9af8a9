#pragma once
// Brings page files into memory: reads a page with its master page,
// registers master pages in the project model, loads the project's template
// pages and plug-ins, and saves and loads the template code cache (data.t).
// A short-lived stack object.
#include <memory>
#include <set>
#include <string>

#include "model/CElementList.h"
#include "model/CPageData.h"
#include "store/PageLoadContext.h"

class CProjectLoader;
class CProjectModel;
struct CTemplateRecord;
struct PluginEntry;

class CPageLoader {
public:
    CPageLoader() = default;

    // Reads one page file into the context; failures are shown, never
    // thrown out.
    void LoadPageFile(PageLoadContext& context, CProjectLoader& reader);
    // The master page with this key (a path after folder + "\BIN"), loaded
    // once and registered in the current project; null when its file is
    // missing or the key climbs out of BIN.
    std::shared_ptr<CPageData> LoadPageByPath(const std::wstring& key);
    // Fill the record with its page, elements and thumbnail; false when the
    // thumbnail or the page file is missing.
    bool LoadTemplatePage(CTemplateRecord& record, CProjectModel& model);
    bool LoadPluginPage(CTemplateRecord& record, const PluginEntry& entry);

    // Writes the current project's template code to data.t and appends each
    // entry's CSS to the text. An empty cache removes data.t, so removed
    // entries never come back. False when the file could not be written.
    bool SaveTemplateCache(std::wstring& cssText);
    void LoadTemplateCache();

private:
    bool LoadComponentPage(CTemplateRecord& record, const std::wstring& pagePath, const std::wstring& thumbnailPath);

    // Master pages this loader is reading, outermost first.
    std::set<std::wstring> loadingMasters_;
};
