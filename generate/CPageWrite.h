#pragma once
// Turns one design page into its generated page file under the project's
// HTML folder, with project.css, the page's own stylesheet, template.css for
// template pages and the page's script block, and keeps the master-page
// markup cache and the template-code cache up to date. A short-lived stack
// object on the caller's thread.
#include <map>
#include <memory>
#include <string>

#include "generate/CCssClassTable.h"
#include "generate/CLanBaseWrite.h"
#include "model/CElementList.h"
#include "model/CFontStyle.h"
#include "model/CRowIdEntry.h"
#include "store/TemplateCacheEntry.h"

struct CPageData;

class CPageWrite {
public:
    using RowMap = std::map<std::wstring, CRowIdEntry>;

    // classTable: the CSS class table of the page view being written, which
    // the writers use (cleared first); without one the run uses its own.
    CPageWrite(const CElementList* elements, CPageData* page, CCssClassTable* classTable);
    ~CPageWrite();
    CPageWrite(const CPageWrite&) = delete;
    CPageWrite& operator=(const CPageWrite&) = delete;

    void SetRowMap(const RowMap* rowMap) { rowMap_ = rowMap; }
    // Writes the stylesheets and then the page file at outputPath; false
    // when the page file could not be written.
    bool Run(const std::wstring& outputPath);
    // The elements the last run could not express and left out, by name.
    const std::vector<std::wstring>& GetLeftOutElements() const { return leftOut_; }

    // project folder + "\html\styles\" + name + ".css".
    std::wstring GetStyleSheetPath(const std::wstring& name) const;
    // The stylesheet name of a page: a normal page's path below BIN with
    // "_" for "\" and without ".qel" ("_page" appended where it would take
    // the project or template sheet's place); a master page's the same with
    // ".master" for ".mqel", a template page's its name with ".template".
    static std::wstring GetStyleSheetName(const CPageData& page);
    // The generated page file of a page file below BIN: the HTML folder, the
    // same sub-folders and the extension of the page and project kind.
    static std::wstring GetOutputPath(const std::wstring& projectFolder, const std::wstring& binRelativePath,
                                      int pageKind, int projectKind);

private:
    std::wstring BuildBody();
    void BuildPlainBody(std::wstring& body);
    // A page with a master page: the master's markup with this page's
    // content in its containers.
    void BuildMasterBody(std::wstring& body);
    void MergeIntoMaster(std::wstring& markup);
    std::wstring GetTemplateClassPrefix();
    void SaveMasterCache(const std::wstring& body);
    void WriteProjectStyleSheet();
    void WriteTagStyles(const std::map<std::int32_t, CFontStyle>& fonts,
                        const std::map<std::int32_t, CFontStyle>& hoverFonts, std::wstring& css) const;
    void AddFileReferences(const std::vector<std::wstring>& files);
    // The fonts the canvas draws the page's text with before the elements'
    // own: the project's default font under the font of fontPage (the page,
    // or its master), and the kind fonts (the project's under the page's).
    void PrepareTextFonts(const CPageData* fontPage);
    void CollectClassTableCss();
    void WritePageStyleSheet();
    void WriteTemplateStyleSheet(bool onlyForTemplatePage);
    void CollectPageScripts();
    std::wstring BuildTail();
    std::wstring BuildHead();
    // The title of a plain HTML page as markup.
    std::wstring PlainPageTitle() const;
    // A file of the site ("/scripts/a.js") as the page addresses it; another
    // site's address as typed.
    std::wstring SiteAddress(const std::wstring& file) const;
    void BuildStyleSheetLinks(std::wstring& head);
    std::wstring StyleSheetLink(const std::wstring& href) const;
    bool WriteText(const std::wstring& path, const std::wstring& text) const;

    const CElementList* elements_;
    CPageData* page_;
    TemplateCacheEntry* entry_ = nullptr;
    std::unique_ptr<TemplateCacheEntry> ownedEntry_;
    const RowMap* rowMap_ = nullptr;
    std::wstring projectCss_;
    std::wstring masterStyleName_;
    std::wstring pageStyleName_;
    std::unique_ptr<CLanBaseWrite> writer_;
    std::wstring cacheBuster_;
    CCssClassTable ownClassMap_;
    CCssClassTable* classMap_;
    std::vector<std::wstring> leftOut_;
    CFontStyle textFont_;
    std::map<std::int32_t, CFontStyle> kindFonts_;
};
