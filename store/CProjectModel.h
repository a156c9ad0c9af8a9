#pragma once
// The project (the web site) in memory: identity, folder, kind, database
// connection, the definitions the project file keeps, and the registries the
// running designer fills (loaded master, template and plug-in pages, loaded
// images and their users, generated template code, thumbnails).
//
// Folder layout: the project folder holds the project file, BIN (page files
// and template thumbnails), cache (cache\templates\data.t and
// cache\shadow\<name>.png) and HTML (the generated site).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/CDataSourceBinding.h"
#include "model/CFontStyle.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/ScriptEventRecord.h"
#include "model/helpers/Catalogues.h"
#include "platform/gfx/Bitmap.h"
#include "store/CDBConnectInfo.h"
#include "store/CDataTableInfo.h"
#include "store/CTemplateRecord.h"
#include "store/MasterPageEntry.h"
#include "store/ServerEventRecord.h"
#include "store/TemplateCacheEntry.h"
#include "store/ThumbnailEntry.h"

class CD2DImageHolder;
class CElemeBaseAttrModel;
class CPageDocument;

class CProjectModel {
public:
    using TemplateMap = std::map<std::wstring, std::unique_ptr<CTemplateRecord>>;
    using TemplateCodeMap = std::map<std::wstring, std::unique_ptr<TemplateCacheEntry>>;
    using TableMap = std::map<std::wstring, CDataTableInfo>;
    using ImageMap = std::map<std::wstring, CImageAttr>;
    using FontMap = std::map<std::int32_t, CFontStyle>;
    // Holders are made by the canvas's drawing back-end; the shared pointer
    // carries their deleter. The model shares them with the elements that
    // draw them, so replacing or dropping an entry never frees a picture
    // still in use.
    using ImageHolderPtr = std::shared_ptr<CD2DImageHolder>;

    static constexpr float kDefaultFontSize = 12.0f;
    static constexpr int kThumbnailBox = 50;

    CProjectModel() = default;
    ~CProjectModel();
    CProjectModel(const CProjectModel&) = delete;
    CProjectModel& operator=(const CProjectModel&) = delete;

    // --- Identity and stored definitions ---------------------------------------
    std::int32_t iisExpressPort = 0;  // not stored
    std::wstring charset = L"utf-8";
    std::wstring title;
    std::wstring name;
    std::wstring folder;  // absolute, no trailing "\"
    CFontStyle defaultFont;
    std::int32_t kind = 0;  // ProjectKind: 1 ASP.NET, 2 PHP, other plain HTML
    std::wstring projectFilePath;  // not stored
    std::wstring projectFileName;
    std::unique_ptr<CStyleTable> bodyStyle;
    std::vector<std::wstring> referencedFiles;
    CDBConnectInfo connection;
    std::set<std::wstring> detailPages;
    std::wstring adminFolderName = L"admin";  // not stored
    std::wstring virtualPath;
    std::vector<std::wstring> lastOpenPages;
    std::wstring lastActivePage;
    std::map<std::wstring, CDataSourceBinding> dataLists;
    std::map<std::wstring, ScriptEventRecord> jsEvents;  // by identifier
    std::map<std::wstring, ServerEventRecord> serverEvents;
    // The protected form of the password as the file holds it: written again
    // while the password is unchanged, and kept when it could not be opened
    // here, so saving does not lose it for its owner.
    std::wstring keptPasswordText;
    // Set when the project file was loaded damaged: the next save first keeps
    // the damaged file beside it as "<name>.damaged".
    bool loadedDamaged = false;

    // Writes the project file; false when it could not be written (the user
    // has been told).
    bool Save();

    float GetDefaultFontSize() const { return kDefaultFontSize; }
    // The size, or the default size when negative.
    static float ClampFontSize(float size);

    // --- Paths (cut by length; the prefix is not checked) ----------------------
    // folder + "\" + sub; with create that one folder is made.
    std::wstring JoinProjectPath(const std::wstring& sub, bool create) const;
    // folder\cache\templates\data.t; with create the two folders are made.
    std::wstring GetTemplateCachePath(bool create) const;
    // folder\cache\shadow\<name>.png; with create the shadow folder is made.
    std::wstring GetShadowImagePath(const std::wstring& imageName, bool create) const;
    std::wstring MakeHtmlPath(const std::wstring& relative) const;
    std::wstring MakeHtmlRelativePath(const std::wstring& full) const;
    std::wstring MakeBinRelativePath(const std::wstring& full) const;
    // The path after folder + "\BIN", with its leading "\" (a master page key).
    std::wstring MakeBinKey(const std::wstring& full) const;

    // --- Master pages ----------------------------------------------------------
    MasterPageEntry* FindMasterPage(const std::wstring& key) const;
    void SetMasterPage(const std::wstring& key, std::unique_ptr<MasterPageEntry> entry);
    void RemoveMasterPage(const std::wstring& key);
    void ClearMasterPages() { masterPages_.clear(); }

    // --- Templates and plug-ins -------------------------------------------------
    CTemplateRecord* FindTemplate(const std::wstring& key) const;
    // The key is stored with "\" trimmed from both ends; the page gets a
    // template number when it has none.
    void SetTemplate(const std::wstring& key, std::unique_ptr<CTemplateRecord> record);
    void RemoveTemplate(const std::wstring& key) { templates_.erase(key); }
    // The record taken out whole, for putting back as it was.
    TemplateMap::node_type TakeTemplate(const std::wstring& key) { return templates_.extract(key); }
    void PutBackTemplate(TemplateMap::node_type node) { templates_.insert(std::move(node)); }
    void ClearTemplates() { templates_.clear(); }
    const TemplateMap& GetTemplates() const { return templates_; }
    int GetTemplateCount() const { return static_cast<int>(templates_.size()); }

    CTemplateRecord* FindPlugin(const std::wstring& key) const;
    const TemplateMap& GetPlugins() const { return plugins_; }
    // Marks the record and its page as a component and numbers the page.
    void AddPlugin(const std::wstring& key, std::unique_ptr<CTemplateRecord> record);
    void RemovePlugin(const std::wstring& key) { plugins_.erase(key); }
    // The record taken out whole, for putting back as it was.
    TemplateMap::node_type TakePlugin(const std::wstring& key) { return plugins_.extract(key); }
    void PutBackPlugin(TemplateMap::node_type node) { plugins_.insert(std::move(node)); }
    // One more than the highest number in use, for a page without one.
    void AssignTemplateNumber(CPageData& page) const;

    // --- Loaded images (paths and keys compare without regard to case) -------
    gfx::Bitmap* FindCachedImage(const std::wstring& path) const;
    // An image already stored under the path stays.
    void AddCachedImage(const std::wstring& path, std::unique_ptr<gfx::Bitmap> image);
    void RemoveCachedImage(const std::wstring& path);
    ImageHolderPtr GetImageRef(const std::wstring& owner, const std::wstring& key) const;
    // Replaces a holder already stored under the key.
    void PutImageRef(const std::wstring& owner, const std::wstring& key, ImageHolderPtr holder);
    // The owner's map stays, even when it becomes empty.
    void RemoveImageRef(const std::wstring& owner, const std::wstring& key);
    void RemoveImageOwner(const std::wstring& owner);
    // A map already stored under the new key is replaced.
    void RenameImageOwner(const std::wstring& oldOwner, const std::wstring& newOwner);
    // The key under which a view's image cache keeps the drag picture of a
    // template (by its key) or a component (by its id).
    static std::wstring TemplateImageKey(const std::wstring& templateKey);
    // Forgets the view's drag picture of the template, so its next drag
    // shows the template's current preview.
    void DropCachedImage(const std::wstring& viewKey, const std::wstring& templateKey);

    // --- Generated template code ---------------------------------------------------
    TemplateCacheEntry* FindTemplateCode(const std::wstring& key) const;
    TemplateCodeMap& GetTemplateCodeMap() { return templateCode_; }
    const TemplateCodeMap& GetTemplateCodeMap() const { return templateCode_; }
    int GetTemplateCodeCount() const { return static_cast<int>(templateCode_.size()); }
    void SetTemplateCode(const std::wstring& key, std::unique_ptr<TemplateCacheEntry> entry);
    void RemoveTemplateCode(const std::wstring& key) { templateCode_.erase(key); }
    void ClearTemplateCode() { templateCode_.clear(); }

    // --- Tables, images, fonts and styles of the project file -----------------
    TableMap& GetTables() { return tables_; }
    const TableMap& GetTables() const { return tables_; }
    bool HasTable(const std::wstring& key) const { return tables_.count(key) != 0; }
    // The table whose guid is the key; looked up in the map itself so that
    // no stale index can point at a changed map.
    const CDataTableInfo* FindDataSource(const std::wstring& guid) const;
    ImageMap& GetImages() { return images_; }
    const ImageMap& GetImages() const { return images_; }
    // Writes the page's pending image and data-list changes into the
    // project and drops them from the page; a page that had any is marked
    // so that its save writes the project file.
    void FlushPendingChanges(CPageDocument& page);
    void FlushPendingDataSourceChanges(CPageDocument& page);
    FontMap& GetPublicFonts() { return publicFonts_; }
    const FontMap& GetPublicFonts() const { return publicFonts_; }
    FontMap& GetPublicStyles() { return publicStyles_; }
    const FontMap& GetPublicStyles() const { return publicStyles_; }

    // --- Events -------------------------------------------------------------------
    std::map<std::wstring, ServerEventRecord>& GetServerEvents() { return serverEvents; }
    ServerEventRecord* FindServerEvent(const std::wstring& key);
    void SetServerEvent(const std::wstring& key, const ServerEventRecord& record) { serverEvents[key] = record; }
    void RemoveServerEvent(const std::wstring& key) { serverEvents.erase(key); }
    std::map<std::wstring, ScriptEventRecord>& GetJsEvents() { return jsEvents; }
    // Stored under the lower-cased id, which the stored record carries too.
    void SetJsEvent(const ScriptEventRecord& record);
    ScriptEventRecord* FindJsEvent(const std::wstring& key);
    void RemoveJsEvent(const std::wstring& key);

    // --- Thumbnails -------------------------------------------------------------
    // Empties the thumbnails and loads those of every template and plug-in.
    void RebuildThumbnails();
    // Loads the file fitted into a 50 x 50 box; nothing when it cannot load.
    void LoadThumbnail(const std::wstring& path);
    const ThumbnailEntry* FindThumbnail(const std::wstring& path) const;

private:
    using HolderMap = std::map<std::wstring, ImageHolderPtr>;

    std::map<std::wstring, std::unique_ptr<MasterPageEntry>> masterPages_;
    TemplateMap templates_;
    TemplateMap plugins_;
    std::map<std::wstring, std::unique_ptr<gfx::Bitmap>> imageStore_;
    std::map<std::wstring, HolderMap> imageRefs_;
    TemplateCodeMap templateCode_;
    TableMap tables_;
    ImageMap images_;
    FontMap publicFonts_;
    FontMap publicStyles_;
    std::map<std::wstring, ThumbnailEntry> thumbnails_;
};

// The server language of the project's kind: 1 ASP.NET, 2 PHP, 0 none.
int GetProjectServerLang(const CProjectModel& project);

// The page's letter name; a page without one is first numbered among the
// current project's templates and plug-ins (when it has no number yet) and
// named from its number. The name is kept in the page record.
void GetLetterName(CPageData& page, std::wstring& text);

// A template instance takes the font and style of its template's root
// element (a plug-in component when its component flag is set, else a
// template page of the current project, by the name in text2) wherever it
// sets none of its own; an instance whose template is missing or empty
// keeps what it has.
void InheritTemplateRootStyle(CElemeBaseAttrModel& instance);
